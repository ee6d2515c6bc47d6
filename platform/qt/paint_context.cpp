/*
 * Draws into a picture owned by someone else, through one QPainter that stays open as long as the
 * context lives. The selected brush and pen decide what Rectangle paints, while the text alignment
 * and the current position decide where DrawText starts. The picture must outlive the context.
 */
#include "paint_context.h"

#include <QFontMetrics>
#include <QRegularExpression>

PaintContext::PaintContext(WindowHandle window, QImage& target, bool forPaint, const QFont& font)
    : window_(window), target_(target), forPaint_(forPaint), painter_(&target) {
    painter_.setFont(font);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

PaintContext::~PaintContext() { painter_.end(); }

QColor PaintContext::StockColour(int stockObject) {
    switch (stockObject) {
        case WHITE_BRUSH:
        case WHITE_PEN: return QColor(0xFF, 0xFF, 0xFF);
        case LTGRAY_BRUSH: return QColor(0xC0, 0xC0, 0xC0);
        case GRAY_BRUSH: return QColor(0x80, 0x80, 0x80);
        case DKGRAY_BRUSH: return QColor(0x40, 0x40, 0x40);
        default: return QColor(0, 0, 0);
    }
}

void PaintContext::Select(int stockObject) {
    // A number outside both ranges leaves the brush and the pen as they were.
    if (stockObject >= WHITE_BRUSH && stockObject <= NULL_BRUSH) brush_ = stockObject;
    if (stockObject >= WHITE_PEN && stockObject <= NULL_PEN) pen_ = stockObject;
}

void PaintContext::EraseToTransparent() {
    // Source mode replaces the pixels. Blending a transparent colour over them would leave the old
    // picture in place.
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(target_.rect(), Qt::transparent);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PaintContext::Rectangle(int left, int top, int right, int bottom) {
    // Right and bottom lie just outside the shape. From (0, 0) to (10, 10) the outline covers
    // pixels 0 to 9 and the fill 8 x 8 from (1, 1); with NULL_PEN the fill is 9 x 9 from (0, 0).
    if (right <= left || bottom <= top) return;
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    const int width = right - left;
    const int height = bottom - top;
    if (pen_ == NULL_PEN) {
        // Without a pen the fill stops one pixel short on the right and at the bottom.
        if (brush_ != NULL_BRUSH) painter_.fillRect(left, top, width - 1, height - 1, StockColour(brush_));
    } else {
        if (brush_ != NULL_BRUSH && width > 2 && height > 2)
            painter_.fillRect(left + 1, top + 1, width - 2, height - 2, StockColour(brush_));
        const QColor outline = StockColour(pen_);
        painter_.fillRect(left, top, width, 1, outline);
        painter_.fillRect(left, bottom - 1, width, 1, outline);
        painter_.fillRect(left, top, 1, height, outline);
        painter_.fillRect(right - 1, top, 1, height, outline);
    }
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

unsigned PaintContext::SetTextAlign(unsigned flags) {
    const unsigned previous = textAlign_;
    textAlign_ = flags;
    return previous;
}

int PaintContext::DrawText(const QString& text, const ClientRect& rect) {
    const QFontMetrics metrics(painter_.font());
    const QRect clip(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    QPoint origin = (textAlign_ & TA_UPDATECP) ? position_ : QPoint(rect.Left, rect.Top);
    // A line feed, a carriage return or both end a line.
    const QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
    // Saved and restored so that the clip and the black pen do not carry over into later drawing.
    painter_.save();
    painter_.setClipRect(clip);
    painter_.setPen(Qt::black);
    int y = origin.y();
    int endX = origin.x();
    for (const QString& line : lines) {
        // Qt places text by its baseline, so the ascent is added to the top of the line.
        painter_.drawText(QPoint(origin.x(), y + metrics.ascent()), line);
        endX = origin.x() + metrics.horizontalAdvance(line);
        y += metrics.height();
    }
    painter_.restore();
    // The loop has stepped one line too far for the position. Two lines of height 15 from y = 4
    // leave y at 34: the position becomes 19, the top of the last line, and the result is 30.
    if (textAlign_ & TA_UPDATECP) position_ = QPoint(endX, y - metrics.height());
    return y - origin.y();
}

void PaintContext::DrawImage(int x, int y, const QImage& image) {
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawImage(x, y, image);
}
