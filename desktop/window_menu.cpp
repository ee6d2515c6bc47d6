#include "window_menu.h"

#include <QApplication>

namespace kestrane {

WindowMenu::WindowMenu(const ProgramActions& commands, QWidget* parent) : QMenu(parent) {
    addAction(commands.about);
    addSeparator();
    restore_ = commands.currentMeridian;
    addAction(restore_);
    addSeparator();
    addAction(commands.marsNow);
    addAction(commands.logMoment);
    addAction(commands.observingLog);
    addAction(commands.help);
    addSeparator();
    move_ = addCommand(tr("&Move"), &WindowMenu::moveRequested);
    minimize_ = addCommand(tr("M&inimize"), &WindowMenu::minimizeRequested);
    addSeparator();
    addCommand(tr("&Close"), &WindowMenu::closeRequested);
}

QAction* WindowMenu::addCommand(const QString& text, void (WindowMenu::*requested)()) {
    QAction* action = addAction(text);
    // Carried out from the event loop once the menu has gone, as the old
    // desktop posted its menu commands.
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
