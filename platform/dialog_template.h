#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "desktop_constants.h"

// A dialog as a resource: the window and its controls in template order,
// which is also the tab order. Positions and sizes are in dialog units.
struct ControlTemplate {
    int Id;
    const char* ClassName;  // "STATIC", "EDIT", "COMBOBOX", "BUTTON", "BorShade", "BorCheck", "BorRadio"
    const char* Text;       // Windows-1252; for an icon static, the icon's name
    int X, Y, Width, Height;
    std::uint32_t Style;
};

struct DialogTemplate {
    const char* Name;
    std::uint32_t Style;
    const char* ClassName;
    const char* Caption;
    int X, Y, Width, Height;
    const ControlTemplate* Controls;
    int ControlCount;
};

// What a control is, from its class and style.
enum class ControlRole { IconStatic, TextStatic, Edit, ComboBox, PushButton, CheckBox, RadioButton, Frame };
ControlRole RoleOf(const ControlTemplate& control);

// Group number of every control: a group runs from one WS_GROUP control to
// the next, so the automatic radio buttons of a group switch one another off.
std::vector<int> ControlGroups(const DialogTemplate& dialog);

// Dialog units to pixels from the dialog font: x by the average character
// width / 4, y by the character height / 8, rounded as MulDiv does.
int DialogUnitsToPixels(int units, int fontBase, int divisor);

// The first entry that begins with text, ignoring case (Windows-1252), or -1.
int FindEntryByPrefix(const std::vector<std::string>& entries, const char* text);
