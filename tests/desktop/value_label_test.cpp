// The label of a value that changes every second: wide enough for every text
// it has shown, so none is cut, and steady in size, so that a new text does
// not lay the window out again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>

#include "qt_test_support.h"
#include "value_label.h"

namespace kestrane {
namespace {

TEST(ValueLabel, FitsEveryTextAndNeverShrinks) {
    TestApplication();
    ValueLabel label;
    int widest = 0;
    for (const char* text : {"1", "2026-12-18 21:32:15", "MY 39, 37.44\u00B0  northern spring", "WWWWWWWWWW", "0"}) {
        // Measured as selectable text, the wider of the two.
        const QString value = QString::fromUtf8(text);
        const bool grew = label.showValue(value);
        QLabel plain(value);
        plain.setTextInteractionFlags(Qt::TextSelectableByMouse);
        EXPECT_GE(label.width(), plain.sizeHint().width()) << text;
        EXPECT_GE(label.height(), plain.sizeHint().height()) << text;
        EXPECT_EQ(grew, plain.sizeHint().width() > widest) << text;
        widest = std::max(widest, plain.sizeHint().width());
        EXPECT_EQ(label.minimumSize(), label.maximumSize()) << "a fixed size: no relayout for a new text";
    }
    EXPECT_FALSE(label.showValue("0")) << "the same text again";
}

// The text can be selected where the pointer is; elsewhere the label keeps
// no text machinery to update each second.
TEST(ValueLabel, SelectableUnderThePointer) {
    TestApplication();
    ValueLabel label;
    label.showValue("197.27\u00B0");
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&label, &enter);
    EXPECT_TRUE(label.textInteractionFlags() & Qt::TextSelectableByMouse);
    label.setSelection(0, 3);
    EXPECT_EQ(label.selectedText(), "197");
    label.showValue("197.27\u00B0");
    EXPECT_EQ(label.selectedText(), "197") << "the same value keeps the selection";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    label.showValue("197.28\u00B0");
    EXPECT_EQ(label.textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(label.text(), QString::fromUtf8("197.28\u00B0"));
}

TEST(ValueLabel, ANewFontMeasuresAnew) {
    TestApplication();
    ValueLabel label;
    label.showValue("WWWWWWWWWW");
    const QSize before = label.size();
    QFont small = label.font();
    small.setPointSizeF(small.pointSizeF() / 2);
    label.setFont(small);
    EXPECT_LT(label.width(), before.width());
    EXPECT_LT(label.height(), before.height());
    QLabel plain("WWWWWWWWWW");
    plain.setFont(small);
    plain.setTextInteractionFlags(Qt::TextSelectableByMouse);
    EXPECT_GE(label.width(), plain.sizeHint().width());
    EXPECT_GE(label.height(), plain.sizeHint().height());
}

}  // namespace
}  // namespace kestrane
