#include "about_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "about_box_template.h"
#include "background_table.h"
#include "icon_window.h"
#include "settings_file.h"
#include "settings_record.h"
#include "shell_state.h"
#include "time_zone.h"
#include "timer_period.h"
#include "title_template.h"
#include "update_cycle.h"

namespace {

LResult ToDialog(WindowHandle dialog, int id, unsigned message, WParam wParam = 0, const void* data = nullptr) {
    return ActivePlatform().SendDlgItemMessage(dialog, id, message, wParam,
                                               reinterpret_cast<LParam>(const_cast<void*>(data)));
}

void SetMark(WindowHandle dialog, int id, std::int16_t value) {
    ToDialog(dialog, id, BM_SETCHECK, static_cast<WParam>(value));
}

std::int16_t Mark(WindowHandle dialog, int id) {
    return static_cast<std::int16_t>(ToDialog(dialog, id, BM_GETCHECK));
}

// The selected entry's index and text. With no selection the stored row and
// its name stay as they are, so they still name a row of their table.
template <std::size_t Size>
void ReadListChoice(WindowHandle dialog, int id, std::int32_t& index, char (&label)[Size]) {
    const LResult selected = ToDialog(dialog, id, CB_GETCURSEL);
    if (selected == CB_ERR) return;
    char entry[256] = {};
    if (ToDialog(dialog, id, CB_GETLBTEXTLEN, static_cast<WParam>(selected)) >= static_cast<LResult>(sizeof entry))
        return;
    ToDialog(dialog, id, CB_GETLBTEXT, static_cast<WParam>(selected), entry);
    index = static_cast<std::int32_t>(selected);
    const std::size_t length = std::min(std::strlen(entry), Size - 1);
    std::memcpy(label, entry, length);
    label[length] = '\0';
}

void FillControls(WindowHandle dialog) {
    const SettingsRecord& s = Settings;
    ToDialog(dialog, IdTitleField, WM_SETTEXT, 0, s.IconTitle);
    for (const ZoneRow& zone : ZoneTable) ToDialog(dialog, IdZoneList, CB_ADDSTRING, 0, zone.Label);
    ToDialog(dialog, IdZoneList, CB_SELECTSTRING, static_cast<WParam>(-1), s.ZoneLabel);
    SetMark(dialog, IdDaylightCheck, s.DaylightSavingsTime);
    SetMark(dialog, IdDstManual, s.DST_RB_Manual);
    SetMark(dialog, IdDstUS, s.DST_RB_US);
    SetMark(dialog, IdDstUK, s.DST_RB_UK);
    SetMark(dialog, IdDstEurope, s.DST_RB_Europe);
    SetMark(dialog, IdRealTime, s.Radio1);
    SetMark(dialog, IdEvery1s, s.Radio2);
    SetMark(dialog, IdEvery5s, s.Radio3);
    SetMark(dialog, IdEvery10s, s.Radio4);
    SetMark(dialog, IdNormalRotation, s.RBNormal);
    SetMark(dialog, IdReverseRotation, s.RBReverse);
    for (const BackgroundRow& row : BackgroundTable) ToDialog(dialog, IdBackgroundList, CB_ADDSTRING, 0, row.Name);
    ToDialog(dialog, IdBackgroundList, CB_SELECTSTRING, static_cast<WParam>(-1), s.BackgroundName);
    SetMark(dialog, IdAlwaysOnTop, s.AlwaysOnTop);
}

void ReadControls(WindowHandle dialog) {
    SettingsRecord& s = Settings;
    ToDialog(dialog, IdTitleField, WM_GETTEXT, sizeof s.IconTitle, s.IconTitle);
    if (s.IconTitle[0] == '\0') std::snprintf(s.IconTitle, sizeof s.IconTitle, "%s", DefaultIconTitle);
    ReadListChoice(dialog, IdZoneList, s.TimeZoneSelection, s.ZoneLabel);
    s.DaylightSavingsTime = Mark(dialog, IdDaylightCheck);
    s.DST_RB_Manual = Mark(dialog, IdDstManual);
    s.DST_RB_US = Mark(dialog, IdDstUS);
    s.DST_RB_UK = Mark(dialog, IdDstUK);
    s.DST_RB_Europe = Mark(dialog, IdDstEurope);
    s.Radio1 = Mark(dialog, IdRealTime);
    s.Radio2 = Mark(dialog, IdEvery1s);
    s.Radio3 = Mark(dialog, IdEvery5s);
    s.Radio4 = Mark(dialog, IdEvery10s);
    s.RBNormal = Mark(dialog, IdNormalRotation);
    s.RBReverse = Mark(dialog, IdReverseRotation);
    ReadListChoice(dialog, IdBackgroundList, s.BackgroundSelection, s.BackgroundName);
    s.AlwaysOnTop = Mark(dialog, IdAlwaysOnTop);
}

// Every closing saves and applies: the dialog has no way out without it.
void SaveAndApply(WindowHandle dialog) {
    Platform& desktop = ActivePlatform();
    ReadControls(dialog);
    desktop.EndDialog(dialog, 0);

    if (SaveSettings() == -1) {
        desktop.MessageBeep(0);
        desktop.MessageBox(0, ReadOnlyNotice, "Kestrane", MB_ICONINFORMATION);
    }
    UpdateIconicInterval();
    // The iconic period whatever the window's state; the next size message brings the other back.
    desktop.KillTimer(MainWindow, UpdateTimerId);
    desktop.SetTimer(MainWindow, UpdateTimerId, TimerPeriodMs(Settings.IconicUpdateInterval));
    ApplyTimeZone();
    ScanTitleTemplate();
    desktop.SetWindowPos(MainWindow, Settings.AlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE);
    UpdateTick();
}

}  // namespace

int AboutBoxProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        FillControls(dialog);
        return TRUE_RESULT;  // the focus goes to the first tab stop, the title field
    }
    if (message == WM_COMMAND && wParam == static_cast<WParam>(IdClearSkies)) {
        SaveAndApply(dialog);
        return TRUE_RESULT;
    }
    // Esc (IDCANCEL) included: the dialog stays open and nothing changes.
    return FALSE_RESULT;
}

void RunAboutBox(WindowHandle owner) { ActivePlatform().DialogBox(AppInstance, AboutBoxTemplate, owner, AboutBoxProc); }
