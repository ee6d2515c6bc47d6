#include "qt_desktop.h"

#include <QApplication>
#include <QToolTip>
#include <QDBusConnection>
#include <QTimeZone>
#include <QWindow>

#include "form_options.h"
#include "help_window.h"
#include "log_entry_dialog.h"
#include "log_request.h"
#include "log_window.h"
#include "mars_now_window.h"
#include "night_vision.h"
#include "notice_box.h"
#include "program_text.h"
#include "settings_dialog.h"
#include "status_notifier_tray.h"
#include "computer_zone.h"
#include "tray_icon.h"
#include "window_menu.h"
#include "zone.h"

namespace kestrane {
namespace {

// Wayland never tells a window that it is minimized (Qt takes the state back
// at once): there the window's state cannot say where the picture belongs.
bool MinimizingIsReported() {
    static const bool reported = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return reported;
}

}  // namespace

QtDesktop::QtDesktop(QObject* parent) : QObject(parent) {
    createUpdateTimer();
    connectWindow();
    connect(&clockWatch_, &ClockChangeWatch::clockChanged, this, &QtDesktop::clockChanged);
    connect(this, &QtDesktop::published, this, [this](const Publication& p) {
        show(p.shown);
        showNightVision(p.settings.nightVision != 0);
        const QString zoneLine = p.zoneDisagreement ? QString::fromStdString(*p.zoneDisagreement) : QString();
        if (window_.toolTip() != zoneLine) window_.setToolTip(zoneLine);
    });
}

QtDesktop::~QtDesktop() {
    delete marsNow_;
    delete log_;
    delete passingNotice_;
}

void QtDesktop::createUpdateTimer() {
    updateTimer_.setTimerType(Qt::PreciseTimer);
    connect(&updateTimer_, &QTimer::timeout, this, &QtDesktop::timerFired);
    liveTimer_.setTimerType(Qt::PreciseTimer);
    liveTimer_.setInterval(1000);
    connect(&liveTimer_, &QTimer::timeout, this, &QtDesktop::liveSecond);
}

void QtDesktop::connectWindow() {
    connect(&window_, &IconWindow::minimizedChanged, this, [this](bool minimized) {
        if (minimized) emit windowMinimized();
        else emit windowRestored();
    });
    connect(&window_, &IconWindow::activationChanged, this, &QtDesktop::windowActivationChanged);
    connect(&window_, &IconWindow::helpRequested, this, &QtDesktop::helpRequested);
    // The commands both menus share, carried out once the menu has gone:
    // "About" runs a dialog of its own.
    connect(commands_.about, &QAction::triggered, this, &QtDesktop::settingsRequested, Qt::QueuedConnection);
    connect(commands_.currentMeridian, &QAction::triggered, this, &QtDesktop::bringForward, Qt::QueuedConnection);
    connect(commands_.marsNow, &QAction::triggered, this, &QtDesktop::marsNowRequested, Qt::QueuedConnection);
    connect(commands_.help, &QAction::triggered, this, &QtDesktop::helpRequested, Qt::QueuedConnection);
    connect(commands_.logMoment, &QAction::triggered, this, &QtDesktop::logThisMoment, Qt::QueuedConnection);
    connect(commands_.observingLog, &QAction::triggered, this, &QtDesktop::openLog, Qt::QueuedConnection);
    connect(&window_, &IconWindow::closeRequested, this, &QtDesktop::closeRequested);
}

void QtDesktop::Publish(const Publication& publication) {
    last_ = publication;
    // The forms turn their discs as Mars Now's is turned, at the settings' size.
    if (log_) log_->setFormOptions(FormOptionsOf(last_.settings));
    emit published(last_);
}

void QtDesktop::PublishLive(const MeridianReading& reading) { emit livePublished(reading); }

void QtDesktop::show(const Shown& shown) {
    const QString caption = FromProgramText(shown.caption.view());
    window_.setWindowTitle(caption);
    if (tray_ && tray_->toolTip() != caption) tray_->setToolTip(caption);
    if (notifier_) notifier_->setCaption(caption);
    // Minimized, the desktop shows the picture; restored, the window shows the
    // lines. On Wayland the tray is the only place for the picture: it always gets it.
    if (window_.isMinimized() || !MinimizingIsReported())
        publishPicture(pictures_.picture(shown.frame, shown.backgroundRow));
    if (!window_.isMinimized())
        window_.setStatusLines(FromProgramText(shown.clockLine.view()), FromProgramText(shown.meridianLine.view()));
}

void QtDesktop::publishPicture(const IconPictures::Picture& picture) {
    const bool first = window_.windowIcon().isNull();
    if (!window_.setPicture(picture.image, picture.icon)) return;
    if (tray_) tray_->setIcon(picture.icon);
    if (notifier_) {
        notifier_->setIcon(picture.icon);
    } else if (first) {
        // Making the tray icon asks the session bus whether a StatusNotifier
        // tray is there: done once the window shows its first picture, so
        // start-up does not wait for it.
        QTimer::singleShot(0, this, &QtDesktop::createTrayIcon);
    }
}

void QtDesktop::createTrayIcon() {
    if (notifier_) return;
    notifier_ = std::make_unique<StatusNotifierTray>(commands_, QDBusConnection::sessionBus());
    notifier_->setIcon(window_.windowIcon());
    notifier_->setCaption(window_.windowTitle());
    connect(&notifier_->menu(), &TrayMenu::quitRequested, this, &QtDesktop::closeRequested);
    connect(notifier_.get(), &StatusNotifierTray::clicked, this, &QtDesktop::trayClicked, Qt::QueuedConnection);
    connect(notifier_.get(), &StatusNotifierTray::watcherPresentChanged, this, &QtDesktop::placeTrayIcon);
    placeTrayIcon();
}

// The StatusNotifier item while a watcher is on the bus; Qt's own icon for an
// X11 tray otherwise. Never both: a Plasma session under X11 has both kinds,
// and would show the program twice.
void QtDesktop::placeTrayIcon() {
    if (notifier_->watcherPresent()) {
        if (tray_) tray_->hide();
        return;
    }
    // Made only now: Qt takes its D-Bus path for good if a watcher is there
    // when its first icon is made, and that would be a second item.
    if (!tray_) createQtTrayIcon();
    // On X11 shown whether or not a tray is there now: Qt docks it in the
    // first tray that appears and again in a tray that restarts.
    if (TrayIcon::CanWaitForTray(QGuiApplication::platformName()) || QSystemTrayIcon::isSystemTrayAvailable())
        tray_->show();
}

void QtDesktop::createQtTrayIcon() {
    tray_ = std::make_unique<TrayIcon>(commands_);
    tray_->setIcon(window_.windowIcon());
    tray_->setToolTip(window_.windowTitle());
    connect(&tray_->menu(), &TrayMenu::quitRequested, this, &QtDesktop::closeRequested);
    connect(tray_.get(), &TrayIcon::clicked, this, &QtDesktop::trayClicked, Qt::QueuedConnection);
    connect(tray_.get(), &TrayIcon::doubleClicked, this, &QtDesktop::bringForward, Qt::QueuedConnection);
}

void QtDesktop::showNightVision(bool on) {
    if (on == nightVision_) return;
    nightVision_ = on;
    ShowInNightVision(window_, on);
    if (log_) log_->setNightVision(on);
    // The marking names over the disc come up in the tooltips' own palette.
    if (on) dayToolTips_ = QToolTip::palette();
    QToolTip::setPalette(on ? NightVisionPalette() : dayToolTips_);
}

void QtDesktop::trayClicked() {
    if (QApplication::activeModalWidget() || !window_.isVisible()) return bringForward();
    // On Wayland a minimized window is one the user is not at.
    const bool minimized = MinimizingIsReported() ? window_.isMinimized() : !window_.isActiveWindow();
    if (minimized) window_.restore();
    else window_.showMinimized();
}

void QtDesktop::bringForward() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
        return;
    }
    if (!window_.isVisible()) return;  // not yet shown, or the program is ending
    window_.restore();
}

