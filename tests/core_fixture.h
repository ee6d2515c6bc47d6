#pragma once
// Puts the program's module state back to a known start before each test.
#include <gtest/gtest.h>

#include <cstring>

#include "calendar_fields.h"
#include "clock_source.h"
#include "recording_platform.h"
#include "settings_file.h"
#include "settings_record.h"
#include "shell_state.h"
#include "time_zone.h"
#include "title_template.h"
#include "update_cycle.h"

class CoreFixture : public testing::Test {
protected:
    RecordingPlatform Recorder;

    void SetUp() override {
        InstallPlatform(&Recorder);
        SetWallClock(2000, 1, 1, 12, 0, 0);
        std::memset(CurrentTitle, 0, sizeof CurrentTitle);
        TitleHasCodes = false;
        Settings = SettingsRecord{};
        SetSettingsFilePath("/nonexistent/KESTRANE.INI");
        LoadSettings();
        UtOffsetHours = 0.0;
        CalendarFields = CalendarFieldsRecord{};
        RotationFrame = 1;
        LastFrameShown = 0;
        std::memset(CurrentIconName, 0, sizeof CurrentIconName);
        MainWindow = 0;
        RepaintPending = 0;
    }
    void TearDown() override {
        InstallPlatform(nullptr);
        UseSystemClock();
    }

    void SetTemplate(const char* text) {
        std::strncpy(Settings.IconTitle, text, sizeof Settings.IconTitle - 1);
        Settings.IconTitle[sizeof Settings.IconTitle - 1] = '\0';
        ScanTitleTemplate();
    }
};
