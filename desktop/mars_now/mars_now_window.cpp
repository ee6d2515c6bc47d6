#include "mars_now_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QBuffer>
#include <QFileDialog>
#include <QMessageBox>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

#include "angles.h"
#include "night_chart.h"
#include "program_text.h"
#include "strip_map.h"
#include "mars_features.h"
#include "save_plan.h"
#include "time_field.h"
#include "time_steps.h"
#include "value_label.h"
#include "night_vision.h"
#include "observer_texts.h"

namespace kestrane {
namespace {

QString Reading(const CivilTime& t) { return QString::fromStdString(FormatReading(t)); }
QString Reading(const UtcReading& t) { return QString::fromStdString(FormatReading(t)); }
QString Degrees(double value, int decimals = 2, bool sign = false) {
    QString text = QString::number(value, 'f', decimals);
    if (sign && value >= 0) text.prepend('+');
    return text + QChar(0x00B0);
}
// A longitude: one that rounds to 360 shows as 0.
// The Sun's limit as the user set it: whole degrees, or tenths where it has them.
QString SunLimitText(double degrees) { return Degrees(degrees, degrees == std::round(degrees) ? 0 : 1); }

// The site as the settings hold it: "Tokyo: 35.65° N, 139.74° E, Asia/Tokyo".
QString SiteText(const Settings& settings, const std::optional<Zone>& siteZone) {
    const auto site = SiteOf(settings);
    if (!site) return QObject::tr("No observing site: choose one in Site & Zone to see altitudes and the night.");
    const auto hemisphere = [](double value, char positive, char negative) {
        return QString::fromUtf8("%1\u00B0 %2").arg(std::fabs(value), 0, 'f', 2).arg(QChar(value < 0 ? negative : positive));
    };
    QString text = hemisphere(site->latitude, 'N', 'S') + ", " + hemisphere(site->eastLongitude, 'E', 'W') + ", ";
    if (settings.siteZone.empty()) text += QObject::tr("no zone of its own");
    else if (!siteZone)
        text += QObject::tr("%1, which cannot be read: the night runs from local mean noon")
                    .arg(FromProgramText(settings.siteZone.view()));
    else text += QString::fromStdString(siteZone->name());
    return settings.siteName.empty() ? text : FromProgramText(settings.siteName.view()) + ": " + text;
}

QString Longitude(double value, int decimals = 2) { return Degrees(PrintableAngle(value, decimals), decimals); }

// The time field's reading: to the minute, as observers log it. The field
// then changes once a minute while live.
CivilTime ToFieldReading(CivilTime t) {
    t.second = 0;
    return t;
}

// The readings the precise ephemeris covers, on the local clock.
const CivilTime FirstMoment = MakeCivilTime(1900, 1, 1, 0, 0, 0);
const CivilTime LastMoment = MakeCivilTime(2100, 12, 31, 23, 59, 59);

constexpr int ShowColumn = 5;  // after local time, UT, the two altitudes and "observable"

enum Number {
    Cm, De, Ds, SubSolar, Ls, Diameter, Phase, Distance, LightTime, Pole,
    Defect, RightAscension, Declination, Elongation, Magnitude, SolarTime,
    Altitude, SunAltitude, Parallactic, Observable, NumberCount
};
constexpr const char* NumberNames[NumberCount] = {
    "C.M.", "De (sub-Earth latitude)", "Ds (sub-solar latitude)", "Sub-solar longitude",
    "Mars year, Ls", "Apparent diameter", "Phase, illuminated", "Distance", "Light time", "P (north pole)",
    "Q (greatest defect)", "Right ascension", "Declination", "Elongation", "Magnitude",
    "Local true solar time", "Altitude (refracted)", "Sun's altitude", "Parallactic angle", "Observable now"};
// The rows that need a site.
constexpr int FirstSiteNumber = Altitude;

}  // namespace

MarsNowWindow::MarsNowWindow(QWidget* parent) : QWidget(parent) {
    setWindowFlag(Qt::Window);
    setObjectName("MarsNowWindow");
    setWindowTitle(tr("Mars Now - Kestrane"));

    disc_ = new MarsDiscView;
    orientation_ = new QComboBox;
    orientation_->addItems({tr("South up"), tr("North up")});
    orientation_->setToolTip(tr("South up as in the eyepiece, which turns the sky over"));
    mirrored_ = new QCheckBox(tr("Mirrored (star diagonal)"));
    nightVision_ = new QCheckBox(tr("Night &vision"));
    nightVision_->setToolTip(tr("Red on black here and in the restored window, to keep your eyes dark-adapted"));
    auto* turns = new QHBoxLayout;
    turns->addWidget(orientation_);
    turns->addWidget(mirrored_);
    turns->addWidget(nightVision_);
    auto* left = new QVBoxLayout;
    left->addWidget(disc_, 1);
    left->addLayout(turns);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(createNumbers());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createTimeControl());
    layout->addLayout(top, 3);
    tabs_ = new QTabWidget;
    tabs_->addTab(createPlanner(), tr("T&ransits"));
    tabs_->addTab(createNight(), tr("N&ight"));
    layout->addWidget(tabs_, 2);

