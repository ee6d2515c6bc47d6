#pragma once
#include <QString>

#include <memory>

class QTextBrowser;
class QWidget;

// The program's help window: the help text shipped inside the program,
// shown at its contents.
class HelpViewer {
public:
    HelpViewer();
    ~HelpViewer();

    // Opens (or brings back) the window at the contents. False when the text is missing.
    bool ShowContents(const QString& resourcePath);
    QWidget* Window() const;

private:
    std::unique_ptr<QTextBrowser> browser_;
};
