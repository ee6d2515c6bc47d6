#include "about_box_template.h"

namespace {

constexpr std::uint32_t Group = WS_GROUP;
constexpr std::uint32_t Tab = WS_TABSTOP;
constexpr std::uint32_t Radio = BS_AUTORADIOBUTTON;
constexpr std::uint32_t Check = BS_AUTOCHECKBOX;
constexpr std::uint32_t Frame = BSS_GROUP | WS_GROUP;
constexpr int Label = -1;

// In template order, which is the tab order: the controls, then the frames
// and labels. Positions and sizes in dialog units.
constexpr ControlTemplate Controls[] = {
    {IdTitleField, "EDIT", "", 7, 104, 125, 8, ES_AUTOHSCROLL | Group | Tab},
    {IdZoneList, "COMBOBOX", "Time Zones", 5, 129, 131, 70,
     CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL | WS_VSCROLL | Group | Tab},
    {IdDaylightCheck, "BorCheck", "Daylight Savings/Summer Time", 14, 161, 113, 8, Check | Tab},
    {IdDstManual, "BorRadio", "Manual", 10, 175, 33, 7, Radio | Group},
    {IdDstUS, "BorRadio", "US", 51, 175, 19, 7, Radio | Tab},
    {IdDstUK, "BorRadio", "UK", 76, 175, 20, 7, Radio},
    {IdDstEurope, "BorRadio", "Europe", 100, 175, 32, 7, Radio},
    {IdRealTime, "BorRadio", "Real-Time", 150, 105, 43, 7, Radio | Group | Tab},
    {IdEvery1s, "BorRadio", "1s", 202, 105, 21, 7, Radio},
    {IdEvery5s, "BorRadio", "5s", 225, 105, 17, 7, Radio},
    {IdEvery10s, "BorRadio", "10s", 246, 105, 21, 7, Radio},
    {IdBackgroundList, "COMBOBOX", "", 195, 126, 70, 64, CBS_DROPDOWNLIST | Group | Tab},
    {IdAlwaysOnTop, "BorCheck", "Icon is always on top of windows", 151, 143, 117, 10, Check | Tab},
    {IdNormalRotation, "BorRadio", "Normal Rotation", 152, 177, 63, 6, Radio | Group | Tab},
    {IdReverseRotation, "BorRadio", "Reverse", 227, 177, 39, 6, Radio},
    {IdClearSkies, "BUTTON", "Clear Skies", 118, 195, 47, 15, BS_DEFPUSHBUTTON | Group | Tab},
    {Label, "STATIC", "ICON_KESTRANE", 5, 5, 16, 16, SS_ICON},
    {Label, "STATIC", "Kestrane - Version 2.6", 25, 4, 76, 8, SS_CENTER},
    {Label, "STATIC", "Icon Title:", 4, 93, 33, 8, SS_LEFT},
    {145, "BorShade", "", 4, 101, 132, 15, Frame},
    {Label, "STATIC", "Your time zone:", 5, 121, 55, 8, SS_LEFT},
    {123, "BorShade", "", 5, 156, 131, 31, Frame},
    {Label, "STATIC", "Update Interval:", 147, 93, 55, 8, SS_LEFT},
    {114, "BorShade", "", 147, 101, 122, 14, Frame},
    {124, "BorShade", "", 147, 121, 122, 38, Frame},
    {Label, "STATIC", "Background:", 153, 127, 40, 8, SS_LEFT},
    {Label, "STATIC", "Rotation Direction:", 147, 165, 62, 8, SS_LEFT},
    {125, "BorShade", "", 147, 173, 122, 14, Frame},
};

}  // namespace

const DialogTemplate AboutBoxTemplate = {
    "AboutBox", WS_POPUP | WS_DLGFRAME, "bordlg", "", 5, 7, 273, 213, Controls,
    static_cast<int>(sizeof Controls / sizeof Controls[0]),
};
