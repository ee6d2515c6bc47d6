// Each tests/golden/scenarios/NAME.steps played on the recording backend and
// written out as what the user saw; compared with NAME.transcript. The step
// language and the transcript lines are described in tests/golden/README.md.
#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "about_box_template.h"
#include "ansi_text.h"
#include "golden_support.h"
#include "shell_fixture.h"
#include "win_main.h"

namespace {

std::string ScenarioDirectory() { return golden::Directory() + "/scenarios"; }

const std::pair<int, const char*> DstRadios[] = {
    {IdDstManual, "Manual"}, {IdDstUS, "US"}, {IdDstUK, "UK"}, {IdDstEurope, "Europe"}};
const std::pair<int, const char*> ModeRadios[] = {
    {IdRealTime, "RealTime"}, {IdEvery1s, "1s"}, {IdEvery5s, "5s"}, {IdEvery10s, "10s"}};
const std::pair<int, const char*> RotationRadios[] = {{IdNormalRotation, "Normal"}, {IdReverseRotation, "Reverse"}};

// The backgrounds as the minimized paint draws them.
std::string BackgroundOf(const std::string& brush) {
    static const std::map<std::string, std::string> Names = {
        {"BLACK_BRUSH", "Black"}, {"NULL_BRUSH", "Transparent"}, {"WHITE_BRUSH", "White"},
        {"DKGRAY_BRUSH", "Dark Gray"}, {"GRAY_BRUSH", "Gray"}, {"LTGRAY_BRUSH", "Light Gray"}};
    const auto it = Names.find(brush);
    return it == Names.end() ? brush : it->second;
}

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return Windows1252ToUtf8(text.c_str());
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

class GoldenScenario : public ShellFixture, public testing::WithParamInterface<std::string> {
protected:
    using Answer = std::vector<std::pair<std::string, std::string>>;

    golden::Transcript Out;
    std::deque<Answer> Answers;
    std::size_t CallsSeen = 0;
    std::size_t BoxesSeen = 0;
    bool Started = false;
    bool HelpOpen = false;
    std::optional<std::string> Picture;  // what the last paint of each kind drew
    std::optional<std::string> Lines;

    void SetUp() override {
        ShellFixture::SetUp();
        SetWallClock(2000, 1, 1, 12, 0, 0);  // for a scenario without a clock step
    }

    // The dialog as the user finds it, then the answer the scenario gave for it.
    void AnswerDialog(RecordedDialog& dialog) {
        TakeEvents();
        auto radios = [&](const auto& group) {
            std::string on;
            for (const auto& [id, name] : group)
                if (dialog.Find(id).Check) on += (on.empty() ? "" : "+") + std::string(name);
            return on.empty() ? std::string("none") : on;
        };
        auto row = [&](int id) {
            const int selection = dialog.Find(id).Selection;
            return selection < 0 ? std::string("none") : std::to_string(selection);
        };
        Out.Event("dialog shows IconTitle=" + golden::Quote(Windows1252ToUtf8(dialog.Find(IdTitleField).Text.c_str())) +
                  " TimeZoneSelection=" + row(IdZoneList) +
                  " DaylightSavingsTime=" + std::to_string(dialog.Find(IdDaylightCheck).Check) +
                  " Dst=" + radios(DstRadios) + " Mode=" + radios(ModeRadios) + " Rotation=" + radios(RotationRadios) +
                  " BackgroundSelection=" + row(IdBackgroundList) +
                  " AlwaysOnTop=" + std::to_string(dialog.Find(IdAlwaysOnTop).Check));

        const Answer answer = Answers.empty() ? Answer{} : Answers.front();
        if (!Answers.empty()) Answers.pop_front();
        auto click = [&](const auto& group, const std::string& name) {
            for (const auto& [id, label] : group)
                if (name == label) return dialog.Click(id);
            ADD_FAILURE() << "no choice " << name;
        };
        auto mark = [&](int id, const std::string& value) {
            if (dialog.Find(id).Check != std::stoi(value)) dialog.Click(id);
        };
        for (const auto& [key, value] : answer) {
            if (key == "IconTitle") dialog.Type(IdTitleField, Utf8ToWindows1252(value));
            else if (key == "TimeZoneSelection") dialog.Choose(IdZoneList, std::stoi(value));
            else if (key == "BackgroundSelection") dialog.Choose(IdBackgroundList, std::stoi(value));
            else if (key == "DaylightSavingsTime") mark(IdDaylightCheck, value);
            else if (key == "AlwaysOnTop") mark(IdAlwaysOnTop, value);
            else if (key == "Dst") click(DstRadios, value);
            else if (key == "Mode") click(ModeRadios, value);
            else if (key == "Rotation") click(RotationRadios, value);
            else ADD_FAILURE() << "no control " << key;
        }
        dialog.Click(IdClearSkies);
    }

