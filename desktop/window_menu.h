#pragma once
#include <QMenu>

#include "program_actions.h"

namespace kestrane {

// The window's menu, on a right click: the system menu the program has
// always had, with the program's own commands (shared with the tray's menu)
// added and "Size" and "Maximize" gone.
class WindowMenu final : public QMenu {
    Q_OBJECT

public:
    WindowMenu(const ProgramActions& commands, QWidget* parent = nullptr);

    // Greys what makes no sense now: restoring a restored window, moving or
    // minimizing a minimized one, and everything while a dialog or box is up.
    void updateActions(bool windowMinimized);

signals:
    void moveRequested();
    void minimizeRequested();
    void closeRequested();

private:
    QAction* addCommand(const QString& text, void (WindowMenu::*requested)());

    QAction* restore_ = nullptr;
    QAction* move_ = nullptr;
    QAction* minimize_ = nullptr;
};

}  // namespace kestrane
