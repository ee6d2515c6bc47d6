/*
 * Feeds a table view with the transits of one plan, filtered when the plan is handed in and turned
 * into text only when the view asks. showPlan() copies the plan and the rows that pass the filter,
 * and data() passes each display request to text(). The plan is kept beside the rows because local
 * times are worked out from it, so the two are always filled and emptied together, inside a model
 * reset.
 */
#include "plan_table_model.h"

#include <QStringList>

#include "angle_texts.h"

namespace kestrane {
namespace {

QString Reading(const CivilTime& t) { return QString::fromStdString(FormatReading(t)); }
QString Reading(const UtcReading& t) { return QString::fromStdString(FormatReading(t)); }

}  // namespace

PlanTableModel::PlanTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Everything between the begin and end of the reset may change freely; views drop their old
// indexes and ask for the rows again afterwards.
void PlanTableModel::showPlan(const TransitPlan& plan, bool onlyObservable) {
    beginResetModel();
    plan_ = plan;
    rows_.clear();
    hasSky_ = false;
    for (const PlannedTransit& t : plan.transits) {
        // Skipped before hasSky_ is touched, so that flag speaks for the kept rows only.
        if (onlyObservable && !HasObservableWindow(t)) continue;
        hasSky_ = hasSky_ || t.sky.has_value();
        rows_.push_back(t);
    }
    endResetModel();
}

void PlanTableModel::clear() {
    beginResetModel();
    plan_.reset();
    rows_.clear();
    hasSky_ = false;
    endResetModel();
}

int PlanTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PlanTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PlanTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const PlannedTransit& transit = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) return text(transit, index.column());
    if (role == Qt::ToolTipRole && index.column() == Show) return tr("Show the disc and the numbers at this transit");
    return {};
}

QString PlanTableModel::text(const PlannedTransit& t, int column) const {
    // plan_ is dereferenced unchecked: rows exist only while a plan is held, and data() refuses
    // indexes past the rows.
    const auto local = [this](const Instant& at) { return Reading(LocalReadingOf(*plan_, at)); };
    // Five characters from position 11: a reading such as "2031-05-04 21:37:00" gives "21:37". It
    // depends on the date and one separator filling the first eleven characters.
    const auto clock = [&](const Instant& at) { return local(at).mid(11, 5); };
    switch (column) {
        case LocalTime: return local(t.instant);
        case Ut: return Reading(UtcToSecond(t.instant));
        case MarsAltitude: {
            if (!t.sky) return {};
            QString text = DegreesText(t.sky->mars, 1);
            // Kept for a window away from the transit itself: Mars' height then.
            if (!t.observable && !t.windows.empty() && t.windows.front().bestAltitude)
                text += tr(" (%1 at %2)").arg(DegreesText(*t.windows.front().bestAltitude, 1), clock(t.windows.front().best));
            return text;
        }
        case SunAltitude: return t.sky ? DegreesText(t.sky->sun, 1) : QString();
        // An empty cell means the sky was not worked out for this transit; a dash means it was,
        // but no window was found. Several windows share the cell, as in "21:10–23:40, best 22:25;
        // ...".
        case WellPlaced: {
            if (!t.sky) return {};
            QStringList windows;
            for (const FeatureWindow& w : t.windows)
                windows << tr("%1\u2013%2, best %3").arg(clock(w.from), clock(w.to), clock(w.best));
            return windows.isEmpty() ? QString::fromUtf8("\u2014") : windows.join("; ");
        }
        case Show: return tr("Show");
    }
    return {};
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    // Tested before the display role, as the next check turns all other roles away.
    if (role == Qt::ToolTipRole && section == WellPlaced)
        return tr("When the target is within reach of the C.M. while Mars is observable (local time)");
    if (role != Qt::DisplayRole) return {};
    switch (section) {
        case LocalTime: return tr("Local time");
        case Ut: return tr("UT");
        case MarsAltitude: return tr("Mars altitude");
        case SunAltitude: return tr("Sun altitude");
        case WellPlaced: return tr("Well placed");
        case Show: return QString();
    }
    return {};
}

}  // namespace kestrane
