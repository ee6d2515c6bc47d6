#pragma once
#include <string_view>

#include "desktop.h"

class QWidget;

namespace kestrane {

// A modal box with one OK button. The texts are the program's Windows-1252;
// "\r" breaks the line.
void ShowNoticeBox(QWidget* owner, std::string_view caption, std::string_view text, BoxIcon icon);

}  // namespace kestrane
