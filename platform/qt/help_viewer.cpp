/*
 * Shows a help text from the program's resources in a single browser window. The window is made on
 * the first call that finds the text and reused afterwards.
 */
#include "help_viewer.h"

#include <QFile>
#include <QIcon>
#include <QTextBrowser>
#include <QUrl>

namespace {

QIcon ProgramIcon() {
    QIcon icon;
    // With its size given, each picture is decoded only when the desktop asks for it.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/kestrane-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

HelpViewer::HelpViewer() = default;
// Defined here because the header only declares QTextBrowser, and the unique_ptr needs the full
// type to delete it.
HelpViewer::~HelpViewer() = default;

bool HelpViewer::ShowContents(const QString& resourcePath) {
    if (!QFile::exists(resourcePath)) return false;
    if (!browser_) {
        browser_ = std::make_unique<QTextBrowser>();
        browser_->setObjectName("KestraneHelp");
        browser_->setOpenExternalLinks(true);
        browser_->resize(640, 560);
        browser_->setWindowIcon(ProgramIcon());
    }
    // QFile takes ":/help/a.html" while a URL needs "qrc:/help/a.html", hence the prefix.
    browser_->setSource(QUrl("qrc" + resourcePath));
    browser_->scrollToAnchor("contents");
    const QString title = browser_->documentTitle();
    browser_->setWindowTitle(title.isEmpty() ? QStringLiteral("Kestrane Help") : title);
    browser_->show();
    browser_->raise();
    browser_->activateWindow();
    return true;
}

QWidget* HelpViewer::Window() const { return browser_.get(); }
