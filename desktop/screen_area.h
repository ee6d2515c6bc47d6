#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>

namespace kestrane {

// The top-left corner nearest `corner` at which a window of `size` lies
// inside `area` (a screen's available geometry); the area's own corner when
// the window is larger.
inline QPoint CornerInside(QPoint corner, QSize size, const QRect& area) {
    return {std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - size.width() + 1)),
            std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1))};
}

}  // namespace kestrane