    fillChoices();
    createKeys();
    connect(orientation_, &QComboBox::currentIndexChanged, this, &MarsNowWindow::choicesEdited);
    connect(mirrored_, &QCheckBox::toggled, this, &MarsNowWindow::choicesEdited);
    connect(nightVision_, &QCheckBox::toggled, this, &MarsNowWindow::choicesEdited);
    // The list, not the time field, takes the keys first: a time field with
    // the focus would blink and take stray keys while the clock runs on.
    list_->setFocus();
    resize(760, 760);
}

MarsNowWindow::~MarsNowWindow() {
    // QWidget's destructor hides the window, and the field with the focus
    // then reports what was typed to a window that is no longer there.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

QWidget* MarsNowWindow::createTimeControl() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    when_ = new TimeField;
    when_->setObjectName("When");
    when_->setToolTip(tr("The moment shown, on the local clock; type another date and time and press Enter to see Mars then"));
    whenUt_ = new ValueLabel;
    whenUt_->setObjectName("WhenUt");
    row->addWidget(new QLabel(tr("&Time")));
    static_cast<QLabel*>(row->itemAt(0)->widget())->setBuddy(when_);
    row->addWidget(when_);
    row->addWidget(whenUt_);
    row->addStretch(1);
    const struct {
        const char* text;
        const char* tip;
        std::function<void()> step;
    } steps[] = {
        {"−1 d", "The same time a day earlier", [this] { stepLocalDays(-1); }},
        {"−1 h", "An hour earlier", [this] { stepHours(-1); }},
        {"+1 h", "An hour later", [this] { stepHours(1); }},
        {"+1 d", "The same time a day later", [this] { stepLocalDays(1); }},
    };
    for (const auto& s : steps) {
        auto* button = new QToolButton;
        button->setText(tr(s.text));
        button->setToolTip(tr(s.tip));
        connect(button, &QToolButton::clicked, this, s.step);
        row->addWidget(button);
    }
    nowButton_ = new QPushButton(tr("N&ow"));
    nowButton_->setToolTip(tr("Back to the clock: follow it live"));
    nowButton_->setEnabled(false);
    connect(nowButton_, &QPushButton::clicked, this, &MarsNowWindow::followClock);
    row->addWidget(nowButton_);
    whenProblem_ = new QLabel;
    whenProblem_->setObjectName("WhenProblem");
    whenProblem_->setWordWrap(true);
    whenProblem_->hide();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(whenProblem_);
    zoneLine_ = new QLabel;
    zoneLine_->setObjectName("ZoneDisagreement");
    zoneLine_->setWordWrap(true);
    zoneLine_->hide();
    layout->addWidget(zoneLine_);
    connect(when_, &TimeField::readingEntered, this, &MarsNowWindow::timeEdited);
    connect(when_, &TimeField::readingRefused, this, &MarsNowWindow::showProblem);
    connect(when_, &TimeField::editDropped, whenProblem_, &QLabel::hide);
    return column;
}

void MarsNowWindow::createKeys() {
    // Ctrl+W by name as well: the platform's Close key may be Ctrl+F4 alone.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &MarsNowWindow::helpRequested);
}

// Local time is the site's when it has a zone of its own, the clock's otherwise.
Zone MarsNowWindow::zone() const {
    const Zone clock = ZoneOf(settings_, computerZoneUsable_);
    const auto site = SiteOf(settings_);
    return site ? ZonesOfSite(*site, siteZone_, clock).shown : clock;
}

SiteZones MarsNowWindow::siteZones(const ObservingSite& site) const {
    return ZonesOfSite(site, siteZone_, ZoneOf(settings_, computerZoneUsable_));
}

void MarsNowWindow::showMomentOrWhy(const Result<Instant>& instant) {
    if (!instant) {
        // The zone's reason is a clause ("a time that does not exist in ..."): here it stands alone.
        QString why = QString::fromStdString(instant.reason());
        if (!why.isEmpty()) why[0] = why[0].toUpper();
        return showProblem(why.endsWith('.') ? why : why + '.');
    }
    const CivilTime local = zone().LocalOf(*instant).clock;
    if (WallClockSeconds(local) < WallClockSeconds(FirstMoment) || WallClockSeconds(local) > WallClockSeconds(LastMoment))
        return showProblem(tr("%1 is outside 1900 to 2100, the years the precise ephemeris covers.").arg(Reading(local)));
    showMoment(*instant);
}

