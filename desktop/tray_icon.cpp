#include "tray_icon.h"

namespace kestrane {

TrayIcon::TrayIcon(QMenu* menu, QObject* parent) : QSystemTrayIcon(parent) {
    setContextMenu(menu);
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger || reason == DoubleClick) emit clicked();
    });
}

}  // namespace kestrane
