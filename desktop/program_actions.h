#pragma once
#include <QAction>
#include <QObject>

namespace kestrane {

// The program's commands that the window's menu and the tray's menu both
// offer, made once, as Qt's system-tray example makes its actions. The
// desktop connects them; each menu greys them for its own state.
class ProgramActions final : public QObject {
    Q_OBJECT

public:
    explicit ProgramActions(QObject* parent = nullptr);

    QAction* const about;
    QAction* const currentMeridian;
    QAction* const marsNow;
    // The moment Mars Now shows (or the clock's), into the observing log.
    QAction* const logMoment;
    QAction* const observingLog;
    QAction* const help;
};

}  // namespace kestrane