void MarsNowWindow::showProblem(const QString& why) {
    whenProblem_->setText(why);
    whenProblem_->show();
    // The moment still shown; a refused edit stays over it, to be corrected.
    showTimeControl();
}

void MarsNowWindow::stepHours(int hours) {
    if (reading_) showMomentOrWhy(StepHours(reading_->instant, hours));
}

void MarsNowWindow::stepLocalDays(int days) {
    if (reading_) showMomentOrWhy(StepLocalDays(reading_->instant, days, zone()));
}

void MarsNowWindow::timeEdited(const CivilTime& typed) { showMomentOrWhy(zone().InstantOf(typed)); }

void MarsNowWindow::showMoment(const Instant& instant) {
    const bool wasFollowing = followsClock();
    moment_ = instant;
    nowButton_->setEnabled(true);
    whenProblem_->hide();
    replanAfter_ = 0;  // the plan starts at the moment shown
    showReading(ReadingAt(settings_, instant, zone()));
    when_->endEdit();  // after the reading: the field is set once
    if (wasFollowing) emit followingClockChanged(false);
}

void MarsNowWindow::followClock() {
    if (followsClock()) return;
    moment_.reset();
    when_->endEdit();
    nowButton_->setEnabled(false);
    whenProblem_->hide();
    replanAfter_ = 0;
    // The next second's reading brings the clock back.
    emit followingClockChanged(true);
}

void MarsNowWindow::showTimeControl() {
    if (!reading_) return;
    when_->setReading(ToFieldReading(reading_->time));
    whenUt_->showValue(tr("%1 UT").arg(Reading(UtcToSecond(reading_->instant))));
}

void MarsNowWindow::closeEvent(QCloseEvent* event) {
    // A value typed and not yet left still counts.
    choicesEdited();
    QWidget::closeEvent(event);
}

QWidget* MarsNowWindow::createNumbers() {
    // The rows scroll rather than squeeze when the window is small; Copy stays in view.
    auto* rows = new QWidget;
    auto* form = new QFormLayout(rows);
    numbersForm_ = form;
    static_assert(sizeof numbers_ / sizeof *numbers_ == NumberCount);
    for (int i = 0; i < NumberCount; ++i) {
        numbers_[i] = new ValueLabel;
        form->addRow(tr(NumberNames[i]) + ":", numbers_[i]);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    numbersScroll_ = scroll;
    auto* copy = new QPushButton(tr("&Copy"));
    copy->setToolTip(tr("All the numbers on one line, as for an observing report"));
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(reportLine_); });
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll, 1);
    column->addWidget(copy);
    return box;
}

