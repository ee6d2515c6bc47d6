#pragma once
#include <QWidget>

#include <optional>

#include "apparition.h"

class QLabel;
class QPushButton;

namespace kestrane {

class ApparitionPlot;
class CoverageChart;

// The apparition tab: the plots over the coverage chart, a line of what is
// shown, and Save Chart. A click on either picks the night of that date.
class ApparitionPanel final : public QWidget {
    Q_OBJECT

public:
    explicit ApparitionPanel(QWidget* parent = nullptr);

    // The apparition, with the site whose nights the coverage shows (none:
    // the coverage says why), its dates on the local clock of `zone`.
    void showApparition(const Apparition& apparition, const std::optional<ApparitionSite>& site, const Zone& zone,
                        const QString& place);
    void showWhy(const QString& why);
    void setTarget(const QString& name, std::optional<double> longitude);
    void setMoment(const Instant& moment);
    bool hasApparition() const;
    // Whether `moment` lies within the apparition shown.
    bool holds(const Instant& moment) const;

    std::optional<QString> saveChartTo(const QString& path) const;

    ApparitionPlot* plot() const { return plot_; }
    CoverageChart* coverage() const { return coverage_; }

signals:
    // About the middle of that date's night at the site (PickedNightMoment).
    void momentPicked(const kestrane::Instant& moment);

private:
    void dayPicked(const Instant& day);
    void saveChart();

    ApparitionPlot* plot_ = nullptr;
    CoverageChart* coverage_ = nullptr;
    QLabel* heading_ = nullptr;
    QPushButton* save_ = nullptr;
    std::optional<ApparitionSite> site_;
    std::optional<Zone> zone_;
    std::optional<Instant> first_, last_;
    QString place_;
};

}  // namespace kestrane