void QtDesktop::SetTimerPeriod(std::chrono::milliseconds period) {
    updateTimer_.start(std::max(period, std::chrono::milliseconds(1)));
}

void QtDesktop::Beep(Sound) {
    // Qt has one sound for every kind.
    QApplication::beep();
}

void QtDesktop::ShowBox(std::string_view caption, std::string_view text, BoxIcon icon) {
    // The program's boxes have never had an owner: they show even while the window is minimized.
    ShowNoticeBox(nullptr, caption, text, icon);
}

void QtDesktop::ShowPassingNotice(std::string_view caption, std::string_view text) {
    delete passingNotice_;
    passingNotice_ = ShowPassingNoticeBox(caption, text, BoxIcon::Information);
}

std::optional<Settings> QtDesktop::RunSettingsDialog(const Settings& current) {
    SettingsDialog dialog(&window_);
    dialog.placeOver(window_);
    if (last_.computerZoneUsable) dialog.setComputerZone(computerZoneNow());
    connect(&dialog, &SettingsDialog::helpRequested, this, &QtDesktop::helpRequested);
    // The update timer goes on in the dialog's own event loop.
    const std::optional<Settings> edited = dialog.run(current);
    if (help_ && help_->windowHandle()) help_->windowHandle()->setTransientParent(nullptr);
    return edited;
}

QString QtDesktop::computerZoneNow() const {
    // At the instant last shown: the desktop reads no clock of its own.
    const UtcReading& utc = last_.reading.instant.utc;
    const std::int64_t unixSeconds = WallClockSeconds(
        MakeCivilTime(utc.year, utc.month, utc.day, utc.hour, utc.minute, static_cast<int>(std::min(utc.second, 59.0))));
    const int secondsEast = ComputerReadingAt(unixSeconds).utcOffsetSeconds.value_or(0);
    // Qt names the zone the C library reads: TZ, else /etc/localtime.
    return QString::fromStdString(ComputerZoneText(QTimeZone::systemTimeZoneId().toStdString(), secondsEast));
}