QWidget* MarsNowWindow::createPlanner() {
    auto* box = new QWidget;
    target_ = new QComboBox;
    target_->addItem(tr("Longitude"));
    for (const MarsFeature& f : ClassicalFeatures())
        target_->addItem(QString::fromUtf8(f.name.data(), static_cast<qsizetype>(f.name.size())), f.westLongitude);
    target_->setCurrentIndex(target_->findText("Syrtis Major"));
    longitude_ = new QDoubleSpinBox;
    longitude_->setRange(0, 360);
    longitude_->setDecimals(1);
    longitude_->setSuffix(tr("\u00B0 W"));
    longitude_->setValue(290);
    within_ = new QSpinBox;
    within_->setRange(1, 90);
    within_->setValue(30);
    within_->setPrefix(tr("within \u00B1"));
    within_->setSuffix(tr("\u00B0"));
    within_->setToolTip(tr("How far from the central meridian the target still counts as well placed"));
    days_ = new QSpinBox;
    days_->setRange(1, 366);
    days_->setValue(7);
    days_->setSuffix(tr(" days"));

    // The site is a setting of its own, with its zone: shown here, chosen in Site & Zone.
    siteLine_ = new QLabel;
    siteLine_->setObjectName("Site");
    siteLine_->setWordWrap(true);
    siteLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* chooseSite = new QPushButton(tr("Site && &Zone..."));
    chooseSite->setToolTip(tr("The observing site, its zone and the Sun's limit, in the settings"));
    connect(chooseSite, &QPushButton::clicked, this, &MarsNowWindow::siteRequested);
    minimumAltitude_ = new QSpinBox;
    minimumAltitude_->setRange(0, 90);
    minimumAltitude_->setSuffix(tr("\u00B0"));
    observableOnly_ = new QCheckBox(tr("Only observable (the target well placed while Mars is high enough and the Sun below -6\u00B0)"));
    siteProblem_ = new QLabel;
    siteProblem_->setWordWrap(true);
    siteProblem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    siteProblem_->hide();
    auto* siteRow = new QHBoxLayout;
    siteRow->addWidget(siteLine_, 1);
    siteRow->addWidget(chooseSite);
    siteRow->addWidget(new QLabel(tr("Mars above")));
    siteRow->addWidget(minimumAltitude_);

    list_ = new QTreeWidget;
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({tr("Local time"), tr("UT"), tr("Mars altitude"), tr("Sun altitude"), tr("Well placed"), {}});
    list_->headerItem()->setToolTip(4, tr("When the target is within reach of the C.M. while Mars is observable (local time)"));
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->setToolTip(tr("Enter or a double click shows a transit on the disc"));
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int row = list_->indexOfTopLevelItem(item);
        if (row >= 0 && row < static_cast<int>(listed_.size())) showMoment(listed_[row]);
    });

    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(new QLabel(tr("Target")));
    targetRow->addWidget(target_, 1);
    targetRow->addWidget(longitude_);
    targetRow->addWidget(within_);
    targetRow->addWidget(new QLabel(tr("for the next")));
    targetRow->addWidget(days_);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(targetRow);
    layout->addLayout(siteRow);
    layout->addWidget(siteProblem_);
    layout->addWidget(observableOnly_);
    layout->addWidget(list_, 1);
    savePlan_ = new QPushButton(tr("Save &Plan..."));
    savePlan_->setToolTip(tr("The list as CSV, or its windows as iCalendar events"));
    connect(savePlan_, &QPushButton::clicked, this, &MarsNowWindow::savePlan);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(savePlan_);
    layout->addLayout(saveRow);

    connect(target_, &QComboBox::currentIndexChanged, this, &MarsNowWindow::targetChosen);
    connect(longitude_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        const int index = target_->currentIndex();
        if (index > 0 && std::fabs(target_->itemData(index).toDouble() - value) > 1e-9) {
            const QSignalBlocker block(target_);
            target_->setCurrentIndex(0);
        }
        replan();
    });
    connect(days_, &QSpinBox::valueChanged, this, &MarsNowWindow::replan);
    connect(within_, &QSpinBox::valueChanged, this, &MarsNowWindow::replan);
    // Kept in the settings once the value is left, not at every keystroke.
    connect(longitude_, &QDoubleSpinBox::editingFinished, this, &MarsNowWindow::choicesEdited);
    connect(days_, &QSpinBox::editingFinished, this, &MarsNowWindow::choicesEdited);
    connect(observableOnly_, &QCheckBox::toggled, this, &MarsNowWindow::choicesEdited);
    connect(minimumAltitude_, &QSpinBox::editingFinished, this, &MarsNowWindow::choicesEdited);
    return box;
}

void MarsNowWindow::fillChoices() {
    filling_ = true;
    orientation_->setCurrentIndex(settings_.marsNowNorthUp ? 1 : 0);
    mirrored_->setChecked(settings_.marsNowMirrored != 0);
    nightVision_->setChecked(settings_.nightVision != 0);
    showNightVision();
    const auto site = SiteOf(settings_);
    siteLine_->setText(SiteText(settings_, siteZone_));
    observableOnly_->setText(tr("Only observable (the target well placed while Mars is high enough and the Sun below %1)")
                                 .arg(SunLimitText(SunLimitOf(settings_))));
    minimumAltitude_->setValue(static_cast<int>(MinimumAltitudeOf(settings_)));
    observableOnly_->setEnabled(site.has_value());
    observableOnly_->setChecked(settings_.marsNowObservableOnly != 0);
    const double target = TargetLongitudeOf(settings_);
    longitude_->setValue(target);
    // Several markings share a longitude (Syrtis Major and Hellas): keep the
    // one chosen, else take the first.
    const auto at = [&](int i) { return i > 0 && std::fabs(target_->itemData(i).toDouble() - target) < 0.05; };
    int feature = at(target_->currentIndex()) ? target_->currentIndex() : 0;
    for (int i = 1; i < target_->count() && feature == 0; ++i)
        if (at(i)) feature = i;
    target_->setCurrentIndex(feature);
    days_->setValue(PlanDaysOf(settings_));
    filling_ = false;
}

