#include "tray_icon.h"

#include <QApplication>

namespace kestrane {

TrayMenu::TrayMenu(QWidget* parent) : QMenu(parent) {
    addCommand(tr("&About Kestrane..."), &TrayMenu::aboutRequested);
    addCommand(tr("C&urrent Meridian"), &TrayMenu::restoreRequested);
    addCommand(tr("Mars &Now..."), &TrayMenu::marsNowRequested);
    addCommand(tr("&Help"), &TrayMenu::helpRequested);
    addSeparator();
    addCommand(tr("&Quit Kestrane"), &TrayMenu::quitRequested);
    connect(this, &QMenu::aboutToShow, this, &TrayMenu::updateActions);
}

void TrayMenu::addCommand(const QString& text, void (TrayMenu::*requested)()) {
    // Carried out once the menu has gone, as the window's menu does: "About"
    // runs a dialog of its own.
    connect(addAction(text), &QAction::triggered, this, requested, Qt::QueuedConnection);
}

void TrayMenu::updateActions() {
    const bool modal = QApplication::activeModalWidget() != nullptr;
    for (QAction* action : actions()) action->setEnabled(!modal);
}

TrayIcon::TrayIcon(QObject* parent) : QSystemTrayIcon(parent) {
    setContextMenu(&menu_);
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        // A double click comes as two clicks and then itself: it ends with
        // the window restored, whatever the clicks did.
        if (reason == Trigger) emit clicked();
        else if (reason == DoubleClick) emit doubleClicked();
    });
}

}  // namespace kestrane
