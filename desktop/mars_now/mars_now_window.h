#pragma once
#include <QWidget>

#include <optional>

#include "apparition.h"
#include "desktop.h"
#include "mars_now_session.h"
#include "settings.h"

class QCheckBox;
class QComboBox;
class QTabWidget;
class QToolButton;

namespace kestrane {

class ApparitionJob;
class ApparitionPanel;
class MarsDiscView;
class NightPanel;
class NumbersPanel;
class PlannerPanel;
class TimeControl;
struct PlannerChoices;

// The observer's window: Mars now on its disc, its numbers, the planner of
// transits and the night at the site. It lays its parts out and connects
// them; what they show is the session's, which works only on the readings
// the program publishes. Closed, it is gone.
class MarsNowWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MarsNowWindow(QWidget* parent = nullptr);
    ~MarsNowWindow() override;

    // A published reading: the settings it was read with (changed elsewhere,
    // in the settings dialog, they are taken whole), the disc and numbers
    // anew, and the plan when its first transit has passed.
    void showPublication(const Publication& publication);
    // A reading of the clock's second: shown while the window follows the clock.
    void showLiveReading(const MeridianReading& reading);

    // The disc, the numbers and the plan at a chosen moment; the window stops
    // following the clock until "Now".
    void showMoment(const Instant& instant);
    void followClock();
    bool followsClock() const { return session_.followsClock(); }

    // The night chart above its strip map, with the summary, as SVG or (for a
    // name ending in .png) PNG; the reason when it could not be written.
    std::optional<QString> saveChartTo(const QString& path) const;
    // The planner's list as CSV, or for a name ending in .ics as iCalendar.
    std::optional<QString> savePlanTo(const QString& path) const;

    const MarsNowSession& session() const { return session_; }
    const ApparitionPanel& apparitionPanel() const { return *apparition_; }
    // "Log This Moment...", the menus' own command, as a button under the disc.
    void setLogAction(QAction* action);

signals:
    // The window's own choices (orientation, the planner's) were changed by the user.
    void observerChoicesEdited(const ObserverChoices& choices);
    void followingClockChanged(bool following);
    void helpRequested();
    // "Site & Zone...": the site is chosen in the settings.
    void siteRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createDisc();
    void createTimeControl();
    void createPlanner();
    void createNight();
    void createApparition();
    void createKeys();

    void shown(const MarsNowSession::Change& change);
    void showReading();
    void showPlan();
    void showNight();
    // Computed when its tab is shown, and again only when the site, the
    // settings or the apparition of the moment change: it takes a while,
    // off the window's thread.
    void showApparition();
    void apparitionComputed(const Result<Apparition>& apparition);
    void markApparitionStale();
    void discChoicesEdited();
    void plannerChoicesEdited(const PlannerChoices& choices, bool finished);
    void keepChoices();
    void savePlan();
    void showNightVision();

    MarsNowSession session_;
    std::optional<Settings> published_;  // the settings as last published
    bool filling_ = false;

    // The disc and how it is turned.
    MarsDiscView* disc_ = nullptr;
    QComboBox* orientation_ = nullptr;
    QCheckBox* mirrored_ = nullptr;
    QCheckBox* nightVision_ = nullptr;
    QToolButton* logMoment_ = nullptr;
    // The parts.
    TimeControl* time_ = nullptr;
    NumbersPanel* numbers_ = nullptr;
    PlannerPanel* planner_ = nullptr;
    NightPanel* night_ = nullptr;
    ApparitionPanel* apparition_ = nullptr;
    ApparitionJob* apparitionJob_ = nullptr;
    bool apparitionStale_ = true;
    std::optional<Instant> apparitionAskedFor_;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace kestrane
