#pragma once
#include <QTextBrowser>

namespace kestrane {

// The program's help: the help text built into the program, in a window of
// its own that opens at the contents.
class HelpWindow final : public QTextBrowser {
    Q_OBJECT

public:
    static constexpr char Source[] = "qrc:/help/kestrane-help.html";

    explicit HelpWindow(QWidget* parent = nullptr);

    // Opens (or brings back) the window at the contents.
    void showContents();
};

}  // namespace kestrane
