#include "window_menu.h"

#include <QApplication>

namespace kestrane {

WindowMenu::WindowMenu(QWidget* parent) : QMenu(parent) {
    addCommand(tr("&About Kestrane..."), &WindowMenu::aboutRequested);
    addSeparator();
    restore_ = addCommand(tr("C&urrent Meridian"), &WindowMenu::restoreRequested);
    addSeparator();
    addCommand(tr("Mars &Now..."), &WindowMenu::marsNowRequested);
    addCommand(tr("&Help"), &WindowMenu::helpRequested);
    addSeparator();
    move_ = addCommand(tr("&Move"), &WindowMenu::moveRequested);
    minimize_ = addCommand(tr("Mi&nimize"), &WindowMenu::minimizeRequested);
    addSeparator();
    addCommand(tr("&Close"), &WindowMenu::closeRequested);
}

QAction* WindowMenu::addCommand(const QString& text, void (WindowMenu::*requested)()) {
    QAction* action = addAction(text);
    // Carried out from the event loop once the menu has gone, as the old
    // desktop posted its menu commands: "About" runs a dialog of its own.
    connect(action, &QAction::triggered, this, requested, Qt::QueuedConnection);
    return action;
}

void WindowMenu::updateActions(bool windowMinimized) {
    const bool modal = QApplication::activeModalWidget() != nullptr;
    for (QAction* action : actions()) action->setEnabled(!modal);
    if (modal) return;
    restore_->setEnabled(windowMinimized);
    move_->setEnabled(!windowMinimized);
    minimize_->setEnabled(!windowMinimized);
}

}  // namespace kestrane
