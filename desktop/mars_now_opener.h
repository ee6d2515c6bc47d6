#pragma once
#include <QObject>
#include <QPointer>

#include "mars_now_window.h"

namespace kestrane {

class AppController;
class QtDesktop;

// Opens the Mars Now window from the window's and the tray's menu, one at a
// time, and feeds it the program's ticks while it is open. Closed, the window
// is deleted and nothing here runs.
class MarsNowOpener final : public QObject {
    Q_OBJECT

public:
    MarsNowOpener(QtDesktop& desktop, AppController& controller);
    ~MarsNowOpener() override;

    void open();

private:
    void tick();

    AppController& controller_;
    QPointer<MarsNowWindow> window_;
};

}  // namespace kestrane