void MarsNowWindow::choicesEdited() {
    if (filling_) return;
    ObserverChoices choices;
    choices.northUp = orientation_->currentIndex() == 1;
    choices.mirrored = mirrored_->isChecked();
    choices.nightVision = nightVision_->isChecked();
    choices.siteKnown = settings_.siteKnown;
    choices.siteLatitude = settings_.siteLatitude;
    choices.siteLongitude = settings_.siteLongitude;
    choices.siteMinimumAltitude = static_cast<std::int16_t>(minimumAltitude_->value());
    choices.target = static_cast<std::int16_t>(std::lround(longitude_->value() * 10));
    choices.days = static_cast<std::int16_t>(days_->value());
    choices.observableOnly = observableOnly_->isChecked();
    observableOnly_->setEnabled(choices.siteKnown != 0);
    if (choices == ObserverChoicesOf(settings_)) return;
    settings_ = WithObserverChoices(settings_, choices);
    siteProblem_->hide();
    showNightVision();
    // The disc's turn and the site's numbers depend on these.
    if (reading_) {
        now_ = ReadMarsNow(*reading_, SiteOf(settings_));
        reportLine_ = QString::fromStdString(ObservationLine(now_));
        disc_->show(now_.observation, {settings_.marsNowNorthUp != 0, settings_.marsNowMirrored != 0});
        showNumbers();
    }
    replan();
    emit observerChoicesEdited(choices);
}

void MarsNowWindow::showNightVision() {
    const bool on = settings_.nightVision != 0;
    ShowInNightVision(*this, on);
    disc_->setNightVision(on);
}

void MarsNowWindow::showPublication(const Publication& publication) {
    computerZoneUsable_ = publication.computerZoneUsable;
    zoneLine_->setVisible(publication.zoneDisagreement.has_value());
    if (publication.zoneDisagreement) zoneLine_->setText(QString::fromStdString(*publication.zoneDisagreement));
    clockInstant_ = publication.reading.instant;
    const bool settingsChanged = !(publication.settings == settings_);
    takeSettings(publication.settings, publication.siteProblem);
    if (followsClock()) showReading(publication.reading);
    // The chosen moment read anew: the zone or the ephemeris may have changed.
    else if (settingsChanged) showReading(ReadingAt(settings_, *moment_, zone()));
}

void MarsNowWindow::showLiveReading(const MeridianReading& reading) {
    clockInstant_ = reading.instant;
    if (followsClock()) showReading(reading);
}

void MarsNowWindow::takeSettings(const Settings& settings, const std::optional<std::string>& siteProblem) {
    siteProblem_->setVisible(siteProblem.has_value());
    if (siteProblem) siteProblem_->setText(QString::fromStdString(*siteProblem));
    if (settings == settings_ && reading_) return;
    settings_ = settings;
    // Read once per change of the settings: a named zone opens its file.
    siteZone_ = SiteZoneOf(settings_);
    fillChoices();
    if (reading_) replan();
}

void MarsNowWindow::targetChosen(int index) {
    if (index > 0) longitude_->setValue(target_->itemData(index).toDouble());
    choicesEdited();
}

void MarsNowWindow::showReading(const MeridianReading& clockReading) {
    const bool first = !reading_;
    reading_ = clockReading;
    // The clock's reading is on the clock's zone; a site with its own shows its local time.
    if (siteZone_ && SiteOf(settings_)) {
        const LocalReading local = siteZone_->LocalOf(clockReading.instant);
        reading_->time = local.clock;
        reading_->utOffsetHours = local.utOffsetHours;
    }
    const MeridianReading& reading = *reading_;
    now_ = ReadMarsNow(reading, SiteOf(settings_));
    disc_->show(now_.observation, {settings_.marsNowNorthUp != 0, settings_.marsNowMirrored != 0});
    reportLine_ = QString::fromStdString(ObservationLine(now_));
    showTimeControl();

    showNumbers();
    if (first || WallClockSeconds(reading.time) >= replanAfter_) replan();
    else refreshNight(false);
}

