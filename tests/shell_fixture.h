#pragma once
// The program's module state at a known start, a private KESTRANE.INI, and
// the recording backend installed, for the tests of the desktop shell.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "ephemeris_state.h"
#include "icon_window.h"
#include "test_support.h"

class ShellFixture : public CoreFixture {
protected:
    ScratchDirectory Scratch;
    std::string IniPath;

    void SetUp() override {
        CoreFixture::SetUp();
        IniPath = Scratch.File("KESTRANE.INI");
        SetSettingsFilePath(IniPath.c_str());
        LoadSettings();
        EphemerisState = EphemerisStateRecord{};
        AppInstance = 0;
        MainWindow = 0;
        IconicState = 0;
        RepaintPending = 0;
    }

    // The class and the hidden window, as start-up makes them; the log starts empty.
    void OpenWindow() {
        AppInstance = 1;
        ASSERT_NE(RegisterIconClass(AppInstance), 0);
        CreateIconWindow();
        ASSERT_NE(MainWindow, 0u);
        Recorder.Calls.clear();
    }

    void MakeReadOnly() { ASSERT_EQ(::chmod(IniPath.c_str(), 0444), 0); }

    // The logged calls from the first one starting with `from` on.
    std::vector<std::string> CallsFrom(const std::string& from) const {
        const auto& calls = Recorder.Calls;
        auto it = std::find_if(calls.begin(), calls.end(),
                               [&](const std::string& call) { return call.rfind(from, 0) == 0; });
        return {it, calls.end()};
    }

    // The log without the system-menu edits that every window creation makes.
    std::vector<std::string> CallsBesidesMenuEdits() const {
        std::vector<std::string> calls;
        for (const auto& call : Recorder.Calls)
            if (call.rfind("InsertMenu", 0) != 0 && call.rfind("DeleteMenu", 0) != 0 && call.rfind("ModifyMenu", 0) != 0)
                calls.push_back(call);
        return calls;
    }

    bool Logged(const std::string& call) const {
        return std::find(Recorder.Calls.begin(), Recorder.Calls.end(), call) != Recorder.Calls.end();
    }
};
