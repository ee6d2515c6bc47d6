#pragma once
#include <string_view>

#include "desktop.h"

class QWidget;

namespace kestrane {

// A modal box with one OK button, the program's icon and its whole caption.
// The texts are the program's Windows-1252; "\r" breaks the line, and a
// long line (a path) is wrapped, never cut.
void ShowNoticeBox(QWidget* owner, std::string_view caption, std::string_view text, BoxIcon icon);

// The same box, shown without waiting; it deletes itself when closed.
QWidget* ShowPassingNoticeBox(std::string_view caption, std::string_view text, BoxIcon icon);

// The width a box needs for its caption in a title bar.
int CaptionWidth(const QWidget& box);

}  // namespace kestrane
