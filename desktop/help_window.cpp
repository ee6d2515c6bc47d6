#include "help_window.h"

#include <QIcon>
#include <QUrl>

namespace kestrane {
namespace {

// The program's own icon, here only: the main window draws its own picture,
// and a program-wide icon would be decoded and sent to the display at
// start-up for nothing.
QIcon ProgramIcon() {
    QIcon icon;
    // With its size given, each picture is decoded only when the desktop asks for it.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/kestrane-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QTextBrowser(parent) {
    setWindowFlag(Qt::Window);
    setObjectName("KestraneHelp");
    setOpenExternalLinks(true);
    resize(640, 560);
    setWindowIcon(ProgramIcon());
}

void HelpWindow::showContents() {
    setSource(QUrl(Source));
    scrollToAnchor("contents");
    const QString title = documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Kestrane Help") : title);
    show();
    raise();
    activateWindow();
}

}  // namespace kestrane
