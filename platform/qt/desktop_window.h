#pragma once
#include <QWidget>

#include "desktop_constants.h"

class QtPlatform;

// The Qt widget behind a window of the program. It draws what the program
// painted and turns the desktop's events into the program's messages.
class DesktopWindow final : public QWidget {
public:
    DesktopWindow(QtPlatform& platform, WindowHandle handle);

protected:
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QtPlatform& platform_;
    WindowHandle handle_;
};
