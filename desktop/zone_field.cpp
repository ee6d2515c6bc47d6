#include "zone_field.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateTime>

#include <string>
#include <vector>

#include "instant.h"
#include "named_zone.h"
#include "zone.h"

namespace kestrane {
namespace {

struct ZoneEntry {
    QString name;
    QString label;  // "Asia/Tokyo (UTC+9:00)"
};

// Reading every zone file takes a moment: once per run is enough, and the
// offsets "now" are the ones of the day the program started.
const std::vector<ZoneEntry>& ZoneEntries() {
    static const std::vector<ZoneEntry> entries = [] {
        std::vector<ZoneEntry> list;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const Result<Instant> instant = InstantFromUtc({now.date().year(), now.date().month(), now.date().day(),
                                                        now.time().hour(), now.time().minute(), 0.0});
        for (const std::string& id : NamedZoneIds()) {
            const QString name = QString::fromStdString(id);
            const Result<Zone> zone = NamedZone(id);
            if (!zone) continue;  // a name the field would refuse is not offered
            QString label = name;
            if (instant) {
                label += QString(" (%1)").arg(QString::fromStdString(UtcOffsetTextOfHours(zone->LocalOf(*instant).utOffsetHours)));
            }
            list.push_back({name, label});
        }
        return list;
    }();
    return entries;
}

}  // namespace

QComboBox* ZoneField(const QString& objectName, const QString& none) {
    auto* field = new QComboBox;
    field->setObjectName(objectName);
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->addItem(none, QString());
    for (const ZoneEntry& entry : ZoneEntries()) field->addItem(entry.label, entry.name);
    FindByParts(*field);
    return field;
}

void ShowZone(QComboBox& field, std::string_view name) {
    const QString text = QString::fromStdString(std::string(name));
    const int row = field.findData(text);
    if (row >= 0) {
        field.setCurrentIndex(row);
    } else {
        field.setEditText(text);  // a name the system lacks shows with its reason
    }
}

QString ZoneNameOfFieldText(const QString& text, const QString& none) {
    QString name = text.trimmed();
    if (name.isEmpty() || name.compare(none, Qt::CaseInsensitive) == 0) return {};
    if (const int open = name.lastIndexOf(" ("); open > 0 && name.endsWith(')')) name.truncate(open);
    return name;
}

QString ZoneFieldProblem(const QComboBox& field) {
    const QString name = ZoneNameOfFieldText(field.currentText(), field.itemText(0));
    if (name.isEmpty()) return {};
    const Result<Zone> zone = NamedZone(name.toStdString());
    return zone ? QString() : QString::fromStdString(zone.reason());
}

void FindByParts(QComboBox& field) {
    QCompleter* completer = field.completer();
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
}

}  // namespace kestrane
