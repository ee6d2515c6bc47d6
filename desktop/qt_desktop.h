#pragma once
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "clock_change_watch.h"
#include "desktop.h"
#include "icon_pictures.h"
#include "icon_window.h"
#include "log_book.h"
#include "program_actions.h"

namespace kestrane {

class HelpWindow;
class LogWindow;
class MarsNowWindow;
class StatusNotifierTray;
class TrayIcon;

// The program's desktop on Qt Widgets: the icon window, its tray icon, the
// settings dialog, boxes, help, Mars Now, the update timer and the clock
// watch. It shows what the program publishes and tells, through its
// signals, what the user and the system do.
class QtDesktop final : public QObject, public Desktop {
    Q_OBJECT

public:
    explicit QtDesktop(QObject* parent = nullptr);
    ~QtDesktop() override;

    void Publish(const Publication& publication) override;
    void PublishLive(const MeridianReading& reading) override;
    void SetTimerPeriod(std::chrono::milliseconds period) override;
    void Beep(Sound sound) override;
    void ShowBox(std::string_view caption, std::string_view text, BoxIcon icon) override;
    void ShowPassingNotice(std::string_view caption, std::string_view text) override;
    std::optional<Settings> RunSettingsDialog(const Settings& current) override;
    void OpenHelp(HelpTopic topic) override;
    void OpenMarsNow() override;
    void CloseHelp() override;
    void SetStayOnTop(bool onTop) override;
    void Quit() override;

    // The window as the program starts: minimized, which it reports.
    void showMinimized();

    // Restores the window and brings it to the front, or the dialog or box
    // that is up (another start of the program asks for this).
    void bringForward();

    IconWindow& window() { return window_; }
    TrayIcon* trayIcon() const { return tray_.get(); }
    StatusNotifierTray* statusNotifierTray() const { return notifier_.get(); }
    HelpWindow* helpWindow() const { return help_.get(); }
    MarsNowWindow* marsNowWindow() const;
    LogWindow* logWindow() const;
    // The observing log's window, opened or brought forward.
    void openLog();
    // The entry dialog for the moment Mars Now shows (live or chosen), or
    // the clock's when it is not open, at the settings' site; saved into the log.
    void logThisMoment();
    // The moment and site "Log This Moment..." starts from.
    LogRequest logRequestNow() const;
    // The log's file: DefaultLogPath() unless set.
    void setLogPath(std::string path) { logPath_ = std::move(path); }
    std::string logPath() const;
    const QTimer& updateTimer() const { return updateTimer_; }
    // Runs only while Mars Now is open and follows the clock.
    const QTimer& liveTimer() const { return liveTimer_; }
    ClockChangeWatch& clockWatch() { return clockWatch_; }

signals:
    // Each reading the program publishes: the icon, the tray and Mars Now follow it.
    void published(const Publication& publication);
    void observerChoicesEdited(const ObserverChoices& choices);
    // Each second's reading while Mars Now follows the clock.
    void livePublished(const MeridianReading& reading);
    void liveSecond();

    void timerFired();
    void clockChanged();
    void windowMinimized();
    void windowRestored();
    void windowActivationChanged();
    void settingsRequested();
    void helpRequested();
    void marsNowHelpRequested();
    void marsNowRequested();
    void closeRequested();

private:
    void createUpdateTimer();
    void show(const Shown& shown);
    void connectWindow();
    void publishPicture(const IconPictures::Picture& picture);
    void createTrayIcon();
    void placeTrayIcon();
    void createQtTrayIcon();
    void trayClicked();
    void showNightVision(bool on);
    QString computerZoneNow() const;

    IconPictures pictures_;
    ProgramActions commands_;  // before the window and the tray, whose menus show them
    IconWindow window_{commands_};
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<StatusNotifierTray> notifier_;
    std::unique_ptr<HelpWindow> help_;
    QPointer<MarsNowWindow> marsNow_;  // deletes itself when closed
    QPointer<LogWindow> log_;          // the same
    std::string logPath_;
    Publication last_;
    bool nightVision_ = false;
    QPalette dayToolTips_;  // the tooltips' palette before night vision took them over
    ClockChangeWatch clockWatch_;
    QTimer updateTimer_;
    QTimer liveTimer_;
    QPointer<QWidget> passingNotice_;  // the zones' notice while it is open
};

}  // namespace kestrane
