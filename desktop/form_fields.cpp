#include "form_fields.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

namespace kestrane {

QDoubleSpinBox* DegreesField(const QString& objectName, double highest, int decimals) {
    auto* field = new QDoubleSpinBox;
    field->setObjectName(objectName);
    field->setDecimals(decimals);
    field->setRange(0, highest);
    field->setSuffix(QString::fromUtf8("\u00b0"));
    return field;
}

QComboBox* HemisphereField(const QString& objectName, const QString& positive, const QString& negative) {
    auto* field = new QComboBox;
    field->setObjectName(objectName);
    field->addItem(positive);
    field->addItem(negative);
    return field;
}

QLabel* ReasonLabel(const QString& objectName) {
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    label->setPalette(palette);
    label->hide();
    return label;
}

QWidget* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch();
    return row;
}

}  // namespace kestrane
