#pragma once
#include <QSystemTrayIcon>

class QMenu;

namespace kestrane {

// The window's picture in the desktop's tray, with the caption as its tooltip
// and the window's menu; a click on it says so.
class TrayIcon final : public QSystemTrayIcon {
    Q_OBJECT

public:
    explicit TrayIcon(QMenu* menu, QObject* parent = nullptr);

signals:
    void clicked();
};

}  // namespace kestrane