    // What the calls since the last look showed the user, in order.
    void TakeEvents() {
        const auto& calls = Recorder.Calls;
        for (; CallsSeen < calls.size(); ++CallsSeen) {
            const std::string& call = calls[CallsSeen];
            if (StartsWith(call, "MessageBeep ")) {
                const unsigned type = static_cast<unsigned>(std::stoul(call.substr(12)));
                Out.Event(type == 0 ? "beep default" : type == MB_ICONEXCLAMATION ? "beep warning"
                                                                                  : "beep " + std::to_string(type));
            } else if (StartsWith(call, "MessageBox ")) {
                const auto& box = Recorder.Boxes.at(BoxesSeen++);
                const unsigned icon = box.Type & MB_ICONMASK;
                const char* kind = icon == MB_ICONINFORMATION  ? "information"
                                   : icon == MB_ICONEXCLAMATION ? "warning"
                                                                : "none";
                Out.Event(std::string("box ") + kind + " " + golden::Quote(Windows1252ToUtf8(box.Caption.c_str())) + " " +
                          golden::Quote(Windows1252ToUtf8(box.Text.c_str())));
            } else if (StartsWith(call, "WinHelp ") && call.find("HELP_INDEX") != std::string::npos) {
                HelpOpen = true;
                Out.Event("help opened");
            } else if (StartsWith(call, "WinHelp ") && call.find("HELP_QUIT") != std::string::npos) {
                if (HelpOpen) Out.Event("help closed");
                HelpOpen = false;
            } else if (StartsWith(call, "PostQuitMessage")) {
                Out.Event("quit");
            } else if (StartsWith(call, "BeginPaint")) {
                TakePaint(CallsSeen);
            }
        }
    }

    // One paint: the minimized one ends with the picture drawn through its own context.
    void TakePaint(std::size_t from) {
        const auto& calls = Recorder.Calls;
        std::vector<std::string> selected, texts;
        std::string icon;
        for (std::size_t i = from + 1; i < calls.size() && !StartsWith(calls[i], "BeginPaint"); ++i) {
            if (StartsWith(calls[i], "SelectObject ")) selected.push_back(calls[i].substr(13));
            if (StartsWith(calls[i], "DrawText 0 ")) texts.push_back(WithoutLineEnd(calls[i].substr(11)));
            if (StartsWith(calls[i], "DrawIcon 2 2 ")) icon = calls[i].substr(13);
            if (StartsWith(calls[i], "ReleaseDC") || (StartsWith(calls[i], "EndPaint") && !texts.empty())) break;
        }
        if (!icon.empty() && !selected.empty()) Picture = icon + " " + BackgroundOf(selected.front());
        if (texts.size() == 2) Lines = golden::Quote(texts[0]) + " " + golden::Quote(texts[1]);
    }

    golden::VisibleState Visible() const {
        golden::VisibleState now;
        if (!Started) return now;
        const auto found = Recorder.Windows.find(MainWindow);
        if (found == Recorder.Windows.end()) {
            now.Window = "hidden";
            now.Timer = "off";
            return now;
        }
        const auto& window = found->second;
        now.Caption = Windows1252ToUtf8(window.Title.c_str());
        now.Window = !window.Visible ? "hidden" : window.Iconic ? "minimized" : "restored";
        if (*now.Window == "minimized") now.Picture = Picture;
        if (*now.Window == "restored") now.Lines = Lines;
        const unsigned period = Recorder.TimerPeriod(MainWindow, UpdateTimerId);
        now.Timer = period ? std::to_string(period) : "off";
        now.Topmost = window.Topmost ? "1" : "0";
        return now;
    }

