#pragma once
#include <QString>

#include <initializer_list>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QWidget;

namespace kestrane {

// The small fields a settings form is built of, each named for its tests.

// Degrees from 0 to `highest`, the hemisphere apart.
QDoubleSpinBox* DegreesField(const QString& objectName, double highest, int decimals);
// Two rows: the positive side's letter, then the negative's ("N", "S").
QComboBox* HemisphereField(const QString& objectName, const QString& positive, const QString& negative);
// A line in dark red under a field that says why its value is not taken;
// hidden until there is a reason.
QLabel* ReasonLabel(const QString& objectName);
// Widgets side by side, the rest of the row left free.
QWidget* Row(std::initializer_list<QWidget*> widgets);

}  // namespace kestrane
