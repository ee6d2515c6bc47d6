#include "help_viewer.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>

HelpViewer::HelpViewer() = default;
HelpViewer::~HelpViewer() = default;

bool HelpViewer::ShowContents(const QString& resourcePath) {
    if (!QFile::exists(resourcePath)) return false;
    if (!browser_) {
        browser_ = std::make_unique<QTextBrowser>();
        browser_->setObjectName("KestraneHelp");
        browser_->setOpenExternalLinks(true);
        browser_->resize(640, 560);
    }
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
