#pragma once
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolBar;

namespace kestrane {

// The program's help: the help text built into the program, in a window of
// its own that opens at the contents. Back, Forward and Home go through the
// pages as a browser does; Find (Ctrl+F) opens a find bar under the text,
// where Enter and F3 find the next place (Shift with either, the one
// before), going round at the end. Esc and Ctrl+W close the window; Esc in
// the find bar closes the bar first.
class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr char Source[] = "qrc:/help/kestrane-help.html";

    explicit HelpWindow(QWidget* parent = nullptr);

    // Opens (or brings back) the window at the contents.
    void showContents();
    // The same at one section of the text.
    void showSection(const QString& anchor);
    static constexpr char MarsNowSection[] = "marsnow";
    static constexpr char LogSection[] = "log";

    QTextBrowser& browser() const { return *browser_; }
    QToolBar& toolBar() const { return *toolBar_; }
    QLineEdit& findField() const { return *findField_; }
    bool findBarShown() const;
    // Whether the last search found its text.
    bool found() const { return found_; }

public slots:
    void goHome();
    void openFindBar();
    void closeFindBar();
    // From the selection on (or back from it), going round at the end.
    bool findNext();
    bool findPrevious();

private:
    QAction* addCommand(const QString& text, const QIcon& icon, const QKeySequence& keys);
    QWidget* createFindBar();
    bool find(bool backward, bool fromSelectionStart);
    void escape();

    QTextBrowser* browser_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findField_ = nullptr;
    QLabel* notFound_ = nullptr;
    bool found_ = true;
};

}  // namespace kestrane