void QtDesktop::OpenHelp(HelpTopic topic) {
    if (!help_) help_ = std::make_unique<HelpWindow>();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Help asked for from the dialog: the help window belongs to it for
        // the while, or the dialog would keep the user's hands off it.
        // Reshown, so that Qt weighs the new owner.
        help_->hide();
        help_->winId();
        help_->windowHandle()->setTransientParent(modal->windowHandle());
    }
    if (topic == HelpTopic::MarsNow) help_->showSection(HelpWindow::MarsNowSection);
    else if (topic == HelpTopic::Log) help_->showSection(HelpWindow::LogSection);
    else help_->showContents();
}

MarsNowWindow* QtDesktop::marsNowWindow() const { return marsNow_.data(); }

void QtDesktop::OpenMarsNow() {
    if (!marsNow_) {
        marsNow_ = new MarsNowWindow;
        marsNow_->setAttribute(Qt::WA_DeleteOnClose);
        marsNow_->showPublication(last_);
        connect(this, &QtDesktop::published, marsNow_, &MarsNowWindow::showPublication);
        connect(marsNow_, &MarsNowWindow::observerChoicesEdited, this, &QtDesktop::observerChoicesEdited);
        connect(this, &QtDesktop::livePublished, marsNow_, &MarsNowWindow::showLiveReading);
        connect(marsNow_, &MarsNowWindow::helpRequested, this, &QtDesktop::marsNowHelpRequested);
        marsNow_->setLogAction(commands_.logMoment);
        connect(marsNow_, &MarsNowWindow::siteRequested, this, &QtDesktop::settingsRequested, Qt::QueuedConnection);
        connect(marsNow_, &MarsNowWindow::followingClockChanged, this, [this](bool following) {
            if (following) liveTimer_.start();
            else liveTimer_.stop();
        });
        // Closed, it costs nothing.
        connect(marsNow_, &QObject::destroyed, &liveTimer_, &QTimer::stop);
        if (marsNow_->followsClock()) liveTimer_.start();
    }
    marsNow_->show();
    marsNow_->raise();
    marsNow_->activateWindow();
}

LogWindow* QtDesktop::logWindow() const { return log_.data(); }

std::string QtDesktop::logPath() const { return logPath_.empty() ? DefaultLogPath() : logPath_; }

void QtDesktop::openLog() {
    if (!log_) {
        log_ = new LogWindow(logPath());
        log_->setAttribute(Qt::WA_DeleteOnClose);
        log_->setLogAction(commands_.logMoment);
        log_->setNightVision(nightVision_);
        log_->setFormOptions(FormOptionsOf(last_.settings));
        connect(log_, &LogWindow::helpRequested, this, [this] { OpenHelp(HelpTopic::Log); });
    }
    log_->show();
    log_->raise();
    log_->activateWindow();
}

LogRequest QtDesktop::logRequestNow() const {
    // Mars Now's moment, as it shows it; the desktop reads no clock of its own.
    const bool shown = marsNow_ && marsNow_->session().reading();
    return LogRequestAt(shown ? marsNow_->session().reading()->instant : last_.reading.instant, last_.settings);
}

void QtDesktop::logThisMoment() {
    if (QApplication::activeModalWidget()) return;
    LogRequest request = logRequestNow();
    const std::string path = logPath();
    if (log_) request.fields.observer = LatestObserver(log_->model().entries());
    else if (Result<LogBook> book = LogBook::Open(path, false))
        if (const auto entries = book->List()) request.fields.observer = LatestObserver(*entries);
    QWidget* over = log_ && log_->isActiveWindow() ? static_cast<QWidget*>(log_.data())
                    : marsNow_                     ? static_cast<QWidget*>(marsNow_.data())
                                                   : nullptr;
    LogEntryDialog dialog(over);
    dialog.setRequest(request);
    if (nightVision_) ShowInNightVision(dialog, true);
    dialog.setSave([&](const LogRequest& edited) -> std::optional<QString> {
        Result<LogBook> book = LogBook::Open(path);
        if (!book) return QString::fromStdString(book.reason());
        const Result<LogEntry> added = book->Add(edited);
        if (!added) return QString::fromStdString(added.reason());
        return std::nullopt;
    });
    if (dialog.exec() == QDialog::Accepted && log_) log_->reload();
}

void QtDesktop::CloseHelp() { help_.reset(); }

void QtDesktop::SetStayOnTop(bool onTop) { window_.setStayOnTop(onTop); }

void QtDesktop::Quit() {
    updateTimer_.stop();
    liveTimer_.stop();
    delete marsNow_;
    delete log_;
    if (tray_) tray_->hide();
    notifier_.reset();  // the tray drops the item at once
    window_.hide();
    // exit(), not quit(): quit() would first ask the windows to close, and
    // the window answers a close request by asking the program.
    QCoreApplication::exit(0);
}

void QtDesktop::showMinimized() { window_.showMinimized(); }

}  // namespace kestrane
