/*
 * Puts the two apparition charts, a heading and a save button in one tab and keeps them in step.
 * showApparition hands the same apparition and zone to the charts and remembers the site, zone,
 * place and day range; the later calls depend on these. A click on either chart comes back through
 * dayPicked, which turns the day into a moment of its night and emits momentPicked. showWhy
 * replaces the charts with a reason and forgets the range.
 */
#include "apparition_panel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "apparition_export.h"
#include "apparition_plot.h"
#include "apparition_view.h"
#include "coverage_chart.h"

namespace kestrane {

ApparitionPanel::ApparitionPanel(QWidget* parent) : QWidget(parent) {
    // The widgets are made without a parent; the layout installed on this panel adopts them, those
    // in the bottom row once that row is added to it.
    plot_ = new ApparitionPlot;
    coverage_ = new CoverageChart;
    heading_ = new QLabel;
    heading_->setWordWrap(true);
    save_ = new QPushButton(tr("Save C&hart..."));
    save_->setToolTip(tr("The plots and the coverage as SVG, or PNG for a name ending in .png"));
    save_->setEnabled(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(heading_, 1);
    bottom->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plot_, 3);
    layout->addWidget(coverage_, 2);
    layout->addLayout(bottom);
    connect(plot_, &ApparitionPlot::momentPicked, this, &ApparitionPanel::dayPicked);
    connect(coverage_, &CoverageChart::momentPicked, this, &ApparitionPanel::dayPicked);
    connect(save_, &QPushButton::clicked, this, &ApparitionPanel::saveChart);
}

void ApparitionPanel::showApparition(const Apparition& apparition, const std::optional<ApparitionSite>& site,
                                     const Zone& zone, const QString& place) {
    site_ = site;
    zone_ = zone;
    place_ = place;
    plot_->showApparition(apparition, zone);
    if (site) coverage_->showApparition(apparition, zone);
    else coverage_->showWhy(tr("Choose an observing site in Site & Zone to see which longitudes it shows."));
    if (!apparition.days.empty()) first_ = apparition.days.front().at, last_ = apparition.days.back().at;
    // The place is filled in last, so a percent sign and digit within it cannot be taken for a
    // marker still to be replaced.
    heading_->setText(tr("Opposition %1, closest %2 (%3 au), largest %4\u2033.  %5")
                          .arg(LocalDayText(apparition.opposition, zone), LocalDayText(apparition.closestApproach, zone))
                          .arg(apparition.closestDistance, 0, 'f', 3)
                          .arg(apparition.largestDiameter, 0, 'f', 1)
                          .arg(place));
    save_->setEnabled(true);
}

void ApparitionPanel::showWhy(const QString& why) {
    plot_->showWhy(why);
    coverage_->showWhy(QString());
    // With the range gone, holds() answers no for every moment.
    first_.reset(), last_.reset();
    heading_->clear();
    save_->setEnabled(false);
}

void ApparitionPanel::setTarget(const QString& name, std::optional<double> longitude) {
    coverage_->setTarget(name, longitude);
}

void ApparitionPanel::setMoment(const Instant& moment) {
    plot_->setMoment(moment);
    coverage_->setMoment(moment);
}

bool ApparitionPanel::hasApparition() const { return plot_->hasApparition(); }

// The last day's instant only begins that day, so one day more is allowed: with the last at
// 2461000.5, 2461001.2 is held and 2461001.6 is not. first_ and last_ are set and reset together,
// so testing the first is enough.
bool ApparitionPanel::holds(const Instant& moment) const {
    auto days = [](const Instant& at) { return at.tt.jd1 + at.tt.jd2; };
    return first_ && days(moment) >= days(*first_) && days(moment) <= days(*last_) + 1;
}

std::optional<QString> ApparitionPanel::saveChartTo(const QString& path) const {
    return SaveApparitionChart(path, *plot_, *coverage_, place_);
}

void ApparitionPanel::dayPicked(const Instant& day) {
    // No zone is kept until an apparition has been shown, and without one a night cannot be
    // placed.
    if (!zone_) return;
    // The day's 0h UT date names the date picked, as it names the day's night.
    const Result<Instant> moment = PickedNightMoment({day.utc.year, day.utc.month, day.utc.day}, site_, *zone_);
    // Where no night moment can be had, the day's own instant is sent, so the click still has an
    // effect.
    emit momentPicked(moment ? *moment : day);
}

void ApparitionPanel::saveChart() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Chart"), tr("mars-apparition.svg"),
                                                      tr("SVG picture (*.svg);;PNG picture (*.png)"));
    // The path is empty when the dialog is cancelled, which is no failure and gets no message.
    if (path.isEmpty()) return;
    if (const auto why = saveChartTo(path)) QMessageBox::warning(this, tr("Save Chart"), *why);
}

}  // namespace kestrane
