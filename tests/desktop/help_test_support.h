#pragma once
// Clicking a link of the help as a user would.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "help_window.h"

// Clicks the first link to `href` in the help; by the window system's way,
// a click that Qt keeps from a window that a modal dialog blocks.
enum class ClickBy { Widget, WindowSystem };
inline void ClickLink(kestrane::HelpWindow& help, const QString& href, ClickBy by = ClickBy::Widget) {
    QTextBrowser& text = help.browser();
    for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href) continue;
            QTextCursor cursor(text.document());
            cursor.setPosition(fragment.position() + 1);
            const QPoint at = text.cursorRect(cursor).center();
            if (by == ClickBy::Widget) QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, at);
            else QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, text.viewport()->mapTo(&help, at));
            return;
        }
    }
    ADD_FAILURE() << "no link to " << href.toStdString();
}
