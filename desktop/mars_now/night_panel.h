#pragma once
#include <QStringList>
#include <QWidget>

#include <optional>

#include "night_view.h"
#include "zone.h"

class QLabel;
class QPushButton;

namespace kestrane {

class NightChart;
class StripMap;

// The night at the site: its summary in words, the chart of Mars' altitude
// through it, and the strip of longitudes that face the Earth meanwhile.
class NightPanel final : public QWidget {
    Q_OBJECT

public:
    explicit NightPanel(QWidget* parent = nullptr);

    // `summary` a line each; `place` names the site and the zone, for the saved chart.
    void showNight(const NightView& view, const Zone& zone, const QString& targetName, const QStringList& summary,
                   const QString& place);
    void showWhy(const QString& why);
    void setMoment(const Instant& moment);
    // The strip turned as the disc is, and the target named on it.
    void setSouthUp(bool southUp);
    void setTarget(const QString& name, double westLongitude);

    bool hasNight() const;
    // The chart, the map and the summary as SVG or (for a name ending in
    // .png) PNG; the reason when it could not be written.
    std::optional<QString> saveChartTo(const QString& path) const;

    NightChart* chart() const { return chart_; }
    StripMap* strip() const { return strip_; }

signals:
    void momentPicked(const kestrane::Instant& instant);

private:
    void saveChart();

    QLabel* summary_ = nullptr;
    NightChart* chart_ = nullptr;
    StripMap* strip_ = nullptr;
    QPushButton* save_ = nullptr;
    QStringList summaryLines_;
    QString place_;
};

}  // namespace kestrane