void MarsNowWindow::showNumbers() {
    // The texts set the panel's width; the rows scroll only up and down.
    bool grew = false;
    const auto show = [this, &grew](Number row, const QString& text) { grew |= numbers_[row]->showValue(text); };
    const auto fitWidth = qScopeGuard([this, &grew] {
        if (grew) numbersScroll_->setMinimumWidth(numbersForm_->parentWidget()->sizeHint().width() +
                                                  numbersScroll_->verticalScrollBar()->sizeHint().width());
    });
    if (const auto& o = now_.observation) {
        show(Cm, Longitude(o->centralMeridian));
        show(De, Degrees(o->subEarthLatitude, 2, true));
        show(Ds, Degrees(o->subSolarLatitude, 2, true));
        show(SubSolar, Longitude(o->subSolarLongitude));
        const QString year = now_.numbers ? tr("MY %1, ").arg(now_.numbers->marsYear) : QString();
        show(Ls, year + Longitude(o->solarLongitude) + "  " + tr(std::string(MarsSeason(o->solarLongitude, 2)).c_str()));
        show(Diameter, QString::number(o->apparentDiameter, 'f', 2) + "\"");
        show(Phase, Degrees(o->phaseAngle, 2) + ",  " + QString::number(o->illuminatedFraction * 100, 'f', 1) + " %");
        show(Distance, QString::number(o->distance, 'f', 4) + " au");
        show(LightTime, QString::number(o->lightTimeMinutes, 'f', 2) + " min");
        show(Pole, Longitude(o->northPolePositionAngle));
    } else {
        for (int i = Cm; i < NumberCount; ++i) show(Number(i), QString::fromUtf8("\u2014"));
    }
    if (const auto& n = now_.numbers) {
        const auto text = [](const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); };
        show(Defect, Longitude(n->sky.defectPositionAngle));
        show(RightAscension, text(RightAscensionText(n->sky.marsRightAscension)));
        show(Declination, text(DeclinationText(n->sky.marsDeclination)));
        show(Elongation, Degrees(n->sky.elongation, 2) + "  " +
                             (n->sky.side == ElongationSide::Evening ? tr("evening") : tr("morning")));
        show(Magnitude, QString::number(n->magnitude, 'f', 2));
        show(SolarTime, text(ClockText(n->localTrueSolarTime)) + tr("  at the C.M."));
    }
    const auto& from = now_.fromSite;
    for (int i = FirstSiteNumber; i < NumberCount; ++i) numbersForm_->setRowVisible(numbers_[i], from.has_value());
    if (from) {
        show(Altitude, Degrees(from->sky.mars, 2) + tr("  (true %1)").arg(Degrees(from->sky.marsGeometric, 2)));
        show(SunAltitude, Degrees(from->sky.sun, 2));
        show(Parallactic, Degrees(from->parallacticAngle, 2));
        const double minimum = MinimumAltitudeOf(settings_);
        QStringList against;
        if (from->sky.mars < minimum) against << tr("Mars below %1").arg(Degrees(minimum, 0));
        const double sunLimit = SunLimitOf(settings_);
        if (from->sky.sun >= sunLimit) against << tr("the Sun above %1").arg(SunLimitText(sunLimit));
        show(Observable, ObservableFromSite(*from, minimum, sunLimit) ? tr("yes") : tr("no: ") + against.join(", "));
    }
}

void MarsNowWindow::replan() {
    if (!reading_) return;
    TransitPlanRequest request;
    request.from = reading_->time;
    request.westLongitude = longitude_->value();
    request.withinDegrees = within_->value();
    request.days = days_->value();
    request.site = SiteOf(settings_);
    request.minimumAltitude = MinimumAltitudeOf(settings_);
    request.sunLimit = SunLimitOf(settings_);
    const Result<TransitPlan> plan = PlanTransits(request, zone());
    const bool onlyObservable = request.site && observableOnly_->isChecked();

    list_->clear();
    listed_.clear();
    plan_.reset();
    planRequest_ = request;
    savePlan_->setEnabled(plan.ok());
    replanAfter_ = WallClockSeconds(reading_->time) + 86400;
    if (!plan) {
        const std::string why = plan.reason();
        list_->addTopLevelItem(new QTreeWidgetItem({QString::fromUtf8(why.data(), static_cast<int>(why.size()))}));
        refreshNight(true);
        return;
    }
    if (!plan->transits.empty()) replanAfter_ = WallClockSeconds(LocalReadingOf(*plan, plan->transits.front().instant)) + 1;
    for (const PlannedTransit& t : plan->transits) {
        if (onlyObservable && !HasObservableWindow(t)) continue;
        QStringList columns = {Reading(LocalReadingOf(*plan, t.instant)), Reading(UtcToSecond(t.instant))};
        if (t.sky) {
            QStringList windows;
            for (const FeatureWindow& w : t.windows) {
                windows << tr("%1\u2013%2, best %3")
                               .arg(Reading(LocalReadingOf(*plan, w.from)).mid(11, 5),
                                    Reading(LocalReadingOf(*plan, w.to)).mid(11, 5),
                                    Reading(LocalReadingOf(*plan, w.best)).mid(11, 5));
            }
            columns << Degrees(t.sky->mars, 1) << Degrees(t.sky->sun, 1)
                    << (windows.isEmpty() ? QString::fromUtf8("\u2014") : windows.join("; "));
        }
        auto* item = new QTreeWidgetItem(columns);
        list_->addTopLevelItem(item);
        auto* show = new QToolButton;
        show->setText(tr("Show"));
        show->setToolTip(tr("Show the disc and the numbers at this transit"));
        show->setAutoRaise(true);
        const Instant instant = t.instant;
        connect(show, &QToolButton::clicked, this, [this, instant] { showMoment(instant); });
        list_->setItemWidget(item, ShowColumn, show);
        listed_.push_back(t.instant);
    }
    plan_ = *plan;
    list_->setColumnHidden(2, !request.site);
    list_->setColumnHidden(3, !request.site);
    list_->setColumnHidden(4, !request.site);
    refreshNight(true);
}

