#pragma once
#include <QAbstractTableModel>

#include <vector>

#include "transit_plan.h"

namespace kestrane {

// The planner's transits as a table: local time, UT, Mars' and the Sun's
// altitudes, the windows, and a "Show" column. A row is a transit as the
// plan made it; the texts are made when shown.
class PlanTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { LocalTime, Ut, MarsAltitude, SunAltitude, WellPlaced, Show, ColumnCount };

    explicit PlanTableModel(QObject* parent = nullptr);

    // The plan's transits, only those with a window when `onlyObservable`.
    void showPlan(const TransitPlan& plan, bool onlyObservable);
    void clear();
    const Instant& instantAt(int row) const { return rows_[static_cast<std::size_t>(row)].instant; }
    bool hasSky() const { return hasSky_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(const PlannedTransit& transit, int column) const;

    std::optional<TransitPlan> plan_;  // for its zone
    std::vector<PlannedTransit> rows_;
    bool hasSky_ = false;
};

}  // namespace kestrane
