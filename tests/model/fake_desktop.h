#pragma once
// A desktop that shows nothing and records what it is asked, so the program's
// flow runs in tests without a display.
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"

namespace kestrane::testing {

class FakeDesktop final : public Desktop {
public:
    struct Box {
        std::string caption;
        std::string text;
        BoxIcon icon;
    };

    // What the user does in each settings dialog, in order; with none left
    // the user presses "Clear Skies" at once.
    std::deque<std::function<void(Settings&)>> dialogAnswers;
    // How many of the next dialogs the user leaves with Esc instead.
    int dialogsLeftWithEsc = 0;
    // Runs while a box or the dialog is up (a tick arriving meanwhile).
    std::function<void()> whileModal;

    std::vector<std::string> log;  // every call, one line each
    std::vector<Box> boxes;
    std::vector<Settings> dialogsShown;  // what each dialog opened with
    std::optional<Shown> shown;
    std::optional<MeridianReading> reading;      // of the last publication
    std::optional<Settings> publishedSettings;  // of the last publication
    std::optional<MeridianReading> liveReading;
    std::optional<std::string> siteProblem;     // of the last publication
    std::optional<std::string> zoneDisagreement;  // of the last publication
    std::vector<Box> passingNotices;
    bool marsNowOpen = false;
    std::chrono::milliseconds timerPeriod{0};
    bool onTop = false;
    bool helpOpen = false;
    bool quit = false;

    void Publish(const Publication& p) override {
        shown = p.shown;
        reading = p.reading;
        publishedSettings = p.settings;
        siteProblem = p.siteProblem;
        zoneDisagreement = p.zoneDisagreement;
        log.push_back("show " + std::string(p.shown.caption.view()));
    }
    void SetTimerPeriod(std::chrono::milliseconds period) override {
        timerPeriod = period;
        log.push_back("timer " + std::to_string(period.count()));
    }
    void Beep(Sound sound) override { log.push_back(sound == Sound::Default ? "beep" : "beep warning"); }
    void ShowBox(std::string_view caption, std::string_view text, BoxIcon icon) override {
        boxes.push_back({std::string(caption), std::string(text), icon});
        log.push_back("box " + std::string(caption));
        if (whileModal) whileModal();
    }
    void ShowPassingNotice(std::string_view caption, std::string_view text) override {
        passingNotices.push_back({std::string(caption), std::string(text), BoxIcon::Information});
        log.push_back("notice " + std::string(caption));
    }
    std::optional<Settings> RunSettingsDialog(const Settings& current) override {
        dialogsShown.push_back(current);
        log.push_back("dialog");
        Settings edited = current;
        if (whileModal) whileModal();
        if (dialogsLeftWithEsc > 0) {
            --dialogsLeftWithEsc;
            return std::nullopt;
        }
        if (!dialogAnswers.empty()) {
            dialogAnswers.front()(edited);
            dialogAnswers.pop_front();
        }
        return edited;
    }
    void PublishLive(const MeridianReading& r) override {
        liveReading = r;
        log.push_back("live");
    }
    void OpenHelp(HelpTopic topic) override {
        helpOpen = true;
        log.push_back(topic == HelpTopic::MarsNow ? "help mars now" : "help");
    }
    void OpenMarsNow() override {
        marsNowOpen = true;
        log.push_back("mars now");
    }
    void CloseHelp() override {
        helpOpen = false;
        log.push_back("help closed");
    }
    void SetStayOnTop(bool value) override {
        onTop = value;
        log.push_back(value ? "on top" : "not on top");
    }
    void Quit() override {
        quit = true;
        log.push_back("quit");
    }

    // The log's lines that start with prefix.
    std::vector<std::string> Logged(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const auto& line : log)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
};

}  // namespace kestrane::testing
