#pragma once
#include <memory>

#include "settings_dialog_layout.h"

class QStyle;
class QWidget;

namespace kestrane {

// The check marks of the old controls sat close to their text; today's
// styles leave more room than the layout has. Given to its check boxes and
// radio buttons.
std::unique_ptr<QStyle> CompactButtonStyle();

// The widget for one control of the layout table, on `parent`: its text,
// icon or list as the old dialog had it, with `compactButtons` for its
// check boxes and radio buttons. A default button is left for the dialog
// to connect; radio buttons are left to the table's groups.
QWidget* DialogControl(const ControlLayout& layout, QWidget* parent, QStyle* compactButtons);

}  // namespace kestrane
