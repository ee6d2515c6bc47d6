#include "night_vision.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace kestrane {
namespace {

// Shades of one red, from the faintest (frames, disabled text) to the
// brightest (text); nothing brighter than the text, so a page of it stays
// dim. Text keeps a contrast of 4.5:1 (WCAG's relative luminance) on the
// black and on the panels: red 240 on black is 4.7:1, 255 on a button's or
// the selection's dark red 4.7:1.
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Panel = qRgb(20, 0, 0);
constexpr QRgb Frame = qRgb(110, 0, 0);
constexpr QRgb Faint = qRgb(110, 0, 0);
constexpr QRgb Selection = qRgb(48, 0, 0);
constexpr QRgb Text = qRgb(240, 0, 0);
constexpr QRgb SelectedText = qRgb(255, 0, 0);

// The application's style, but for a check box's frame drawn in the
// palette's frame red over its own.
class NightVisionBoxStyle final : public QProxyStyle {
    Q_OBJECT

public:
    NightVisionBoxStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox) return;
        painter->save();
        const bool enabled = option->state & State_Enabled;
        painter->setPen(QColor(enabled ? Frame : Panel).lighter(enabled ? 100 : 200));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

}  // namespace

QPalette NightVisionPalette() {
    QPalette palette;
    const struct {
        QPalette::ColorRole role;
        QRgb color;
    } roles[] = {
        {QPalette::Window, Black},         {QPalette::WindowText, Text},   {QPalette::Base, Black},
        {QPalette::AlternateBase, Panel},  {QPalette::Text, Text},         {QPalette::Button, Panel},
        {QPalette::ButtonText, SelectedText},      {QPalette::BrightText, Text},   {QPalette::Light, Frame},
        {QPalette::Midlight, Frame},       {QPalette::Mid, Frame},         {QPalette::Dark, Panel},
        {QPalette::Shadow, Black},         {QPalette::Highlight, Selection}, {QPalette::HighlightedText, SelectedText},
        {QPalette::Link, Text},            {QPalette::LinkVisited, Faint}, {QPalette::ToolTipBase, Panel},
        {QPalette::ToolTipText, Text},     {QPalette::PlaceholderText, Faint},
    };
    for (const auto& r : roles) palette.setColor(r.role, QColor(r.color));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(Faint));
    return palette;
}

QImage InNightVision(const QImage& picture, int brightest) {
    QImage red = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < red.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(red.scanLine(y));
        for (int x = 0; x < red.width(); ++x) line[x] = qRgba(qGray(line[x]) * brightest / 255, 0, 0, qAlpha(line[x]));
    }
    return red;
}

void ShowInNightVision(QWidget& window, bool on) {
    // An empty palette resolves nothing: the window takes the application's again.
    window.setPalette(on ? NightVisionPalette() : QPalette());
    // The style draws an unticked box's frame from the window's colour, black
    // on black here: the boxes take a style that frames them in the palette's red.
    // One for the window, which owns it.
    auto* boxes = window.findChild<NightVisionBoxStyle*>(QString(), Qt::FindDirectChildrenOnly);
    if (on && !boxes) {
        boxes = new NightVisionBoxStyle;
        boxes->setParent(&window);
    }
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) box->setStyle(on ? boxes : nullptr);
}

}  // namespace kestrane

#include "night_vision.moc"
