#pragma once
#include <QMenu>

namespace kestrane {

// The window's menu, on a right click (the tray icon has a menu of its own):
// the system menu the program has always had, with "About", "Current
// Meridian" (restore) and "Help" added and "Size" and "Maximize" gone.
class WindowMenu final : public QMenu {
    Q_OBJECT

public:
    explicit WindowMenu(QWidget* parent = nullptr);

    // Greys what makes no sense now: restoring a restored window, moving or
    // minimizing a minimized one, and everything while a dialog or box is up.
    void updateActions(bool windowMinimized);

signals:
    void aboutRequested();
    void restoreRequested();
    void marsNowRequested();
    void helpRequested();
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
