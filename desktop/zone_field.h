#pragma once
#include <QString>

#include <string_view>

class QComboBox;

namespace kestrane {

// A field that names a zone of the tz database: editable, listing the
// database's zones with their offsets today, found by any part of a name.
// Its first row, `none`, stands for no zone.
QComboBox* ZoneField(const QString& objectName, const QString& none);

// The zone named, or the name as typed where the system lacks it.
void ShowZone(QComboBox& field, std::string_view name);

// The zone name a zone field's text stands for: its list form "Asia/Tokyo
// (UTC+9:00)" or the bare name; empty for the field's "none" entry.
QString ZoneNameOfFieldText(const QString& text, const QString& none);

// Why the zone the field names cannot be read; empty when it can, or for none.
QString ZoneFieldProblem(const QComboBox& field);

// A place or zone found by any part of its name: "tokyo", "Buenos".
void FindByParts(QComboBox& field);

}  // namespace kestrane
