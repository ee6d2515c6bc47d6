#include "tray_icon.h"

#include <QApplication>

namespace kestrane {

TrayMenu::TrayMenu(const ProgramActions& commands, QWidget* parent) : QMenu(parent) {
    addActions({commands.about, commands.currentMeridian, commands.marsNow, commands.logMoment, commands.observingLog, commands.help});
    addSeparator();
    // Carried out once the menu has gone, as the window's menu does.
    connect(addAction(tr("&Quit Kestrane")), &QAction::triggered, this, &TrayMenu::quitRequested, Qt::QueuedConnection);
    connect(this, &QMenu::aboutToShow, this, &TrayMenu::updateActions);
}

void TrayMenu::updateActions() {
    const bool modal = QApplication::activeModalWidget() != nullptr;
    for (QAction* action : actions()) action->setEnabled(!modal);
}

TrayIcon::TrayIcon(const ProgramActions& commands, QObject* parent) : QSystemTrayIcon(parent), menu_(commands) {
    setContextMenu(&menu_);
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        // A double click comes as two clicks and then itself: it ends with
        // the window restored, whatever the clicks did.
        if (reason == Trigger) emit clicked();
        else if (reason == DoubleClick) emit doubleClicked();
    });
}

}  // namespace kestrane
