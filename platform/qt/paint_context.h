#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include "desktop_constants.h"

// A device context drawing into a window's picture with the rules of the old
// desktop's drawing calls: stock brushes and pens, a one-pixel outline inside
// the rectangle, text from the current position.
class PaintContext {
public:
    PaintContext(WindowHandle window, QImage& target, bool forPaint, const QFont& font);
    ~PaintContext();

    WindowHandle Window() const { return window_; }
    bool ForPaint() const { return forPaint_; }
    QImage& Target() { return target_; }

    void Select(int stockObject);
    // Clears to fully transparent: what lies behind the window shows through.
    void EraseToTransparent();
    void Rectangle(int left, int top, int right, int bottom);
    unsigned SetTextAlign(unsigned flags);
    void MoveTo(int x, int y) { position_ = QPoint(x, y); }
    int DrawText(const QString& text, const ClientRect& rect);
    void DrawImage(int x, int y, const QImage& image);

    static QColor StockColour(int stockObject);

private:
    WindowHandle window_;
    QImage& target_;
    bool forPaint_;
    QPainter painter_;
    int brush_ = WHITE_BRUSH;
    int pen_ = BLACK_PEN;
    unsigned textAlign_ = 0;
    QPoint position_;
};
