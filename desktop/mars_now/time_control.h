#pragma once
#include <QWidget>

#include <optional>
#include <string>

#include "civil_time.h"
#include "meridian_model.h"
#include "zone.h"

class QLabel;
class QPushButton;

namespace kestrane {

class TimeField;
class ValueLabel;

// The moment Mars Now shows: the local date and time, typed whole, with UT
// beside it, steps of an hour and a day, and "Now" back to the clock. A
// moment it refuses (a time the clocks skip, a year the ephemeris does not
// cover) is said under it, and the moment shown stays.
class TimeControl final : public QWidget {
    Q_OBJECT

public:
    explicit TimeControl(QWidget* parent = nullptr);

    // The reading shown, on the zone that steps and typed times are read on.
    void showReading(const MeridianReading& reading, const Zone& zone, bool followsClock);
    // While the settings' zone and the computer's clock disagree: why, or nothing.
    void showZoneDisagreement(const std::optional<std::string>& words);
    // The moment asked for is shown: the typing is taken.
    void endEdit();

signals:
    void momentChosen(const kestrane::Instant& instant);
    void followClockRequested();

private:
    void chooseOrSayWhy(const Result<Instant>& instant);
    void showProblem(const QString& why);

    std::optional<MeridianReading> reading_;
    std::optional<Zone> zone_;
    TimeField* field_ = nullptr;
    ValueLabel* ut_ = nullptr;
    QPushButton* now_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* zoneLine_ = nullptr;
};

}  // namespace kestrane
