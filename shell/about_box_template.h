#pragma once
#include "dialog_template.h"

// Identifiers of the settings dialog's controls.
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
inline constexpr int IdClearSkies = IDOK;

// The dialog "AboutBox": the program's name and every setting.
extern const DialogTemplate AboutBoxTemplate;
