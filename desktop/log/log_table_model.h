#pragma once
#include <QAbstractTableModel>

#include <vector>

#include "log_entry.h"
#include "log_filter.h"

namespace kestrane {

// The observing log as a table: one row an entry, as the log holds it, the
// rows the filter shows in the order asked. Texts are made when shown, so
// that a log of thousands of entries loads at once.
class LogTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Start, End, Site, CentralMeridian, SubEarthLatitude, SolarLongitude, Diameter,
        Seeing, Instrument, Observer, Notes, Attachments, ColumnCount
    };

    explicit LogTableModel(QObject* parent = nullptr);

    void setEntries(std::vector<LogEntry> entries);
    void setFilter(const LogFilter& filter);
    const LogFilter& filter() const { return filter_; }
    const std::vector<LogEntry>& entries() const { return entries_; }
    const LogEntry& entryAt(int row) const { return entries_[rows_[static_cast<std::size_t>(row)]]; }
    // The row showing the entry of that id; -1 when none does.
    int rowOf(std::int64_t id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void sortRows();

    std::vector<LogEntry> entries_;
    std::vector<std::size_t> rows_;  // the entries shown, in order
    LogFilter filter_;
    int sortColumn_ = Start;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace kestrane
