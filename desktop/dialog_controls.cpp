#include "dialog_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "icon_pictures.h"
#include "program_text.h"
#include "settings.h"

namespace kestrane {
namespace {

class CompactStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing: return 3;
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight: return 12;
            default: break;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The open list as wide as its longest row, with its scroll bar and frame:
// at the field's width today's fonts cut the labels short in the middle
// ("MST Moun...n Standard Time").
void FitOpenListToRows(QComboBox& list) {
    QAbstractItemView& view = *list.view();
    int widest = 0;
    for (int row = 0; row < list.count(); ++row)
        widest = std::max(widest, view.sizeHintForIndex(list.model()->index(row, 0)).width());
    const int scrollBar = view.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                              ? 0
                              : view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.verticalScrollBar());
    view.setMinimumWidth(widest + scrollBar + 2 * view.frameWidth());
}

// A drop-down list whose open list is a plain list, as the old one was, fitted
// to its rows as it opens, when it has its style and fonts. (Qt's menu-like
// list keeps a column for a check mark that its width leaves out.)
class DropDownList final : public QComboBox {
public:
    explicit DropDownList(QWidget* parent) : QComboBox(parent) { setItemDelegate(new QStyledItemDelegate(this)); }

    void showPopup() override {
        FitOpenListToRows(*this);
        QComboBox::showPopup();
    }
};

}  // namespace

std::unique_ptr<QStyle> CompactButtonStyle() { return std::make_unique<CompactStyle>(); }

QWidget* DialogControl(const ControlLayout& layout, QWidget* parent, QStyle* compactButtons) {
    const QString text = FromProgramText(layout.text);
    switch (layout.kind) {
        case ControlKind::Icon: {
            auto* label = new QLabel(parent);
            label->setPixmap(QPixmap::fromImage(LoadProgramIcon(text)));
            return label;
        }
        case ControlKind::Label:
        case ControlKind::CentredLabel: {
            auto* label = new QLabel(text, parent);
            label->setTextFormat(Qt::PlainText);
            const bool centred = layout.kind == ControlKind::CentredLabel;
            label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            return label;
        }
        case ControlKind::TextField: {
            auto* field = new QLineEdit(parent);
            field->setMaxLength(static_cast<int>(decltype(Settings::iconTitle)::capacity()));
            field->setFrame(false);  // the sunken frame around it is a control of its own
            field->setTextMargins(0, 0, 0, 0);
            return field;
        }
        case ControlKind::DropDownList: {
            auto* list = new DropDownList(parent);
            if (layout.flags & ScrollBarAlwaysOn) list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            return list;
        }
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(text, parent);
            button->setDefault(true);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* check = new QCheckBox(text, parent);
            check->setStyle(compactButtons);
            return check;
        }
        case ControlKind::RadioButton: {
            // The groups are the table's, not Qt's one group per parent.
            auto* radio = new QRadioButton(text, parent);
            radio->setAutoExclusive(false);
            radio->setStyle(compactButtons);
            return radio;
        }
        case ControlKind::Frame: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(1);
            return frame;
        }
    }
    return new QWidget(parent);
}

}  // namespace kestrane
