// The menu and the pictures as a StatusNotifier host reads them off the bus.
#include <gtest/gtest.h>

#include <QDBusMetaType>

#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>

#include "dbus_menu.h"
#include "qt_test_support.h"
#include "status_notifier_types.h"

namespace kestrane {
namespace {

TEST(DBusMenuLabelTest, TurnsQtMnemonicsIntoUnderscores) {
    const struct {
        const char* text;
        const char* label;
    } cases[] = {
        {"&Quit Kestrane", "_Quit Kestrane"},
        {"Mars &Now...", "Mars _Now..."},
        {"Save && Quit", "Save & Quit"},  // a literal ampersand
        {"snake_case", "snake__case"},    // a literal underscore
        {"ends with &", "ends with "},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(DBusMenuLabel(c.text), QString(c.label)) << c.text;
}

TEST(StatusNotifierPixmapsTest, AreArgbInNetworkByteOrderAtEachSize) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0xFF));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    TestApplication();
    QIcon icon(QPixmap::fromImage(image));
    const StatusNotifierPixmaps pixmaps = PixmapsOf(icon);
    ASSERT_EQ(pixmaps.size(), 1);
    EXPECT_EQ(pixmaps[0].width, 2);
    EXPECT_EQ(pixmaps[0].height, 1);
    EXPECT_EQ(pixmaps[0].argb, QByteArray::fromHex("ff112233" "00000000"));
}

class DBusMenuTest : public ::testing::Test {
protected:
    DBusMenuTest() {
        open = menu.addAction("&Open");
        menu.addSeparator();
        quit = menu.addAction("&Quit");
    }

    // The labels, "-" for a separator, "(grey)" after a greyed entry.
    QStringList Shown() const {
        QStringList shown;
        for (const DBusMenuLayoutItem& item : exported.layout(0, -1).children) {
            const QVariantMap& p = item.properties;
            if (p.value("type") == "separator") shown << "-";
            else shown << p.value("label").toString() + (p.value("enabled").toBool() ? "" : "(grey)");
        }
        return shown;
    }

    QApplication& application = TestApplication();  // before the menu
    QMenu menu;
    QAction* open = nullptr;
    QAction* quit = nullptr;
    DBusMenu exported{menu};
};

TEST_F(DBusMenuTest, LaysOutTheMenuAsAFlatListUnderTheRoot) {
    const DBusMenuLayoutItem root = exported.layout(0, -1);
    EXPECT_EQ(root.properties.value("children-display"), "submenu");
    EXPECT_EQ(Shown(), QStringList({"_Open", "-", "_Quit"}));
    EXPECT_TRUE(exported.layout(0, 0).children.isEmpty()) << "depth 0: the root alone";
    EXPECT_EQ(exported.GetProperty(3, "label").variant(), "_Quit");
    EXPECT_FALSE(exported.GetProperty(9, "label").variant().isValid()) << "no such entry";
}

// A property an entry leaves out has the protocol's default, so that every
// call gets an answer; only a name that is no property has none.
TEST_F(DBusMenuTest, APropertyLeftOutHasItsDefault) {
    const struct {
        int id;
        const char* name;
        QVariant value;
    } cases[] = {
        {1, "type", QStringLiteral("standard")}, {1, "icon-name", QString()}, {1, "toggle-type", QString()},
        {1, "toggle-state", -1},                 {1, "visible", true},        {0, "label", QString()},
        {2, "type", QStringLiteral("separator")}, {1, "shortcut", QVariant::fromValue(DBusMenuShortcut())},
    };
    for (const auto& c : cases) {
        const QVariant answer = exported.GetProperty(c.id, c.name).variant();
        EXPECT_EQ(answer, c.value) << c.id << " " << c.name;
        EXPECT_EQ(QDBusMetaType::typeToSignature(answer.metaType()), QDBusMetaType::typeToSignature(c.value.metaType()));
    }
    EXPECT_STREQ(QDBusMetaType::typeToSignature(QMetaType::fromType<DBusMenuShortcut>()), "aas");
    EXPECT_FALSE(exported.GetProperty(1, "frobnicate").variant().isValid());
}

TEST_F(DBusMenuTest, AClickTriggersTheEntryFromTheEventLoopUnlessItIsGrey) {
    QSignalSpy opened(open, &QAction::triggered);
    QSignalSpy quitted(quit, &QAction::triggered);
    exported.Event(1, "clicked", QDBusVariant(0), 0);
    EXPECT_EQ(opened.count(), 0) << "not inside the bus call";
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.count(), 1);

    quit->setEnabled(false);
    exported.Event(3, "clicked", QDBusVariant(0), 0);
    exported.Event(2, "clicked", QDBusVariant(0), 0);   // the separator
    exported.Event(42, "clicked", QDBusVariant(0), 0);  // no such entry
    exported.Event(1, "hovered", QDBusVariant(0), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(quitted.count(), 0);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(DBusMenuTest, AboutToShowGreysAsTheMenuDoesAndSaysSo) {
    bool modal = true;
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        for (QAction* action : menu.actions()) action->setEnabled(!modal);
    });
    QSignalSpy updated(&exported, &DBusMenu::LayoutUpdated);
    DBusMenuLayoutItem item;
    const uint before = exported.GetLayout(0, -1, {}, item);
    EXPECT_TRUE(exported.AboutToShow(0)) << "the entries changed";
    EXPECT_EQ(Shown(), QStringList({"_Open(grey)", "-", "_Quit(grey)"}));
    EXPECT_GT(exported.GetLayout(0, -1, {}, item), before) << "a new revision";
    EXPECT_FALSE(exported.AboutToShow(0)) << "nothing changed since";
    QCoreApplication::processEvents();
    EXPECT_EQ(updated.count(), 0) << "answered by AboutToShow, not again by a signal";

    // Greyed from elsewhere: one signal for the whole change.
    modal = false;
    open->setEnabled(true);
    quit->setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(Shown(), QStringList({"_Open", "-", "_Quit"}));
}

}  // namespace
}  // namespace kestrane
