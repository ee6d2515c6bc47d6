#include "value_label.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFontMetricsF>

#include <cmath>

namespace kestrane {

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

bool ValueLabel::showValue(const QString& text) {
    if (text == this->text()) return false;
    // A new text ends any selection; the pointer gone, so can the machinery.
    if (!underMouse()) setTextInteractionFlags(Qt::NoTextInteraction);
    setText(text);
    return fit(false);
}

void ValueLabel::enterEvent(QEnterEvent* event) {
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    QLabel::enterEvent(event);
}

bool ValueLabel::fit(bool mayShrink) {
    // The font's own measure, not sizeHint(): that would lay the text out
    // once more each second. A pixel more covers the layout's rounding.
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 1 + 2 * margin() +
                      margins.left() + margins.right();
    const int height = static_cast<int>(std::ceil(metrics.height())) + 2 * margin() + margins.top() + margins.bottom();
    if (!mayShrink && width <= minimumWidth() && height == minimumHeight()) return false;
    setFixedSize(mayShrink ? width : std::max(width, minimumWidth()), height);
    return true;
}

void ValueLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fit(true);
}

}  // namespace kestrane
