#include "mars_now_opener.h"

#include <QCoreApplication>

#include "app_controller.h"
#include "qt_desktop.h"

namespace kestrane {

MarsNowOpener::MarsNowOpener(QtDesktop& desktop, AppController& controller)
    : QObject(&desktop), controller_(controller) {
    connect(&desktop, &QtDesktop::marsNowRequested, this, &MarsNowOpener::open);
    // Made after the controller's own connections, so the model has its new reading.
    connect(&desktop, &QtDesktop::timerFired, this, &MarsNowOpener::tick);
    connect(&desktop, &QtDesktop::clockChanged, this, &MarsNowOpener::tick);
    connect(&desktop, &QtDesktop::settingsRequested, this, &MarsNowOpener::tick);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { delete window_; });
}

MarsNowOpener::~MarsNowOpener() { delete window_; }

void MarsNowOpener::open() {
    if (!window_) {
        window_ = new MarsNowWindow(controller_.model().settings());
        window_->setAttribute(Qt::WA_DeleteOnClose);
        connect(window_, &MarsNowWindow::observerSettingsEdited, this, [this](const Settings& edited) {
            // Only the window's own keys: the rest stays as the program has it now.
            Settings s = controller_.model().settings();
            s.siteKnown = edited.siteKnown;
            s.siteLatitude = edited.siteLatitude;
            s.siteLongitude = edited.siteLongitude;
            s.siteMinimumAltitude = edited.siteMinimumAltitude;
            s.marsNowNorthUp = edited.marsNowNorthUp;
            s.marsNowMirrored = edited.marsNowMirrored;
            controller_.ObserverSettingsEdited(s);
        });
        window_->showReading(controller_.model().reading());
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void MarsNowOpener::tick() {
    if (!window_) return;
    window_->takeSettings(controller_.model().settings());
    window_->showReading(controller_.model().reading());
}

}  // namespace kestrane
