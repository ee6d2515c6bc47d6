#pragma once
#include <QWidget>

#include <optional>
#include <vector>

#include "mars_disc_view.h"
#include "desktop.h"
#include "mars_now.h"
#include "observing_night.h"
#include "settings.h"
#include "plan_export.h"
#include "transit_plan.h"

class QCheckBox;
class QPushButton;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QScrollArea;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace kestrane {

class NightChart;
class StripMap;
class TimeField;
class ValueLabel;

// The observer's window: Mars now, its numbers, and the planner of transits.
// It works only on the readings the program publishes; closed, it is gone.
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
    bool followsClock() const { return !moment_; }

    // The night chart above its strip map, as SVG or (for a name ending in
    // .png) PNG; the reason when it could not be written.
    std::optional<QString> saveChartTo(const QString& path) const;
    // The planner's list as CSV, or for a name ending in .ics as iCalendar.
    std::optional<QString> savePlanTo(const QString& path) const;

signals:
    // The window's own choices (site, orientation, the planner's) were changed by the user.
    void observerChoicesEdited(const ObserverChoices& choices);
    void followingClockChanged(bool following);
    void helpRequested();
    // "Site & Zone...": the site is chosen in the settings.
    void siteRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createTimeControl();
    QWidget* createNumbers();
    QWidget* createPlanner();
    QWidget* createNight();
    void refreshNight(bool inputsChanged);
    void saveChart();
    void savePlan();
    QString targetName() const;
    void createKeys();
    void stepLocalDays(int days);
    void stepHours(int hours);
    void timeEdited(const CivilTime& typed);
    void showMomentOrWhy(const Result<Instant>& instant);
    void showProblem(const QString& why);
    void showTimeControl();
    Zone zone() const;
    SiteZones siteZones(const ObservingSite& site) const;
    void showReading(const MeridianReading& reading);
    void showNumbers();
    void takeSettings(const Settings& settings, const std::optional<std::string>& siteProblem);
    void fillChoices();
    void choicesEdited();
    void showNightVision();
    void targetChosen(int index);
    void replan();

    Settings settings_;
    std::optional<MeridianReading> reading_;
    MarsNow now_;
    QString reportLine_;
    std::int64_t replanAfter_ = 0;  // wall-clock seconds of the first listed transit
    std::optional<Instant> moment_;  // the chosen moment; none while following the clock
    std::vector<Instant> listed_;    // the instant of each row of the list

    TimeField* when_ = nullptr;
    ValueLabel* whenUt_ = nullptr;
    QLabel* whenProblem_ = nullptr;
    QLabel* zoneLine_ = nullptr;     // while the settings' zone and the computer's clock disagree
    std::optional<Zone> siteZone_;   // the site's own, as the settings name it
    QPushButton* nowButton_ = nullptr;
    MarsDiscView* disc_ = nullptr;
    QComboBox* orientation_ = nullptr;
    QCheckBox* mirrored_ = nullptr;
    QCheckBox* nightVision_ = nullptr;
    ValueLabel* numbers_[20] = {};  // one a row of the numbers panel
    QFormLayout* numbersForm_ = nullptr;
    QScrollArea* numbersScroll_ = nullptr;
    QComboBox* target_ = nullptr;
    QDoubleSpinBox* longitude_ = nullptr;
    QSpinBox* days_ = nullptr;
    QLabel* siteLine_ = nullptr;
    QSpinBox* minimumAltitude_ = nullptr;
    QLabel* siteProblem_ = nullptr;
    QCheckBox* observableOnly_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* savePlan_ = nullptr;
    std::optional<TransitPlan> plan_;        // as listed, for Save Plan
    TransitPlanRequest planRequest_;
    std::optional<Instant> clockInstant_;    // of the program's last reading of the clock
    QSpinBox* within_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    NightChart* chart_ = nullptr;
    StripMap* strip_ = nullptr;
    QLabel* nightSummary_ = nullptr;
    QPushButton* saveChart_ = nullptr;
    // The night drawn holds for moments from its noon until its Sun rises.
    std::optional<Instant> nightFrom_, nightUntil_;
    bool filling_ = false;
    bool computerZoneUsable_ = true;
};

}  // namespace kestrane
