#include "desktop_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMoveEvent>

#include "qt_platform.h"

DesktopWindow::DesktopWindow(QtPlatform& platform, WindowHandle handle) : platform_(platform), handle_(handle) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DesktopWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) platform_.WindowStateChanged(handle_, isMinimized());
    if (event->type() == QEvent::ActivationChange) platform_.WindowActivationChanged(handle_, isActiveWindow());
    QWidget::changeEvent(event);
}

void DesktopWindow::moveEvent(QMoveEvent* event) {
    platform_.WindowMoved(handle_, event->pos().x(), event->pos().y());
    QWidget::moveEvent(event);
}

void DesktopWindow::closeEvent(QCloseEvent* event) {
    // Closing is the program's decision: the request becomes the Close command.
    event->ignore();
    platform_.WindowCloseRequested(handle_);
}

void DesktopWindow::paintEvent(QPaintEvent*) { platform_.PaintWindow(handle_, *this); }

void DesktopWindow::contextMenuEvent(QContextMenuEvent* event) {
    platform_.OpenContextMenu(handle_, event->globalPos());
}
