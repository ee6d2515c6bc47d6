#pragma once

inline constexpr char WelcomeCaption[] = "Welcome to Kestrane!";
inline constexpr char WelcomeNotice[] =
    "If this is your first time running\rKestrane, simply click OK.\r\rIf it is NOT, then Kestrane cannot\r"
    "find your KESTRANE.INI file.  Make\rSURE your Program Icon's Working\rDirectory is set to the directory\r"
    "where you installed Kestrane.";
inline constexpr char UpgradeCaption[] = "Kestrane";
inline constexpr char UpgradeNotice[] =
    "Congratulations!\r\rThis is an upgraded version of Kestrane!\r\rPlease check your entries in the About\r"
    "box before continuing.";

// Loads the settings at start-up. A missing KESTRANE.INI (a first run) or one
// saved by an older version greets the user and opens the settings dialog
// before the icon is first shown; otherwise the meridian and the caption are
// brought up to date.
void RunFirstRunCheck();
