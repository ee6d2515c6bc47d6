#include "settings_record.h"

SettingsRecord Settings;

void UpdateIconicInterval() {
    if (Settings.Radio1) Settings.IconicUpdateInterval = 60;
    if (Settings.Radio2) Settings.IconicUpdateInterval = 1;
    if (Settings.Radio3) Settings.IconicUpdateInterval = 5;
    if (Settings.Radio4) Settings.IconicUpdateInterval = 10;
}