QWidget* MarsNowWindow::createNight() {
    auto* box = new QWidget;
    nightSummary_ = new QLabel;
    nightSummary_->setWordWrap(true);
    nightSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chart_ = new NightChart;
    chart_->setToolTip(tr("Click to see Mars at that moment"));
    strip_ = new StripMap;
    strip_->setToolTip(tr("The longitudes that face the Earth while Mars is observable"));
    saveChart_ = new QPushButton(tr("Save C&hart..."));
    saveChart_->setToolTip(tr("The chart and the map as an SVG or PNG picture"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveChart_);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(nightSummary_);
    layout->addWidget(chart_, 1);
    layout->addWidget(strip_);
    layout->addLayout(buttons);
    connect(chart_, &NightChart::momentPicked, this, [this](const Instant& picked) {
        UtcReading minute = UtcToSecond(picked);
        minute.second = 0;
        if (const Result<Instant> instant = InstantFromUtc(minute)) showMoment(*instant);
    });
    connect(saveChart_, &QPushButton::clicked, this, &MarsNowWindow::saveChart);
    return box;
}

QString MarsNowWindow::targetName() const {
    if (target_->currentIndex() > 0) return target_->currentText();
    return Longitude(longitude_->value(), 1) + tr(" W");
}

namespace {

QString LocalClock(const Zone& zone, const NightEvent& event, NightEventKind kind) {
    if (!event.at) return QString::fromUtf8(std::string(AbsenceWords(kind, event.absence)).c_str());
    const CivilTime t = zone.LocalOf(*event.at).clock;
    return QString::asprintf("%02d:%02d", t.hour, t.minute);
}

// Written in one step, never through a link another user planted.
std::optional<QString> Saved(const QString& path, const std::string& bytes) {
    const Result<bool> saved = SaveExportFile(path.toStdString(), bytes);
    if (!saved) return QString::fromStdString(saved.reason());
    return std::nullopt;
}

QString LocalClock(const Zone& zone, const Instant& at) {
    const CivilTime t = zone.LocalOf(at).clock;
    return QString::asprintf("%02d:%02d", t.hour, t.minute);
}

}  // namespace

void MarsNowWindow::refreshNight(bool inputsChanged) {
    if (!reading_) return;
    const Instant& shown = reading_->instant;
    if (!inputsChanged && nightFrom_ && SecondsBetween(nightFrom_->tt, shown.tt) >= 0 && SecondsBetween(shown.tt, nightUntil_->tt) > 0) {
        chart_->setMoment(shown);
        return;
    }
    nightFrom_.reset();
    nightUntil_.reset();
    const auto site = SiteOf(settings_);
    const auto nothing = [this](const QString& why) {
        chart_->showWhy(why);
        strip_->showBands({});
        nightSummary_->clear();
        saveChart_->setEnabled(false);
    };
    if (!site) return nothing(tr("Choose an observing site in Site & Zone to see the night there."));
    const SiteZones zones = siteZones(*site);
    const Zone& zone = zones.shown;
    const Result<LocalDate> date = CurrentNightDate(shown, *site, zones.noon);
    if (!date) return nothing(QString::fromStdString(date.reason()));
    NightRequest request;
    request.date = *date;
    request.site = *site;
    request.minimumAltitude = MinimumAltitudeOf(settings_);
    request.sunLimit = SunLimitOf(settings_);
    request.target = FeatureTarget{longitude_->value(), double(within_->value())};
    const Result<NightView> view = ViewNight(request, zones);
    if (!view) return nothing(QString::fromStdString(view.reason()));

    chart_->showNight(*view, zone, targetName());
    chart_->setMoment(shown);
    strip_->showBands(view->observedBands);
    saveChart_->setEnabled(true);
    const Night& n = view->night;
    // A morning already shows the coming night, and goes on showing it until
    // that night's sunrise: from now, not only from its noon.
    nightFrom_ = SecondsBetween(shown.tt, n.begin.tt) > 0 ? shown : n.begin;
    nightUntil_ = n.sun.rise.at ? *n.sun.rise.at : n.end;
    if (SecondsBetween(shown.tt, nightUntil_->tt) <= 0) nightUntil_ = n.end;

    using K = NightEventKind;
    QStringList lines;
    lines << tr("Sun: sets %1, civil dusk %2, nautical %3, astronomical %4; dawn %5, %6, %7, rises %8")
                 .arg(LocalClock(zone, n.sun.set, K::SunSet), LocalClock(zone, n.sun.civilDusk, K::CivilDusk),
                      LocalClock(zone, n.sun.nauticalDusk, K::NauticalDusk),
                      LocalClock(zone, n.sun.astronomicalDusk, K::AstronomicalDusk),
                      LocalClock(zone, n.sun.astronomicalDawn, K::AstronomicalDawn),
                      LocalClock(zone, n.sun.nauticalDawn, K::NauticalDawn),
                      LocalClock(zone, n.sun.civilDawn, K::CivilDawn), LocalClock(zone, n.sun.rise, K::SunRise));
    QString mars = tr("Mars: rises %1, transits %2").arg(LocalClock(zone, n.mars.rise, K::MarsRise),
                                                         LocalClock(zone, n.mars.transit, K::MarsTransit));
    if (n.mars.transitAltitude) mars += tr(" at %1").arg(Degrees(*n.mars.transitAltitude, 1));
    mars += tr(", sets %1").arg(LocalClock(zone, n.mars.set, K::MarsSet));
    lines << mars;
    QStringList spans;
    for (const ObservableSpan& span : n.observable)
        spans << tr("%1\u2013%2 (C.M. %3\u2013%4)")
                     .arg(LocalClock(zone, span.from), LocalClock(zone, span.to),
                          Longitude(span.centralMeridianFrom, 0), Longitude(span.centralMeridianTo, 0));
    lines << (spans.isEmpty() ? tr("Mars is not observable this night (above %1 with the Sun below %2).")
                                    .arg(Degrees(request.minimumAltitude, 0), SunLimitText(request.sunLimit))
                              : tr("Observable: %1").arg(spans.join(", ")));
    QStringList windows;
    for (const FeatureWindow& w : n.windows) {
        QString text = tr("%1\u2013%2, best %3").arg(LocalClock(zone, w.from), LocalClock(zone, w.to), LocalClock(zone, w.best));
        if (w.bestAltitude) text += tr(" (Mars %1)").arg(Degrees(*w.bestAltitude, 0));
        windows << text;
    }
    lines << (windows.isEmpty() ? tr("%1 is not well placed while Mars is observable.").arg(targetName())
                                : tr("%1 well placed: %2").arg(targetName(), windows.join(", ")));
    nightSummary_->setText(lines.join('\n'));
}

void MarsNowWindow::saveChart() {
    if (!chart_->hasNight()) return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Chart"), tr("mars-night.svg"),
                                                      tr("SVG picture (*.svg);;PNG picture (*.png)"));
    if (path.isEmpty()) return;
    if (const auto why = saveChartTo(path))
        QMessageBox::warning(this, tr("Save Chart"), tr("The chart could not be saved: %1").arg(*why));
}

