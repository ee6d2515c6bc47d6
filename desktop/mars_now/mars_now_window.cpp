#include "mars_now_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "angle_texts.h"
#include "apparition_job.h"
#include "apparition_panel.h"
#include "apparition_view.h"
#include "mars_disc_view.h"
#include "night_panel.h"
#include "night_vision.h"
#include "numbers_panel.h"
#include "night_summary.h"
#include "plan_export.h"
#include "planner_panel.h"
#include "program_text.h"
#include "save_plan.h"
#include "time_control.h"

namespace kestrane {
namespace {

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

MarsNowWindow::MarsNowWindow(QWidget* parent) : QWidget(parent) {
    setWindowFlag(Qt::Window);
    setObjectName("MarsNowWindow");
    setWindowTitle(tr("Mars Now - Kestrane"));

    createTimeControl();
    numbers_ = new NumbersPanel;
    createPlanner();
    createNight();
    createApparition();
    tabs_ = new QTabWidget;
    tabs_->addTab(planner_, tr("T&ransits"));
    tabs_->addTab(night_, tr("N&ight"));
    tabs_->addTab(apparition_, tr("&Apparition"));
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (tabs_->currentWidget() == apparition_ && apparitionStale_) showApparition();
    });

    // The disc and its numbers beside the tabs, not above them: the disc
    // keeps its size on every tab, and the chart has the window's height.
    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(createDisc(), 3);
    column->addWidget(numbers_, 2);
    auto* split = new QHBoxLayout;
    split->addWidget(left, 2);
    split->addWidget(tabs_, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(time_);
    layout->addLayout(split, 1);
    createKeys();
    // The list, not the time field, takes the keys first: a time field with
    // the focus would blink and take stray keys while the clock runs on.
    planner_->table()->setFocus();
    resize(1000, 700);
}

MarsNowWindow::~MarsNowWindow() {
    // QWidget's destructor hides the window, and the field with the focus
    // then reports what was typed to a window that is no longer there.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

QWidget* MarsNowWindow::createDisc() {
    disc_ = new MarsDiscView;
    disc_->setMinimumSize(200, 200);
    orientation_ = new QComboBox;
    orientation_->addItems({tr("South up"), tr("North up")});
    orientation_->setToolTip(tr("South up as in the eyepiece, which turns the sky over"));
    mirrored_ = new QCheckBox(tr("Mirrored (star diagonal)"));
    nightVision_ = new QCheckBox(tr("Night &vision"));
    nightVision_->setToolTip(tr("Red on black here and in the restored window, to keep your eyes dark-adapted"));
    auto* turns = new QHBoxLayout;
    turns->addWidget(orientation_);
    turns->addWidget(mirrored_);
    turns->addStretch(1);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(disc_, 1);
    layout->addLayout(turns);
    logMoment_ = new QToolButton;
    logMoment_->setObjectName("LogMoment");
    logMoment_->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(nightVision_);
    bottom->addStretch(1);
    bottom->addWidget(logMoment_);
    layout->addLayout(bottom);
    connect(orientation_, &QComboBox::currentIndexChanged, this, &MarsNowWindow::discChoicesEdited);
    connect(mirrored_, &QCheckBox::toggled, this, &MarsNowWindow::discChoicesEdited);
    connect(nightVision_, &QCheckBox::toggled, this, &MarsNowWindow::discChoicesEdited);
    return box;
}

void MarsNowWindow::createTimeControl() {
    time_ = new TimeControl;
    connect(time_, &TimeControl::momentChosen, this, &MarsNowWindow::showMoment);
    connect(time_, &TimeControl::followClockRequested, this, &MarsNowWindow::followClock);
}

void MarsNowWindow::createPlanner() {
    planner_ = new PlannerPanel;
    connect(planner_, &PlannerPanel::choicesChanged, this, &MarsNowWindow::plannerChoicesEdited);
    // A transit picked keeps the list as it was.
    connect(planner_, &PlannerPanel::momentPicked, this, [this](const Instant& instant) {
        shown(session_.chooseMoment(instant, MarsNowSession::Plan::Keep));
        time_->endEdit();
    });
    connect(planner_, &PlannerPanel::siteRequested, this, &MarsNowWindow::siteRequested);
    connect(planner_, &PlannerPanel::saveRequested, this, &MarsNowWindow::savePlan);
}

void MarsNowWindow::createNight() {
    night_ = new NightPanel;
    connect(night_, &NightPanel::momentPicked, this, &MarsNowWindow::showMoment);
}

void MarsNowWindow::createApparition() {
    apparition_ = new ApparitionPanel;
    apparitionJob_ = new ApparitionJob(this);
    connect(apparitionJob_, &ApparitionJob::computed, this, &MarsNowWindow::apparitionComputed);
    // A date picked there: its night in the Night tab.
    connect(apparition_, &ApparitionPanel::momentPicked, this, [this](const Instant& instant) {
        showMoment(instant);
        tabs_->setCurrentWidget(night_);
    });
}

void MarsNowWindow::createKeys() {
    // Ctrl+W by name as well: the platform's Close key may be Ctrl+F4 alone.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &MarsNowWindow::helpRequested);
}

void MarsNowWindow::showPublication(const Publication& publication) {
    time_->showZoneDisagreement(publication.zoneDisagreement);
    planner_->showSiteProblem(publication.siteProblem);
    MarsNowSession::Change change;
    // The settings as published, taken whole when they changed elsewhere:
    // choices edited here and not yet kept stay.
    const bool changed = !published_ || !(publication.settings == *published_) ||
                         publication.computerZoneUsable != session_.computerZoneUsable();
    if (changed) {
        published_ = publication.settings;
        change |= session_.takeSettings(publication.settings, publication.computerZoneUsable);
        filling_ = true;
        const Settings& s = session_.settings();
        orientation_->setCurrentIndex(s.marsNowNorthUp ? 1 : 0);
        mirrored_->setChecked(s.marsNowMirrored != 0);
        nightVision_->setChecked(s.nightVision != 0);
        filling_ = false;
        planner_->showChoices(s, session_.siteZone());
        showNightVision();
        change.reading = true;
    }
    change |= session_.takeClockReading(publication.reading);
    shown(change);
}

void MarsNowWindow::showLiveReading(const MeridianReading& reading) { shown(session_.takeClockReading(reading)); }

void MarsNowWindow::showMoment(const Instant& instant) {
    shown(session_.chooseMoment(instant));
    time_->endEdit();  // after the reading: the field is set once
}

void MarsNowWindow::followClock() {
    time_->endEdit();
    shown(session_.followClock());
}

void MarsNowWindow::shown(const MarsNowSession::Change& change) {
    if (change.reading) showReading();
    if (change.plan) showPlan();
    if (change.night) showNight();
    else if (change.reading && session_.reading()) night_->setMoment(session_.reading()->instant);
    if (change.night) markApparitionStale();
    if (change.reading && session_.reading()) {
        // One under way is judged when it comes.
        if (!apparitionJob_->busy() && !apparition_->holds(session_.reading()->instant)) apparitionStale_ = true;
        apparition_->setMoment(session_.reading()->instant);
    }
    if (apparitionStale_ && tabs_ && tabs_->currentWidget() == apparition_) showApparition();
    if (change.following) emit followingClockChanged(session_.followsClock());
}

void MarsNowWindow::showReading() {
    const auto& reading = session_.reading();
    if (!reading) return;
    const Settings& s = session_.settings();
    disc_->show(session_.marsNow().observation, {s.marsNowNorthUp != 0, s.marsNowMirrored != 0});
    time_->showReading(*reading, session_.zone(), session_.followsClock());
    numbers_->showNumbers(session_.marsNow(), MinimumAltitudeOf(s), SunLimitOf(s));
}

void MarsNowWindow::showPlan() {
    planner_->showPlan(session_.plan(), session_.planRequest().site.has_value(), session_.onlyObservable(),
                       Utf8(session_.emptyPlanText()));
}

void MarsNowWindow::showNight() {
    const Settings& s = session_.settings();
    night_->setSouthUp(s.marsNowNorthUp == 0);
    night_->setTarget(planner_->targetName(), TargetLongitudeOf(s));
    const auto site = session_.site();
    if (!site) return night_->showWhy(tr("Choose an observing site in Site & Zone to see the night there."));
    const auto& view = session_.night();
    if (!view || !*view) return night_->showWhy(view ? QString::fromStdString(view->reason()) : QString());
    const Zone zone = SiteZonesOf(session_, *site).shown;
    const NightSummary summary = SummarizeNight((*view)->night, zone, planner_->targetName().toStdString());
    night_->showNight(**view, zone, planner_->targetName(), Utf8(NightSummaryLines(summary)).split('\n'),
                      Utf8(summary.heading));
    if (session_.reading()) night_->setMoment(session_.reading()->instant);
}

void MarsNowWindow::showApparition() {
    const auto& reading = session_.reading();
    if (!reading) return;
    apparitionStale_ = false;
    apparitionAskedFor_ = reading->instant;
    apparitionJob_->request(reading->instant, session_.settings(), session_.computerZoneUsable());
    // Charts already shown stay for the short wait rather than flash blank.
    if (!apparition_->hasApparition()) apparition_->showWhy(tr("Computing the apparition\u2026"));
}

// What changed since it was asked for dropped it: the session is as it was then.
void MarsNowWindow::apparitionComputed(const Result<Apparition>& apparition) {
    const auto& reading = session_.reading();
    if (!reading) return;
    if (!apparition) return apparition_->showWhy(QString::fromStdString(apparition.reason()));
    const Settings& s = session_.settings();
    std::optional<ApparitionSite> site;
    QString place = tr("No observing site");
    if (const auto here = session_.site()) {
        site = ApparitionSite{*here, SiteZonesOf(session_, *here).noon};
        place = tr("Site %1\u00b0, %2\u00b0").arg(here->latitude, 0, 'f', 2).arg(here->eastLongitude, 0, 'f', 2);
    }
    apparition_->setTarget(planner_->targetName(), TargetLongitudeOf(s));
    apparition_->showApparition(*apparition, site, session_.zone(), place);
    apparition_->setMoment(reading->instant);
    // A moment chosen meanwhile may lie in another apparition.
    const auto days = [](const Instant& at) { return at.tt.jd1 + at.tt.jd2; };
    if (!apparition_->holds(reading->instant) && days(reading->instant) != days(*apparitionAskedFor_)) {
        markApparitionStale();
        if (tabs_->currentWidget() == apparition_) showApparition();
    }
}

void MarsNowWindow::markApparitionStale() {
    apparitionStale_ = true;
    apparitionJob_->drop();
}

void MarsNowWindow::discChoicesEdited() {
    if (filling_) return;
    ObserverChoices choices = ObserverChoicesOf(session_.settings());
    choices.northUp = orientation_->currentIndex() == 1;
    choices.mirrored = mirrored_->isChecked();
    choices.nightVision = nightVision_->isChecked();
    shown(session_.takeChoices(choices));
    night_->setSouthUp(choices.northUp == 0);
    showNightVision();
    keepChoices();
}

void MarsNowWindow::plannerChoicesEdited(const PlannerChoices& choices, bool finished) {
    shown(session_.takeChoices(WithPlannerChoices(ObserverChoicesOf(session_.settings()), choices)));
    if (finished) keepChoices();
}

// The choices edited here go to the settings file once left.
void MarsNowWindow::keepChoices() {
    const ObserverChoices choices = ObserverChoicesOf(session_.settings());
    if (published_ && choices == ObserverChoicesOf(*published_)) return;
    if (published_) published_ = WithObserverChoices(*published_, choices);
    emit observerChoicesEdited(choices);
}

void MarsNowWindow::showNightVision() {
    const bool on = session_.settings().nightVision != 0;
    ShowInNightVision(*this, on);
    disc_->setNightVision(on);
}

void MarsNowWindow::closeEvent(QCloseEvent* event) {
    // A value typed and not yet left still counts.
    plannerChoicesEdited(planner_->choices(), true);
    QWidget::closeEvent(event);
}

void MarsNowWindow::setLogAction(QAction* action) {
    logMoment_->setDefaultAction(action);
    logMoment_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    logMoment_->show();
}

std::optional<QString> MarsNowWindow::saveChartTo(const QString& path) const { return night_->saveChartTo(path); }

void MarsNowWindow::savePlan() {
    if (!session_.plan() || !*session_.plan()) return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Plan"), tr("mars-plan.csv"),
                                                      tr("CSV table (*.csv);;iCalendar events (*.ics)"));
    if (path.isEmpty()) return;
    if (const auto why = savePlanTo(path))
        QMessageBox::warning(this, tr("Save Plan"), tr("The plan could not be saved: %1").arg(*why));
}

std::optional<QString> MarsNowWindow::savePlanTo(const QString& path) const {
    const auto& plan = session_.plan();
    if (!plan || !*plan || !session_.clockInstant()) return tr("there is no plan to save");
    PlanExportContext context;
    context.request = session_.planRequest();
    context.targetName = planner_->markingName().value_or("");
    context.onlyObservable = session_.onlyObservable();
    context.siteName = FromProgramText(session_.settings().siteName.view()).toStdString();  // UTF-8
    const bool calendar = path.endsWith(".ics", Qt::CaseInsensitive);
    // Nothing to write is said, and no empty file made.
    if (calendar ? !HasCalendarEvents(**plan) : !HasCsvRecords(**plan, context)) {
        const std::string& why = session_.emptyPlanText();
        return why.empty() ? tr("the plan has no window to save") : Utf8(why);
    }
    std::string bytes;
    if (calendar) {
        const Result<std::string> calendar = PlanICalendar(**plan, context, *session_.clockInstant());
        if (!calendar) return QString::fromStdString(calendar.reason());
        bytes = *calendar;
    } else {
        bytes = PlanCsv(**plan, context);
    }
    // Written in one step, never through a link another user planted.
    const Result<bool> saved = SaveExportFile(path.toStdString(), bytes);
    if (!saved) return QString::fromStdString(saved.reason());
    return std::nullopt;
}

}  // namespace kestrane
