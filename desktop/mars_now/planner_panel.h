#pragma once
#include <QWidget>

#include <optional>
#include <string>

#include "result.h"
#include "settings.h"
#include "transit_plan.h"
#include "zone.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace kestrane {

class PlanTableModel;

// What the planner looks for, as the user sets it here.
struct PlannerChoices {
    std::int16_t target = 2900;  // tenths of a degree west
    std::int16_t within = 30;
    std::int16_t days = 7;
    std::int16_t minimumAltitude = 15;
    std::int16_t observableOnly = 0;
    friend bool operator==(const PlannerChoices&, const PlannerChoices&) = default;
};
PlannerChoices PlannerChoicesOf(const Settings& settings);
ObserverChoices WithPlannerChoices(ObserverChoices choices, const PlannerChoices& planner);

// The planner: a target (a marking or a longitude), how near the C.M. it
// counts, how many days ahead, the site it is seen from, and the transits
// found, each of which the disc can show.
class PlannerPanel final : public QWidget {
    Q_OBJECT

public:
    explicit PlannerPanel(QWidget* parent = nullptr);

    // The choices as the settings hold them, and the site with its zone.
    void showChoices(const Settings& settings, const std::optional<Zone>& siteZone);
    // Why the file's site was refused, or nothing.
    void showSiteProblem(const std::optional<std::string>& problem);
    PlannerChoices choices() const;
    // The target's name: the marking's, or its longitude.
    QString targetName() const;
    // The marking chosen, none for a longitude of the user's.
    std::optional<std::string> markingName() const;

    // The plan, or why there is none; `why` says why a plan has no rows.
    void showPlan(const std::optional<Result<TransitPlan>>& plan, bool withSite, bool onlyObservable,
                  const QString& whyEmpty);
    QTableView* table() const { return table_; }

signals:
    // Any value changed; `finished` once it is left (to be kept).
    void choicesChanged(const kestrane::PlannerChoices& choices, bool finished);
    void momentPicked(const kestrane::Instant& instant);
    void siteRequested();
    void saveRequested();

private:
    void edited(bool finished);

    QComboBox* target_ = nullptr;
    QDoubleSpinBox* longitude_ = nullptr;
    QSpinBox* within_ = nullptr;
    QSpinBox* days_ = nullptr;
    QLabel* siteLine_ = nullptr;
    QSpinBox* minimumAltitude_ = nullptr;
    QLabel* siteProblem_ = nullptr;
    QCheckBox* observableOnly_ = nullptr;
    QLabel* empty_ = nullptr;
    QTableView* table_ = nullptr;
    PlanTableModel* model_ = nullptr;
    QPushButton* save_ = nullptr;
    bool filling_ = false;
};

}  // namespace kestrane
