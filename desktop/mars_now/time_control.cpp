/*
 * Builds the row that shows one moment as local time and UT, and turns typed times and step
 * buttons into requests for another. Both routes produce a Result<Instant> that passes through
 * chooseOrSayWhy(), which either emits momentChosen() or puts the reason under the row. Nothing
 * here moves the reading itself: it changes only when showReading() is called, and until the first
 * such call steps and typed times do nothing, having no zone to be read on.
 */
#include "time_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "time_field.h"
#include "transit_plan.h"
#include "time_steps.h"
#include "value_label.h"

namespace kestrane {
namespace {

// The readings the precise ephemeris covers, on the local clock.
const CivilTime FirstMoment = MakeCivilTime(1900, 1, 1, 0, 0, 0);
// Inclusive: a local reading of 2100-12-31 23:59:59 is still accepted, one second later is
// refused.
const CivilTime LastMoment = MakeCivilTime(2100, 12, 31, 23, 59, 59);

// The field's reading: to the minute, as observers log it. The field then
// changes once a minute while live.
CivilTime ToFieldReading(CivilTime t) {
    // Only the field loses the seconds: at 21:30:45 it reads 21:30, while the steps start from the
    // full instant in reading_.
    t.second = 0;
    return t;
}

QString Reading(const CivilTime& t) { return QString::fromStdString(FormatReading(t)); }

}  // namespace

TimeControl::TimeControl(QWidget* parent) : QWidget(parent) {
    field_ = new TimeField;
    field_->setObjectName("When");
    field_->setToolTip(tr("The moment shown, on the local clock; type another date and time and press Enter to see Mars then"));
    ut_ = new ValueLabel;
    ut_->setObjectName("WhenUt");
    auto* label = new QLabel(tr("&Time"));
    label->setBuddy(field_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(field_);
    row->addWidget(ut_);
    row->addStretch(1);
    const struct {
        const char* text;
        const char* tip;
        // One signature for all four steps, so that one loop can wire them; the hour steps ignore
        // the zone, which only the day steps need to keep the local time of day.
        std::function<Result<Instant>(const Instant&, const Zone&)> step;
    } steps[] = {
        {"−1 d", "The same time a day earlier", [](const Instant& i, const Zone& z) { return StepLocalDays(i, -1, z); }},
        {"−1 h", "An hour earlier", [](const Instant& i, const Zone&) { return StepHours(i, -1); }},
        {"+1 h", "An hour later", [](const Instant& i, const Zone&) { return StepHours(i, 1); }},
        {"+1 d", "The same time a day later", [](const Instant& i, const Zone& z) { return StepLocalDays(i, 1, z); }},
    };
    for (const auto& s : steps) {
        auto* button = new QToolButton;
        button->setText(tr(s.text));
        button->setToolTip(tr(s.tip));
        // The step is copied into the handler because the table is gone once the constructor
        // returns.
        connect(button, &QToolButton::clicked, this, [this, step = s.step] {
            if (reading_ && zone_) chooseOrSayWhy(step(reading_->instant, *zone_));
        });
        row->addWidget(button);
    }
    now_ = new QPushButton(tr("N&ow"));
    now_->setToolTip(tr("Back to the clock: follow it live"));
    now_->setEnabled(false);
    connect(now_, &QPushButton::clicked, this, [this] {
        problem_->hide();
        emit followClockRequested();
    });
    row->addWidget(now_);

    problem_ = new QLabel;
    problem_->setObjectName("WhenProblem");
    problem_->setWordWrap(true);
    problem_->hide();
    zoneLine_ = new QLabel;
    zoneLine_->setObjectName("ZoneDisagreement");
    zoneLine_->setWordWrap(true);
    zoneLine_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(problem_);
    layout->addWidget(zoneLine_);

    connect(field_, &TimeField::readingEntered, this, [this](const CivilTime& typed) {
        if (zone_) chooseOrSayWhy(zone_->InstantOf(typed));
    });
    connect(field_, &TimeField::readingRefused, this, &TimeControl::showProblem);
    // problem_ is passed by value here, so the label has to exist before this connection is made.
    connect(field_, &TimeField::editDropped, problem_, &QLabel::hide);
}

// Leaves a pending edit and a shown problem alone, so a live clock calling this does not wipe out
// what the user is correcting.
void TimeControl::showReading(const MeridianReading& reading, const Zone& zone, bool followsClock) {
    reading_ = reading;
    zone_ = zone;
    now_->setEnabled(!followsClock);
    field_->setReading(ToFieldReading(reading.time));
    ut_->showValue(tr("%1 UT").arg(QString::fromStdString(FormatReading(UtcToSecond(reading.instant)))));
}

void TimeControl::showZoneDisagreement(const std::optional<std::string>& words) {
    zoneLine_->setVisible(words.has_value());
    if (words) zoneLine_->setText(QString::fromStdString(*words));
}

void TimeControl::endEdit() { field_->endEdit(); }

// Callers check zone_ first: it is dereferenced here without a test.
void TimeControl::chooseOrSayWhy(const Result<Instant>& instant) {
    if (!instant) {
        // The zone's reason is a clause ("a time that does not exist in ..."): here it stands alone.
        QString why = QString::fromStdString(instant.reason());
        if (!why.isEmpty()) why[0] = why[0].toUpper();
        // A reason such as "no such time" is shown as "No such time."; one that already ends in a
        // full stop gets no second.
        return showProblem(why.endsWith('.') ? why : why + '.');
    }
    // The limits are local readings, so the instant is put back on the zone's clock before it is
    // compared.
    const CivilTime local = zone_->LocalOf(*instant).clock;
    if (WallClockSeconds(local) < WallClockSeconds(FirstMoment) || WallClockSeconds(local) > WallClockSeconds(LastMoment))
        return showProblem(tr("%1 is outside 1900 to 2100, the years the precise ephemeris covers.").arg(Reading(local)));
    problem_->hide();
    emit momentChosen(*instant);
}

void TimeControl::showProblem(const QString& why) {
    problem_->setText(why);
    problem_->show();
    // The moment still shown; a refused edit stays over it, to be corrected.
    if (reading_) field_->setReading(ToFieldReading(reading_->time));
}

}  // namespace kestrane
