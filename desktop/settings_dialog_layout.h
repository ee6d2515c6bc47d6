#pragma once
#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "kestrane_version.h"

namespace kestrane {

// The settings dialog's controls as the program has always laid them out:
// ids, texts, places and sizes in dialog units, groups and tab order.

inline constexpr int IdTitleField = 113;
inline constexpr int IdZoneList = 111;
inline constexpr int IdDaylightCheck = 112;
inline constexpr int IdDstManual = 153;
inline constexpr int IdDstUS = 150;
inline constexpr int IdDstUK = 151;
inline constexpr int IdDstEurope = 152;
inline constexpr int IdRealTime = 115;
inline constexpr int IdEvery1s = 116;
inline constexpr int IdEvery5s = 117;
inline constexpr int IdEvery10s = 118;
inline constexpr int IdBackgroundList = 119;
inline constexpr int IdAlwaysOnTop = 130;
inline constexpr int IdNormalRotation = 120;
inline constexpr int IdReverseRotation = 121;
inline constexpr int IdSystemTimeZone = 131;
inline constexpr int IdPreciseEphemeris = 132;
inline constexpr int IdClearSkies = 1;
inline constexpr int NoId = -1;  // labels and the icon

enum class ControlKind { Icon, Label, CentredLabel, TextField, DropDownList, DefaultButton, CheckBox, RadioButton, Frame };

// Control flags.
inline constexpr unsigned StartsGroup = 1;  // a group runs to the next control that starts one
inline constexpr unsigned TabStop = 2;
inline constexpr unsigned ScrollBarAlwaysOn = 4;  // a list's scroll bar, needed or not

struct ControlLayout {
    int id;
    ControlKind kind;
    std::string_view text;  // Windows-1252; for the icon, its name
    int x, y, width, height;  // dialog units
    unsigned flags;
};

struct DialogUnitsRect {
    int x, y, width, height;
};

namespace layout_detail {
inline constexpr std::string_view VersionPrefix = "Kestrane - Version ";
inline constexpr auto VersionLabelText = [] {
    std::array<char, VersionPrefix.size() + KestraneVersionText.size()> text{};
    std::copy(VersionPrefix.begin(), VersionPrefix.end(), text.begin());
    std::copy(KestraneVersionText.begin(), KestraneVersionText.end(), text.begin() + VersionPrefix.size());
    return text;
}();
}  // namespace layout_detail
inline constexpr std::string_view VersionLabel(layout_detail::VersionLabelText.data(),
                                               layout_detail::VersionLabelText.size());

// The dialog, placed from the owner's corner.
inline constexpr DialogUnitsRect SettingsDialogFrame = {5, 7, 273, 213};

// In tab order: the controls, then the frames and labels, beneath them.
inline constexpr std::array<ControlLayout, 30> SettingsDialogControls = {{
    {IdSystemTimeZone, ControlKind::CheckBox, "Use this computer's time zone", 25, 42, 150, 10, StartsGroup | TabStop},
    {IdPreciseEphemeris, ControlKind::CheckBox, "Precise ephemeris", 25, 58, 150, 10, TabStop},
    {IdTitleField, ControlKind::TextField, "", 7, 104, 125, 8, StartsGroup | TabStop},
    {IdZoneList, ControlKind::DropDownList, "Time Zones", 5, 129, 131, 70, StartsGroup | TabStop | ScrollBarAlwaysOn},
    {IdDaylightCheck, ControlKind::CheckBox, "Daylight Savings/Summer Time", 14, 161, 113, 8, TabStop},
    {IdDstManual, ControlKind::RadioButton, "Manual", 10, 175, 33, 7, StartsGroup},
    {IdDstUS, ControlKind::RadioButton, "US", 51, 175, 19, 7, TabStop},
    {IdDstUK, ControlKind::RadioButton, "UK", 76, 175, 20, 7, 0},
    {IdDstEurope, ControlKind::RadioButton, "Europe", 100, 175, 32, 7, 0},
    {IdRealTime, ControlKind::RadioButton, "Real-Time", 150, 105, 43, 7, StartsGroup | TabStop},
    {IdEvery1s, ControlKind::RadioButton, "1s", 202, 105, 21, 7, 0},
    {IdEvery5s, ControlKind::RadioButton, "5s", 225, 105, 17, 7, 0},
    {IdEvery10s, ControlKind::RadioButton, "10s", 246, 105, 21, 7, 0},
    {IdBackgroundList, ControlKind::DropDownList, "", 195, 126, 70, 64, StartsGroup | TabStop},
    {IdAlwaysOnTop, ControlKind::CheckBox, "Icon is always on top of windows", 151, 143, 117, 10, TabStop},
    {IdNormalRotation, ControlKind::RadioButton, "Normal Rotation", 152, 177, 63, 6, StartsGroup | TabStop},
    {IdReverseRotation, ControlKind::RadioButton, "Reverse", 227, 177, 39, 6, 0},
    {IdClearSkies, ControlKind::DefaultButton, "Clear Skies", 118, 195, 47, 15, StartsGroup | TabStop},
    {NoId, ControlKind::Icon, "ICON_KESTRANE", 5, 5, 16, 16, 0},
    {NoId, ControlKind::CentredLabel, VersionLabel, 25, 4, 76, 8, 0},
    {NoId, ControlKind::Label, "Icon Title:", 4, 93, 33, 8, 0},
    {145, ControlKind::Frame, "", 4, 101, 132, 15, StartsGroup},
    {NoId, ControlKind::Label, "Your time zone:", 5, 121, 55, 8, 0},
    {123, ControlKind::Frame, "", 5, 156, 131, 31, StartsGroup},
    {NoId, ControlKind::Label, "Update Interval:", 147, 93, 55, 8, 0},
    {114, ControlKind::Frame, "", 147, 101, 122, 14, StartsGroup},
    {124, ControlKind::Frame, "", 147, 121, 122, 38, StartsGroup},
    {NoId, ControlKind::Label, "Background:", 153, 127, 40, 8, 0},
    {NoId, ControlKind::Label, "Rotation Direction:", 147, 165, 62, 8, 0},
    {125, ControlKind::Frame, "", 147, 173, 122, 14, StartsGroup},
}};

// The group number of every control: the radio buttons of a group switch
// one another off, and the arrow keys go round a group.
std::vector<int> ControlGroups(std::span<const ControlLayout> controls);

// Dialog units to pixels from the dialog font: x by the average character
// width / 4, y by the character height / 8, rounded to the nearest pixel.
int DialogUnitsToPixels(int units, int fontBase, int divisor);

}  // namespace kestrane
