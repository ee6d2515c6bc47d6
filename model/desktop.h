#pragma once
#include <chrono>
#include <string_view>

#include "calendar_texts.h"
#include "settings.h"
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

enum class BoxIcon { None, Information, Warning };
enum class Sound { Default, Warning };

// The few things the program asks of the desktop. The Qt desktop implements
// it with real widgets; the tests use a fake that records what it is asked.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual void Show(const Shown& shown) = 0;
    virtual void SetTimerPeriod(std::chrono::milliseconds period) = 0;
    virtual void Beep(Sound sound) = 0;
    // Modal; "\r" in the text breaks the line.
    virtual void ShowBox(std::string_view caption, std::string_view text, BoxIcon icon) = 0;
    // Modal; the settings as the user left the dialog ("Clear Skies" is its
    // only way out). The program's ticks go on while it is open.
    virtual Settings RunSettingsDialog(const Settings& current) = 0;
    virtual void OpenHelp() = 0;
    virtual void CloseHelp() = 0;
    virtual void SetStayOnTop(bool onTop) = 0;
    virtual void Quit() = 0;
};

}  // namespace kestrane
