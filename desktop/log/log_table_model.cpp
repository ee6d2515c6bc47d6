#include "log_table_model.h"

#include <algorithm>

#include "log_fields.h"

namespace kestrane {
namespace {

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString Degrees(double value, int decimals = 1) { return QString::number(value, 'f', decimals) + QChar(0x00B0); }

double Days(const Instant& i) { return (i.tt.jd1 - 2451545.0) + i.tt.jd2; }

// A number to sort by, for the columns of numbers and times.
double NumberOf(const LogEntry& e, int column) {
    switch (column) {
        case LogTableModel::Start: return Days(e.start);
        case LogTableModel::End: return e.end ? Days(*e.end) : -1e9;
        case LogTableModel::CentralMeridian: return e.atStart.centralMeridian;
        case LogTableModel::SubEarthLatitude: return e.atStart.subEarthLatitude;
        case LogTableModel::SolarLongitude: return e.atStart.solarLongitude;
        case LogTableModel::Diameter: return e.atStart.apparentDiameter;
        case LogTableModel::Attachments: return static_cast<double>(e.attachments.size());
        default: return 0;
    }
}

// The text to sort by: the seeing by its place on its scale, best first.
std::string TextOf(const LogEntry& e, int column) {
    switch (column) {
        case LogTableModel::Site: return e.siteName;
        case LogTableModel::Seeing:
            if (!e.fields.seeing) return "~";
            return e.fields.seeing->scale == SeeingScale::Antoniadi
                       ? "A" + std::to_string(e.fields.seeing->value)
                       : "P" + std::to_string(20 - e.fields.seeing->value);
        case LogTableModel::Instrument: return e.fields.instrument;
        case LogTableModel::Observer: return e.fields.observer;
        case LogTableModel::Notes: return e.fields.notes;
        default: return {};
    }
}

bool SortsByText(int column) {
    return column == LogTableModel::Site || column == LogTableModel::Seeing || column == LogTableModel::Instrument ||
           column == LogTableModel::Observer || column == LogTableModel::Notes;
}

}  // namespace

LogTableModel::LogTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void LogTableModel::setEntries(std::vector<LogEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    rows_ = FilterLog(entries_, filter_);
    sortRows();
    endResetModel();
}

void LogTableModel::setFilter(const LogFilter& filter) {
    beginResetModel();
    filter_ = filter;
    rows_ = FilterLog(entries_, filter_);
    sortRows();
    endResetModel();
}

int LogTableModel::rowOf(std::int64_t id) const {
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (entries_[rows_[r]].id == id) return static_cast<int>(r);
    return -1;
}

void LogTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::int64_t> ids;
    for (const QModelIndex& index : before) ids.push_back(entryAt(index.row()).id);
    sortColumn_ = column;
    sortOrder_ = order;
    sortRows();
    QModelIndexList after;
    for (std::size_t i = 0; i < ids.size(); ++i) after << index(rowOf(ids[i]), before[static_cast<qsizetype>(i)].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void LogTableModel::sortRows() {
    // Stable, and by the start within equal keys: the log's own order.
    const int column = sortColumn_;
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    const auto less = [&](std::size_t a, std::size_t b) {
        const LogEntry& x = entries_[descending ? b : a];
        const LogEntry& y = entries_[descending ? a : b];
        if (SortsByText(column)) return TextOf(x, column) < TextOf(y, column);
        return NumberOf(x, column) < NumberOf(y, column);
    };
    if (column == Start && !descending) return;  // the log lists by the start already
    std::stable_sort(rows_.begin(), rows_.end(), less);
}

int LogTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const LogEntry& e = entryAt(index.row());
    if (role == Qt::UserRole) return QVariant::fromValue(static_cast<qlonglong>(e.id));
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() >= CentralMeridian && index.column() <= Diameter;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role == Qt::ToolTipRole && index.column() == Notes) return Utf8(e.fields.notes);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case Start: return Utf8(LogTimeText(e.start).substr(0, 16));
        case End: return e.end ? Utf8(LogTimeText(*e.end).substr(11, 5)) : QString();
        case Site: return Utf8(e.siteName);
        case CentralMeridian: return Degrees(e.atStart.centralMeridian);
        case SubEarthLatitude: return Degrees(e.atStart.subEarthLatitude);
        case SolarLongitude: return Degrees(e.atStart.solarLongitude);
        case Diameter: return QString::number(e.atStart.apparentDiameter, 'f', 1) + '"';
        case Seeing: return e.fields.seeing ? Utf8(SeeingText(*e.fields.seeing)) : QString();
        case Instrument: return Utf8(e.fields.instrument);
        case Observer: return Utf8(e.fields.observer);
        case Notes: return Utf8(e.fields.notes).section('\n', 0, 0);
        case Attachments: return e.attachments.empty() ? QString() : QString::number(e.attachments.size());
        default: return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case Start: return tr("UT start");
        case End: return tr("End");
        case Site: return tr("Site");
        case CentralMeridian: return tr("C.M.");
        case SubEarthLatitude: return tr("De");
        case SolarLongitude: return tr("Ls");
        case Diameter: return tr("Diameter");
        case Seeing: return tr("Seeing");
        case Instrument: return tr("Instrument");
        case Observer: return tr("Observer");
        case Notes: return tr("Notes");
        case Attachments: return tr("Files");
        default: return {};
    }
}

}  // namespace kestrane