std::optional<QString> MarsNowWindow::saveChartTo(const QString& path) const {
    if (!chart_->hasNight()) return tr("there is no night to draw without a site");
    // The chart above the strip map, at a size that prints well.
    const QSize size(1000, 560);
    const QRectF chartArea(0, 0, size.width(), 420), mapArea(0, 420, size.width(), 140);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (path.endsWith(".png", Qt::CaseInsensitive)) {
        QImage picture(size * 2, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(2);
        QPainter painter(&picture);
        chart_->paintChart(painter, chartArea);
        strip_->paintMap(painter, mapArea);
        painter.end();
        picture.save(&bytes, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&bytes);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(tr("Mars through the night"));
        svg.setDescription(nightSummary_->text());
        QPainter painter(&svg);
        chart_->paintChart(painter, chartArea);
        strip_->paintMap(painter, mapArea);
    }
    return Saved(path, bytes.data().toStdString());
}

void MarsNowWindow::savePlan() {
    if (!plan_) return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Plan"), tr("mars-plan.csv"),
                                                      tr("CSV table (*.csv);;iCalendar events (*.ics)"));
    if (path.isEmpty()) return;
    if (const auto why = savePlanTo(path))
        QMessageBox::warning(this, tr("Save Plan"), tr("The plan could not be saved: %1").arg(*why));
}

std::optional<QString> MarsNowWindow::savePlanTo(const QString& path) const {
    if (!plan_ || !clockInstant_) return tr("there is no plan to save");
    PlanExportContext context;
    context.request = planRequest_;
    if (target_->currentIndex() > 0) context.targetName = target_->currentText().toStdString();
    context.onlyObservable = planRequest_.site && observableOnly_->isChecked();
    if (!path.endsWith(".ics", Qt::CaseInsensitive)) return Saved(path, PlanCsv(*plan_, context));
    const Result<std::string> calendar = PlanICalendar(*plan_, context, *clockInstant_);
    if (!calendar) return QString::fromStdString(calendar.reason());
    return Saved(path, *calendar);
}

}  // namespace kestrane
