/*
 * Stacks the summary, the chart and the strip map, and passes each night on to them. It keeps the
 * summary lines and the place as well, because saving needs them again after the display is set.
 * Whether a night is shown is asked of the chart, which holds that state, and the save button
 * follows it through showNight and showWhy.
 */
#include "night_panel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart_export.h"
#include "night_chart.h"
#include "strip_map.h"

namespace kestrane {

NightPanel::NightPanel(QWidget* parent) : QWidget(parent) {
    summary_ = new QLabel;
    summary_->setObjectName("NightSummary");
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chart_ = new NightChart;
    chart_->setToolTip(tr("Click to see Mars at that moment"));
    strip_ = new StripMap;
    strip_->setToolTip(tr("The longitudes that face the Earth while Mars is observable"));
    save_ = new QPushButton(tr("Save C&hart..."));
    save_->setToolTip(tr("The chart, the map and the summary as an SVG or PNG picture"));
    save_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(chart_, 1);
    layout->addWidget(strip_);
    layout->addLayout(buttons);
    connect(chart_, &NightChart::momentPicked, this, [this](const Instant& picked) {
        // The chart picks to a fraction of a pixel; here the seconds are dropped, so 21:14:37
        // becomes 21:14:00 and never a later minute. If the reading does not convert back to an
        // instant, nothing is emitted.
        UtcReading minute = UtcToSecond(picked);
        minute.second = 0;
        if (const Result<Instant> instant = InstantFromUtc(minute)) emit momentPicked(*instant);
    });
    connect(save_, &QPushButton::clicked, this, &NightPanel::saveChart);
}

void NightPanel::showNight(const NightView& view, const Zone& zone, const QString& targetName,
                           const QStringList& summary, const QString& place) {
    chart_->showNight(view, zone, targetName);
    strip_->showBands(view.observedBands);
    summaryLines_ = summary;
    place_ = place;
    summary_->setText(summary.join('\n'));
    save_->setEnabled(true);
}

void NightPanel::showWhy(const QString& why) {
    chart_->showWhy(why);
    // An empty list of bands takes the previous night off the strip, which would otherwise stay
    // beside the reason.
    strip_->showBands({});
    summaryLines_.clear();
    summary_->clear();
    save_->setEnabled(false);
}

void NightPanel::setMoment(const Instant& moment) { chart_->setMoment(moment); }

bool NightPanel::hasNight() const { return chart_->hasNight(); }

std::optional<QString> NightPanel::saveChartTo(const QString& path) const {
    // Begins in lower case because saveChart sets the reason after a colon in its warning. The
    // check is repeated here since callers can come directly, without the button.
    if (!chart_->hasNight()) return tr("there is no night to draw without a site");
    return SaveNightChart(path, *chart_, *strip_, place_, summaryLines_);
}

void NightPanel::saveChart() {
    if (!chart_->hasNight()) return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Chart"), tr("mars-night.svg"),
                                                      tr("SVG picture (*.svg);;PNG picture (*.png)"));
    // An empty path means the dialog was cancelled, which is no failure and gets no message.
    if (path.isEmpty()) return;
    if (const auto why = saveChartTo(path))
        QMessageBox::warning(this, tr("Save Chart"), tr("The chart could not be saved: %1").arg(*why));
}

void NightPanel::setSouthUp(bool southUp) { strip_->setSouthUp(southUp); }

void NightPanel::setTarget(const QString& name, double westLongitude) { strip_->setTarget(name, westLongitude); }

}  // namespace kestrane
