#pragma once

#include "calendar_texts.h"
#include "title_template.h"

namespace kestrane {

// What the window shows: minimized, the caption and the picture on its
// background; restored, the two status lines. Texts are the program's
// Windows-1252; the desktop converts them at its edge.
struct Shown {
    Caption caption;
    int frame = 1;  // 1 to 16
    int backgroundRow = 0;
    StatusLine clockLine;
    StatusLine meridianLine;

    friend bool operator==(const Shown&, const Shown&) = default;
};

}  // namespace kestrane