    // A message through the program's own loop, then a message that only lets
    // the loop repaint, as the next message of any kind would.
    void Deliver(unsigned message, WParam wParam = 0) {
        ASSERT_TRUE(Started) << "the program has not started";
        Recorder.Script.push_back({0, message, wParam, 0});
        Recorder.Script.push_back({0, WM_NULL, 0, 0});
        RunMessageLoop();
        Recorder.Script.clear();
    }

    void Clock(const std::string& text) {
        int f[6];
        ASSERT_TRUE(golden::ParseClock(text, f)) << text;
        ASSERT_TRUE(SetWallClock(f[0], f[1], f[2], f[3], f[4], f[5])) << text;
    }

    void Play(const golden::Step& step) {
        const std::string& verb = step.Verb;
        if (verb == "ini") {
            std::remove(IniPath.c_str());
            if (step.Rest != "none")
                golden::WriteBytes(IniPath, golden::ReadBytes(golden::Directory() + "/settings/" + step.Rest + ".ini"));
        } else if (verb == "clock") {
            Clock(step.Rest);
        } else if (verb == "advance") {
            AdvanceWallClock(std::stoll(step.Rest));
        } else if (verb == "readonly") {
            ASSERT_EQ(::chmod(IniPath.c_str(), 0444), 0);
        } else if (verb == "dialog") {
            Answer answer;
            ASSERT_TRUE(golden::ParseAssignments(step.Rest, answer)) << step.Line;
            Answers.push_back(answer);
        } else if (verb == "start") {
            Started = true;
            Recorder.Script.push_back({0, WM_NULL, 0, 0});
            WinMain(1, 0, "", SW_SHOWNORMAL);
            Recorder.Script.clear();
        } else if (verb == "tick") {
            Deliver(WM_TIMER, UpdateTimerId);
        } else if (verb == "minimize") {
            Deliver(WM_SYSCOMMAND, SC_MINIMIZE);
        } else if (verb == "restore") {
            Deliver(WM_SYSCOMMAND, SC_RESTORE);
        } else if (verb == "activate") {
            Deliver(WM_ACTIVATE, WA_ACTIVE);
        } else if (verb == "deactivate") {
            Deliver(WM_ACTIVATE, WA_INACTIVE);
        } else if (verb == "clockchange") {
            Clock(step.Rest);
            Deliver(WM_TIMECHANGE);
        } else if (verb == "about") {
            Deliver(WM_SYSCOMMAND, AboutCommand);
        } else if (verb == "help") {
            Deliver(WM_SYSCOMMAND, HelpCommand);
        } else if (verb == "close") {
            Deliver(WM_SYSCOMMAND, SC_CLOSE);
        } else {
            FAIL() << "unknown step: " << step.Line;
        }
    }
};

TEST_P(GoldenScenario, ShowsWhatItShowedBefore) {
    const std::string base = ScenarioDirectory() + "/" + GetParam();
    const auto steps = golden::ParseSteps(golden::ReadBytes(base + ".steps"));
    ASSERT_FALSE(steps.empty());
    Recorder.DialogScripts.clear();
    for (const golden::Step& step : steps) {
        // Every dialog goes through AnswerDialog, whichever step opens it.
        while (Recorder.DialogScripts.size() < 4)
            Recorder.DialogScripts.push_back([this](RecordedDialog& dialog) { AnswerDialog(dialog); });
        Out.BeginStep(step.Line);
        Play(step);
        if (HasFatalFailure()) return;
        TakeEvents();
        Out.Show(Visible());
    }
    EXPECT_TRUE(Answers.empty()) << "a dialog answer was never used";

    if (golden::Regenerating()) {
        golden::WriteBytes(base + ".transcript", Out.Text());
        GTEST_SKIP() << "written " << base << ".transcript";
    }
    EXPECT_EQ(Out.Text(), golden::ReadBytes(base + ".transcript"));
}

INSTANTIATE_TEST_SUITE_P(golden, GoldenScenario,
                         testing::ValuesIn(golden::NamesEndingWith(ScenarioDirectory(), ".steps")),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
