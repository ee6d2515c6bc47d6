// The settings dialog: its table of controls, every control with its id,
// kind, text and place, no overlaps, the tab order, the keys, the radio
// groups, and the settings it shows and gives back; the title's length as
// typed, the open lists' width, dragging it and F1; the Site & Zone window:
// a named zone, the site and its zone, the Sun's limit, found by typing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <map>

#include "program_text.h"
#include "qt_test_support.h"
#include "settings_dialog.h"
#include "site_and_zone_panel.h"
#include "zone_places.h"
#include "zones.h"

namespace kestrane {
namespace {

TEST(SettingsDialogLayout, DialogUnitsScaleByTheFontAndRoundToTheNearestPixel) {
    const struct {
        int units, base, divisor, pixels;
    } cases[] = {{273, 7, 4, 478}, {213, 14, 8, 373}, {4, 7, 4, 7}, {1, 6, 4, 2}, {1, 5, 4, 1}, {0, 7, 4, 0}, {-4, 7, 4, -7}};
    for (const auto& c : cases) EXPECT_EQ(DialogUnitsToPixels(c.units, c.base, c.divisor), c.pixels) << c.units;
}

TEST(SettingsDialogLayout, TabStopsAndRadioGroupsFollowTheTable) {
    EXPECT_EQ(SettingsDialogFrame.width, 273);
    EXPECT_EQ(SettingsDialogFrame.height, 213);
    EXPECT_EQ(VersionLabel, "Kestrane - Version " + std::string(KestraneVersionText));

    std::vector<int> tabStops;
    for (const ControlLayout& control : SettingsDialogControls)
        if (control.flags & TabStop) tabStops.push_back(control.id);
    // The zone and ephemeris check boxes lead, by their place above the title.
    EXPECT_EQ(tabStops, (std::vector<int>{131, 132, 113, 111, 112, 150, 115, 119, 130, 120, 1}));

    const std::vector<int> groups = ControlGroups(SettingsDialogControls);
    std::map<int, int> groupOf;
    for (std::size_t i = 0; i < SettingsDialogControls.size(); ++i) groupOf[SettingsDialogControls[i].id] = groups[i];
    for (auto radios : {std::vector<int>{153, 150, 151, 152}, {115, 116, 117, 118}, {120, 121}}) {
        for (int id : radios) EXPECT_EQ(groupOf[id], groupOf[radios.front()]) << id;
    }
    EXPECT_NE(groupOf[153], groupOf[115]);
    EXPECT_NE(groupOf[115], groupOf[120]);
    EXPECT_NE(groupOf[152], groupOf[115]) << "the daylight-saving group ends before the interval buttons";
}

class SettingsDialogTest : public testing::Test {
protected:
    void SetUp() override {
        dialog.fill(Settings{});
        dialog.show();
        dialog.focusTitleField();
    }

    template <typename Widget>
    Widget* Control(int id) {
        return qobject_cast<Widget*>(dialog.control(id));
    }
    std::vector<int> Marks(std::initializer_list<int> ids) {
        std::vector<int> marks;
        for (int id : ids) marks.push_back(Control<QAbstractButton>(id)->isChecked());
        return marks;
    }

    QApplication& application = TestApplication();
    SettingsDialog dialog;
};

bool IsKind(QWidget* widget, ControlKind kind) {
    switch (kind) {
        case ControlKind::Icon:
        case ControlKind::Label:
        case ControlKind::CentredLabel: return qobject_cast<QLabel*>(widget);
        case ControlKind::TextField: return qobject_cast<QLineEdit*>(widget);
        case ControlKind::DropDownList: return qobject_cast<QComboBox*>(widget);
        case ControlKind::DefaultButton: return qobject_cast<QPushButton*>(widget);
        case ControlKind::CheckBox: return qobject_cast<QCheckBox*>(widget);
        case ControlKind::RadioButton: return qobject_cast<QRadioButton*>(widget);
        case ControlKind::Frame: return qobject_cast<QFrame*>(widget) && !qobject_cast<QLabel*>(widget);
    }
    return false;
}

TEST_F(SettingsDialogTest, EveryControlOfTheTableIsThereWithItsKindTextAndPlace) {
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint) << "no title bar";
    EXPECT_EQ(dialog.size(), QSize(DialogUnitsToPixels(273, dialog.baseX(), 4) + 6,
                                   DialogUnitsToPixels(213, dialog.baseY(), 8) + 6));
    const auto widgets = dialog.controls();
    ASSERT_EQ(widgets.size(), SettingsDialogControls.size());
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const ControlLayout& control = SettingsDialogControls[i];
        QWidget* widget = widgets[i];
        SCOPED_TRACE(control.id == NoId ? std::string(control.text) : std::to_string(control.id));
        EXPECT_TRUE(IsKind(widget, control.kind));
        if (control.id != NoId) {
            EXPECT_EQ(dialog.control(control.id), widget);
        }
        // Placed in dialog units of the dialog's font, inside a three-pixel frame.
        EXPECT_EQ(widget->x(), 3 + DialogUnitsToPixels(control.x, dialog.baseX(), 4));
        if (control.kind == ControlKind::Frame || control.kind == ControlKind::DropDownList ||
            control.kind == ControlKind::DefaultButton) {
            EXPECT_EQ(widget->y(), 3 + DialogUnitsToPixels(control.y, dialog.baseY(), 8));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), FromProgramText(control.text));
        }
        if (control.kind == ControlKind::Label || control.kind == ControlKind::CentredLabel) {
            EXPECT_EQ(static_cast<QLabel*>(widget)->text(), FromProgramText(control.text));
        }
        if (control.kind == ControlKind::Icon) {
            EXPECT_EQ(static_cast<QLabel*>(widget)->pixmap().size(), QSize(32, 32));
        }
    }
    EXPECT_TRUE(Control<QPushButton>(IdClearSkies)->isDefault());
    EXPECT_EQ(Control<QLineEdit>(IdTitleField)->maxLength(), 59);
}

TEST_F(SettingsDialogTest, NoControlCoversAnotherAndNoTextIsCut) {
    std::vector<QWidget*> solid;
    for (QWidget* widget : dialog.controls())
        if (!qobject_cast<QFrame*>(widget) || qobject_cast<QLabel*>(widget)) solid.push_back(widget);
    for (std::size_t a = 0; a < solid.size(); ++a) {
        EXPECT_TRUE(dialog.rect().contains(solid[a]->geometry())) << solid[a]->objectName().toStdString();
        for (std::size_t b = a + 1; b < solid.size(); ++b)
            EXPECT_FALSE(solid[a]->geometry().intersects(solid[b]->geometry()))
                << solid[a]->objectName().toStdString() << " and " << solid[b]->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(solid[a]); label && !label->text().isEmpty()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
    }
}

TEST_F(SettingsDialogTest, TabOrderIsTheTableOrderOfTheTabStops) {
    QWidget* first = dialog.focusWidget();
    ASSERT_EQ(first, dialog.control(IdTitleField)) << "the focus starts in the title field";
    EXPECT_EQ(static_cast<QLineEdit*>(first)->selectedText(), "Mars C.M.=~C");
    QStringList order;
    QWidget* widget = first;
    for (int steps = 0; steps < 200; ++steps) {
        if (widget->parentWidget() == &dialog && (widget->focusPolicy() & Qt::TabFocus)) order << widget->objectName();
        widget = widget->nextInFocusChain();
        if (widget == first) break;
    }
    // From the title field round to the two check boxes above it.
    EXPECT_EQ(order, QStringList({"control-113", "control-111", "control-112", "control-150", "control-115",
                                  "control-119", "control-130", "control-120", "control-1", "control-131",
                                  "control-132"}));
}

TEST_F(SettingsDialogTest, EscapeClosesItUnsavedAndEnterIsClearSkies) {
    Control<QLineEdit>(IdTitleField)->setText("Edited");
    QTest::keyClick(Control<QLineEdit>(IdTitleField), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.show();
    auto* title = Control<QLineEdit>(IdTitleField);
    title->setText(QString::fromUtf8("Mars ~C° ~D \u263A"));
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.edited().iconTitle.view(), "Mars ~C\xB0 ~D ?") << "typed text in Windows-1252";
}

TEST_F(SettingsDialogTest, WithTheComputersZoneTheListNamesItAndKeepsItsRow) {
    auto* zones = Control<QComboBox>(IdZoneList);
    auto* own = Control<QCheckBox>(IdSystemTimeZone);
    own->setChecked(false);
    zones->setCurrentIndex(8);
    dialog.setComputerZone("Asia/Tokyo, UT+9:00");
    EXPECT_EQ(zones->currentIndex(), 8) << "not ticked: the row as before";

    own->click();
    EXPECT_FALSE(zones->isEnabled());
    EXPECT_EQ(zones->currentIndex(), -1);
    EXPECT_EQ(zones->placeholderText(), "Asia/Tokyo, UT+9:00");
    EXPECT_EQ(dialog.edited().zoneRow, 8) << "the row is kept while the list names the zone";
    own->click();
    EXPECT_TRUE(zones->isEnabled());
    EXPECT_EQ(zones->currentIndex(), 8);

    Settings ticked;
    ticked.systemTimeZone = 1;
    ticked.zoneRow = 3;
    dialog.fill(ticked);
    EXPECT_EQ(zones->currentIndex(), -1) << "ticked in the file: named at once";
    EXPECT_EQ(dialog.edited().zoneRow, 3);
}

TEST_F(SettingsDialogTest, RadioButtonsSwitchTheirGroupOffAndArrowsMoveWithinIt) {
    auto radio = [&](int id) { return Control<QRadioButton>(id); };
    radio(IdEvery1s)->click();
    EXPECT_EQ(Marks({115, 116, 117, 118}), (std::vector<int>{0, 1, 0, 0}));
    radio(IdEvery1s)->click();
    EXPECT_TRUE(radio(IdEvery1s)->isChecked()) << "clicking the set button keeps it set";
    radio(IdDstEurope)->click();
    EXPECT_EQ(Marks({153, 150, 151, 152}), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(Marks({115, 116, 117, 118, 120, 121}), (std::vector<int>{0, 1, 0, 0, 1, 0})) << "other groups untouched";

    QTest::keyClick(radio(IdEvery1s), Qt::Key_Right);
    EXPECT_EQ(Marks({115, 116, 117, 118}), (std::vector<int>{0, 0, 1, 0}));
    QTest::keyClick(radio(IdEvery5s), Qt::Key_Left);
    QTest::keyClick(radio(IdEvery1s), Qt::Key_Left);
    QTest::keyClick(radio(IdRealTime), Qt::Key_Left);
    EXPECT_EQ(Marks({115, 116, 117, 118}), (std::vector<int>{0, 0, 0, 1})) << "the arrows go round the group";
    EXPECT_EQ(dialog.focusWidget(), radio(IdEvery10s));

    const Settings edited = dialog.edited();
    EXPECT_EQ(edited.every10s, 1);
    EXPECT_EQ(edited.realTime + edited.every1s + edited.every5s, 0);
}

struct ShownCase {
    const char* name;
    std::function<void(Settings&)> store;
    const char* title;
    int zone;                // the selected row, -1 for none
    std::vector<int> marks;  // 112, 153, 150, 151, 152, 115..118, 120, 121, 130
    int background;
};

TEST_F(SettingsDialogTest, TheComputersZoneSetsTheZoneControlsAsideAndBothChoicesComeBack) {
    const int zoneControls[] = {IdZoneList, IdDaylightCheck, IdDstManual, IdDstUS, IdDstUK, IdDstEurope};
    Settings stored;
    stored.systemTimeZone = 1;
    dialog.fill(stored);
    for (const int id : zoneControls) EXPECT_FALSE(dialog.control(id)->isEnabled()) << id;
    EXPECT_TRUE(dialog.control(IdTitleField)->isEnabled());

    Control<QAbstractButton>(IdSystemTimeZone)->click();
    for (const int id : zoneControls) EXPECT_TRUE(dialog.control(id)->isEnabled()) << id;
    Control<QAbstractButton>(IdPreciseEphemeris)->click();
    const Settings edited = dialog.edited();
    EXPECT_EQ(edited.systemTimeZone, 0);
    EXPECT_EQ(edited.preciseEphemeris, 1);

    dialog.fill(FirstRunSettings());
    EXPECT_TRUE(Control<QAbstractButton>(IdSystemTimeZone)->isChecked());
    EXPECT_TRUE(Control<QAbstractButton>(IdPreciseEphemeris)->isChecked());
    EXPECT_FALSE(dialog.control(IdZoneList)->isEnabled());
}

// A named zone takes the place of the rows: they are set aside while it is
// chosen, and come back when it is cleared.
TEST_F(SettingsDialogTest, ANamedZoneSetsTheZoneRowsAside) {
    Settings stored;
    stored.timeZoneName = "Asia/Tokyo";
    dialog.fill(stored);
    EXPECT_FALSE(dialog.control(IdZoneList)->isEnabled());
    EXPECT_FALSE(dialog.control(IdDaylightCheck)->isEnabled());
    auto* named = dialog.siteAndZoneWindow().findChild<QComboBox*>("namedZone");
    ASSERT_NE(named, nullptr);
    named->setCurrentIndex(0);  // none: the row
    EXPECT_TRUE(dialog.control(IdZoneList)->isEnabled());
    EXPECT_EQ(dialog.edited().timeZoneName.view(), "");
}

TEST_F(SettingsDialogTest, OpensWithTheSettingsAndGivesThemBackAsLeft) {
    const ShownCase cases[] = {
        {"defaults", [](Settings&) {}, "Mars C.M.=~C", 5, {1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0}, 0},
        {"every choice changed",
         [](Settings& s) {
             s.iconTitle = "~W ~C\xB0";
             s.zoneRow = 13;
             s.daylightSaving = 0;
             s.dstUS = 0;
             s.dstUK = 1;
             s.realTime = 0;
             s.every5s = 1;
             s.normalRotation = 0;
             s.reverseRotation = 1;
             s.backgroundRow = 5;
             s.alwaysOnTop = 1;
         },
         "~W ~C\u00B0", 13, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1}, 5},
        {"rows outside the lists select nothing; flags of 5 show set",
         [](Settings& s) {
             s.zoneRow = 40;
             s.backgroundRow = -2;
             s.alwaysOnTop = 5;
         },
         "Mars C.M.=~C", -1, {1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1}, -1},
        // Exactly one update mode shows, the one in force, and comes back alone.
        {"no update mode shows Real-Time", [](Settings& s) { s.realTime = 0; }, "Mars C.M.=~C", 5,
         {1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0}, 0},
        {"every update mode at -1 shows the one in force",
         [](Settings& s) { s.realTime = s.every1s = s.every5s = s.every10s = -1; }, "Mars C.M.=~C", 5,
         {1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0}, 0},
    };
    const int markIds[] = {112, 153, 150, 151, 152, 115, 116, 117, 118, 120, 121, 130};
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings stored;
        c.store(stored);
        dialog.fill(stored);
        EXPECT_EQ(Control<QLineEdit>(IdTitleField)->text(), QString::fromUtf8(c.title));
        auto* zones = Control<QComboBox>(IdZoneList);
        ASSERT_EQ(zones->count(), static_cast<int>(ZoneTable.size()));
        for (int row = 0; row < zones->count(); ++row) EXPECT_EQ(zones->itemText(row), FromProgramText(ZoneTable[row].label));
        auto* backgrounds = Control<QComboBox>(IdBackgroundList);
        ASSERT_EQ(backgrounds->count(), static_cast<int>(BackgroundTable.size()));
        for (int row = 0; row < backgrounds->count(); ++row)
            EXPECT_EQ(backgrounds->itemText(row), FromProgramText(BackgroundTable[row].name));
        EXPECT_EQ(zones->currentIndex(), c.zone);
        EXPECT_EQ(backgrounds->currentIndex(), c.background);
        std::vector<int> marks;
        for (int id : markIds) marks.push_back(Control<QAbstractButton>(id)->isChecked());
        EXPECT_EQ(marks, c.marks);

        // Left as it opened, it gives back the same settings, a list without
        // a selection keeping its stored row; the marks come back as 0 or 1.
        Settings expected = WithOneUpdateMode(stored);
        if (expected.alwaysOnTop) expected.alwaysOnTop = 1;
        EXPECT_EQ(dialog.edited(), expected);
    }
}

TEST_F(SettingsDialogTest, EditsComeBackInTheSettings) {
    Settings stored;
    stored.restoredIntervalSeconds = 7;  // a setting of the file alone
    stored.versionMinor = 1;
    dialog.fill(stored);
    Control<QLineEdit>(IdTitleField)->setText("Mars ~C ~D");
    Control<QComboBox>(IdZoneList)->setCurrentIndex(0);
    Control<QCheckBox>(IdDaylightCheck)->click();
    Control<QRadioButton>(IdDstUK)->click();
    Control<QRadioButton>(IdEvery5s)->click();
    Control<QComboBox>(IdBackgroundList)->setCurrentIndex(3);
    Control<QCheckBox>(IdAlwaysOnTop)->click();
    Control<QRadioButton>(IdReverseRotation)->click();
    Control<QPushButton>(IdClearSkies)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    Settings expected = stored;
    expected.iconTitle = "Mars ~C ~D";
    expected.zoneRow = 0;
    expected.daylightSaving = 0;
    expected.dstUS = 0;
    expected.dstUK = 1;
    expected.realTime = 0;
    expected.every5s = 1;
    expected.backgroundRow = 3;
    expected.alwaysOnTop = 1;
    expected.normalRotation = 0;
    expected.reverseRotation = 1;
    EXPECT_EQ(dialog.edited(), expected);
}

TEST_F(SettingsDialogTest, TitleTakesAtMostFiftyNineCharactersAsTheyAreTyped) {
    const struct {
        QString typed;
        QString shown;  // what the field holds after the typing
        std::string stored;
    } cases[] = {{"", "", ""},
                 {QString(70, 'x'), QString(59, 'x'), std::string(59, 'x')},
                 {QString(70, QChar(0xE9)), QString(59, QChar(0xE9)), std::string(59, '\xE9')},  // one byte each
                 {"Plain", "Plain", "Plain"}};
    auto* title = Control<QLineEdit>(IdTitleField);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.size());
        title->clear();
        // Key by key, as typed (QTest::keyClicks knows ASCII only).
        for (const QChar typed : c.typed)
            QTest::sendKeyEvent(QTest::Click, title, static_cast<Qt::Key>(typed.toUpper().unicode()), QString(typed), {});
        EXPECT_EQ(title->text(), c.shown) << "the keys past the 59th do nothing";
        EXPECT_EQ(dialog.edited().iconTitle.view(), c.stored);
    }
}

TEST_F(SettingsDialogTest, TheOpenListsShowEveryRowWhole) {
    for (const int id : {IdZoneList, IdBackgroundList}) {
        SCOPED_TRACE(id);
        auto* list = Control<QComboBox>(id);
        list->showPopup();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(view->isVisible());
        for (int row = 0; row < list->count(); ++row) {
            SCOPED_TRACE(list->itemText(row).toStdString());
            const QModelIndex index = list->model()->index(row, 0);
            const int needed = view->sizeHintForIndex(index).width();
            EXPECT_GT(needed, view->fontMetrics().horizontalAdvance(list->itemText(row)))
                << "the room a row asks for holds its text";
            EXPECT_LE(needed, view->visualRect(index).width());
        }
        list->hidePopup();
    }
    EXPECT_GT(Control<QComboBox>(IdZoneList)->view()->viewport()->width(),
              Control<QComboBox>(IdZoneList)->fontMetrics().horizontalAdvance(
                  FromProgramText(ZoneTable[7].label)))  // "- 7:00 MST Mountain Standard Time"
        << "the longest label";
}

TEST_F(SettingsDialogTest, DraggedByItsBackgroundAndLabelsNotByItsControls) {
    QLabel* label = nullptr;
    for (QWidget* widget : dialog.controls())
        if (auto* found = qobject_cast<QLabel*>(widget); found && !found->text().isEmpty()) label = found;
    ASSERT_NE(label, nullptr);
    const struct {
        const char* name;
        QWidget* pressed;
        QPoint at;
        bool moves;
    } cases[] = {{"background", &dialog, QPoint(1, 1), true},
                 {"label", label, label->rect().center(), true},
                 {"title field", dialog.control(IdTitleField), QPoint(4, 4), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint before = dialog.pos();
        QTest::mousePress(c.pressed, Qt::LeftButton, {}, c.at);
        QTest::mouseMove(c.pressed, c.at + QPoint(30, 20));
        QTest::mouseRelease(c.pressed, Qt::LeftButton, {}, c.at + QPoint(30, 20));
        EXPECT_EQ(dialog.pos(), before + (c.moves ? QPoint(30, 20) : QPoint()));
    }
}

TEST_F(SettingsDialogTest, F1AsksForHelp) {
    QSignalSpy asked(&dialog, &SettingsDialog::helpRequested);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(dialog.focusWidget(), Qt::Key_F1);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
}


template <typename Widget>
Widget* PanelField(const SettingsDialog& dialog, const char* name) {
    auto* widget = dialog.siteAndZoneWindow().findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

Settings WithSite(std::string_view name, int latitude, int longitude, std::string_view zone) {
    Settings settings;
    settings.siteKnown = 1;
    settings.siteName = name;
    settings.siteLatitude = static_cast<std::int16_t>(latitude);
    settings.siteLongitude = static_cast<std::int16_t>(longitude);
    settings.siteZone = zone;
    return settings;
}

TEST_F(SettingsDialogTest, TheSiteAndZoneStripLeavesEveryOldControlClear) {
    auto* strip = dialog.findChild<QWidget*>("siteAndZoneStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(dialog.rect().contains(strip->geometry()));
    for (QWidget* widget : dialog.controls())
        EXPECT_FALSE(strip->geometry().intersects(widget->geometry())) << widget->objectName().toStdString();
}

TEST_F(SettingsDialogTest, ANamedZoneTheSiteWithItsZoneAndTheSunsLimitComeBackAsFilled) {
    struct Case {
        const char* name;
        Settings settings;
    };
    std::vector<Case> cases;
    {
        Settings tokyo = WithSite("Kawaguchi", 3565, 13974, "Asia/Tokyo");
        tokyo.timeZoneName = "Asia/Tokyo";
        tokyo.sunLimit = -120;
        cases.push_back({"north, east, nautical", tokyo});
        Settings south = WithSite("Observatorio", -3461, -5838, "America/Argentina/Buenos_Aires");
        south.timeZoneName = "Europe/Paris";
        south.sunLimit = -180;
        cases.push_back({"south, west, astronomical", south});
        Settings mean = WithSite("Backyard", 5120, -15, "");
        mean.sunLimit = 100;
        cases.push_back({"no zone of its own, the highest typed limit", mean});
        Settings typed = WithSite("", 1, 17999, "Pacific/Auckland");
        typed.sunLimit = -25;
        cases.push_back({"a typed limit in tenths", typed});
        cases.push_back({"the stored defaults: no site, the row, civil", Settings{}});
        Settings handEdited = WithSite("Far", 9500, -20000, "");
        handEdited.siteKnown = 5;
        handEdited.sunLimit = 500;
        cases.push_back({"hand-edited values out of range, left alone", handEdited});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.fill(c.settings);
        EXPECT_EQ(PanelField<QCheckBox>(dialog, "siteKnown")->isChecked(), c.settings.siteKnown != 0);
        const Settings back = dialog.edited();
        EXPECT_EQ(back.timeZoneName.view(), c.settings.timeZoneName.view());
        EXPECT_EQ(back.siteKnown, c.settings.siteKnown);
        EXPECT_EQ(back.siteName.view(), c.settings.siteName.view());
        EXPECT_EQ(back.siteLatitude, c.settings.siteLatitude);
        EXPECT_EQ(back.siteLongitude, c.settings.siteLongitude);
        EXPECT_EQ(back.siteZone.view(), c.settings.siteZone.view());
        EXPECT_EQ(back.sunLimit, c.settings.sunLimit);
        EXPECT_TRUE(back == c.settings);
    }
}

SavedSite Saved(std::string_view name, int latitude, int longitude, std::string_view zone) {
    SavedSite site;
    site.name = name;
    site.latitude = static_cast<std::int16_t>(latitude);
    site.longitude = static_cast<std::int16_t>(longitude);
    site.zone = zone;
    return site;
}

SavedSite CurrentSite(const Settings& settings) {
    return Saved(settings.siteName.view(), settings.siteLatitude, settings.siteLongitude, settings.siteZone.view());
}

QStringList SavedNames(const SettingsDialog& dialog) {
    QStringList names;
    auto* list = PanelField<QComboBox>(dialog, "savedSites");
    for (int row = 0; row < list->count(); ++row) names << list->itemText(row);
    return names;
}

void Choose(const SettingsDialog& dialog, const QString& name) {
    auto* list = PanelField<QComboBox>(dialog, "savedSites");
    const int row = list->findText(name);
    ASSERT_GE(row, 0) << name.toStdString();
    list->setCurrentIndex(row);
}

void TypeSite(const SettingsDialog& dialog, const QString& name, double latitude, int south, double longitude,
              int west, const QString& zone) {
    PanelField<QLineEdit>(dialog, "siteName")->setText(name);
    PanelField<QDoubleSpinBox>(dialog, "latitude")->setValue(latitude);
    PanelField<QComboBox>(dialog, "northSouth")->setCurrentIndex(south);
    PanelField<QDoubleSpinBox>(dialog, "longitude")->setValue(longitude);
    PanelField<QComboBox>(dialog, "eastWest")->setCurrentIndex(west);
    PanelField<QComboBox>(dialog, "siteZone")->setEditText(zone);
}

TEST_F(SettingsDialogTest, KeptSitesAreChosenBackAsTheCurrentSiteAndAKeptNameIsReplaced) {
    dialog.fill(WithSite("Home", 4000, 1000, "Europe/Rome"));
    auto* keep = PanelField<QPushButton>(dialog, "keepSite");
    keep->click();
    TypeSite(dialog, QString::fromUtf8("Plateau de Calern \u00e9t\u00e9"), 31.25, 1, 70.5, 1, "America/Santiago");
    keep->click();
    EXPECT_EQ(SavedNames(dialog), (QStringList{"Home", QString::fromUtf8("Plateau de Calern \u00e9t\u00e9")}));

    const SavedSite home = Saved("Home", 4000, 1000, "Europe/Rome");
    const SavedSite calern = Saved("Plateau de Calern \xe9t\xe9", -3125, -7050, "America/Santiago");
    Choose(dialog, "Home");
    EXPECT_EQ(CurrentSite(dialog.edited()), home);
    Choose(dialog, QString::fromUtf8("Plateau de Calern \u00e9t\u00e9"));
    Settings edited = dialog.edited();
    EXPECT_EQ(edited.siteKnown, 1);
    EXPECT_EQ(CurrentSite(edited), calern);
    EXPECT_EQ(edited.savedSites[0].site, home);
    EXPECT_EQ(edited.savedSites[1].site, calern);
    EXPECT_FALSE(edited.savedSites[0].asInFile) << "a kept site is written";

    // Choosing the chosen one again undoes an edit of the fields.
    PanelField<QDoubleSpinBox>(dialog, "latitude")->setValue(10);
    emit PanelField<QComboBox>(dialog, "savedSites")->activated(1);
    EXPECT_EQ(CurrentSite(dialog.edited()), calern);

    // The same name again takes the saved site's place.
    Choose(dialog, "Home");
    PanelField<QDoubleSpinBox>(dialog, "latitude")->setValue(41.5);
    keep->click();
    edited = dialog.edited();
    EXPECT_EQ(SavedNames(dialog).size(), 2);
    EXPECT_EQ(edited.savedSites[0].site, Saved("Home", 4150, 1000, "Europe/Rome"));
    EXPECT_EQ(edited.savedSites[1].site, calern);
}

TEST_F(SettingsDialogTest, RemovingASavedSiteFreesItsSlotAndLeavesTheCurrentSite) {
    Settings before = WithSite("Home", 4000, 1000, "Europe/Rome");
    before.savedSites[0] = {Saved("Home", 4000, 1000, "Europe/Rome"), true, false};
    before.savedSites[1] = {Saved("Dark", 4100, 1100, ""), true, false};
    dialog.fill(before);
    auto* remove = PanelField<QPushButton>(dialog, "removeSite");
    EXPECT_FALSE(remove->isEnabled()) << "nothing is chosen yet";
    Choose(dialog, "Dark");
    ASSERT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(SavedNames(dialog), QStringList{"Home"});
    const Settings after = dialog.edited();
    EXPECT_EQ(after.savedSites[0], before.savedSites[0]);
    EXPECT_EQ(after.savedSites[1], SavedSiteSlot{});
    EXPECT_EQ(CurrentSite(after), Saved("Dark", 4100, 1100, "")) << "choosing it made it current; removing does not undo that";
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(SettingsDialogTest, SlotsLeftAloneComeBackAsFilledAndAnUnreadableOneIsNeverTaken) {
    Settings before = WithSite("Home", 4000, 1000, "Europe/Rome");
    before.savedSites[0] = {Saved("Home", 4000, 1000, "Europe/Rome"), true, false};
    before.savedSites[1] = {std::nullopt, true, true};
    before.savedSites[2] = {std::nullopt, true, false};  // "Site3=" after a removal
    before.savedSites[5] = {Saved("Remote", -3127, 14906, "Australia/Sydney"), true, false};
    dialog.fill(before);
    EXPECT_TRUE(dialog.edited() == before);
    EXPECT_EQ(SavedNames(dialog), (QStringList{"Home", "Remote"}));
    auto* reason = PanelField<QLabel>(dialog, "savedSitesReason");
    EXPECT_TRUE(reason->text().startsWith("Site2 ")) << reason->text().toStdString();

    // New sites go to the free slots, in order, and then no further.
    auto* keep = PanelField<QPushButton>(dialog, "keepSite");
    const std::size_t freeSlots[] = {2, 3, 4, 6, 7};
    for (std::size_t i = 0; i < std::size(freeSlots); ++i) {
        TypeSite(dialog, QString("Site %1").arg(i), 10, 0, 20, 0, "");
        keep->click();
        EXPECT_EQ(dialog.edited().savedSites[freeSlots[i]].site, Saved(QString("Site %1").arg(i).toStdString(), 1000, 2000, ""));
    }
    TypeSite(dialog, "One too many", 10, 0, 20, 0, "");
    keep->click();
    EXPECT_TRUE(reason->text().contains("remove one")) << reason->text().toStdString();
    const Settings after = dialog.edited();
    for (const std::size_t untouched : {0, 1, 5}) EXPECT_EQ(after.savedSites[untouched], before.savedSites[untouched]) << untouched;
    EXPECT_EQ(SavedNames(dialog).size(), 7);
}

TEST_F(SettingsDialogTest, ZonesAreListedWithTheirOffsetAndFoundByAnyPartOfTheirName) {
    auto* zone = PanelField<QComboBox>(dialog, "namedZone");
    ASSERT_NE(zone, nullptr);
    // Tokyo keeps one offset all year.
    EXPECT_GE(zone->findText("Asia/Tokyo (UTC+9:00)"), 0);
    QCompleter* completer = zone->completer();
    completer->setCompletionPrefix("tokyo");
    ASSERT_GE(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), "Asia/Tokyo (UTC+9:00)");

    // The site's zone says what none means.
    EXPECT_EQ(PanelField<QComboBox>(dialog, "siteZone")->currentText(), "none: local mean time");
}

TEST_F(SettingsDialogTest, TypingACityFillsTheSiteFromThePlaceList) {
    if (!ReadZonePlaces()) GTEST_SKIP() << "no zone1970.tab on this system";
    auto* places = PanelField<QComboBox>(dialog, "placeList");
    ASSERT_NE(places, nullptr);
    QTest::keyClicks(places->lineEdit(), "Tokyo");
    const Settings site = dialog.edited();
    EXPECT_EQ(site.siteKnown, 1);
    EXPECT_EQ(site.siteLatitude, 3565);
    EXPECT_EQ(site.siteLongitude, 13974);
    EXPECT_EQ(site.siteZone.view(), "Asia/Tokyo");
    EXPECT_EQ(site.siteName.view(), "Tokyo");
    EXPECT_EQ(dialog.findChild<QLabel*>("siteAndZoneSummary")->text(), "zone row; Tokyo 35.65 N 139.74 E");
}

TEST(SiteAndZonePanel, WithoutThePlaceListItSaysSoAndTypedCoordinatesStillCount) {
    TestApplication();
    SiteAndZonePanel panel(nullptr, [] { return Result<std::vector<ZonePlace>>(Failure{"no zone1970.tab"}); });
    panel.fill(Settings{});
    auto* reason = panel.findChild<QLabel*>("placeReason");
    ASSERT_NE(reason, nullptr);
    EXPECT_FALSE(reason->isHidden());
    EXPECT_TRUE(reason->text().contains("no zone1970.tab")) << reason->text().toStdString();
    EXPECT_EQ(panel.findChild<QComboBox*>("placeList")->count(), 0);

    panel.findChild<QCheckBox*>("siteKnown")->setChecked(true);
    panel.findChild<QDoubleSpinBox*>("latitude")->setValue(12.5);
    panel.findChild<QComboBox*>("northSouth")->setCurrentIndex(1);
    panel.findChild<QDoubleSpinBox*>("longitude")->setValue(77.25);
    Settings settings;
    panel.editInto(settings);
    EXPECT_EQ(settings.siteKnown, 1);
    EXPECT_EQ(settings.siteLatitude, -1250);
    EXPECT_EQ(settings.siteLongitude, 7725);
    EXPECT_EQ(settings.siteZone.view(), "");
}

TEST_F(SettingsDialogTest, AZoneNameTheDatabaseRefusesIsNotSavedAndSaysWhy) {
    const char* refused[] = {"Mars/Olympus_Mons", "../../etc/passwd", "Asia/Tokio"};
    for (const char* field : {"namedZone", "siteZone"}) {
        for (const char* typed : refused) {
            SCOPED_TRACE(std::string(field) + ": " + typed);
            Settings before = WithSite("Home", 4000, 1000, "Europe/Rome");
            before.timeZoneName = "Europe/Paris";
            dialog.fill(before);
            auto* zone = PanelField<QComboBox>(dialog, field);
            ASSERT_NE(zone, nullptr);
            zone->lineEdit()->selectAll();
            QTest::keyClicks(zone->lineEdit(), typed);
            const Settings after = dialog.edited();
            EXPECT_EQ(after.timeZoneName.view(), "Europe/Paris");
            EXPECT_EQ(after.siteZone.view(), "Europe/Rome");
            auto* reason = PanelField<QLabel>(dialog, (std::string(field) + "Reason").c_str());
            EXPECT_FALSE(reason->isHidden());
            EXPECT_FALSE(reason->text().isEmpty());
        }
    }
    // A name typed whole, without its offset, is taken; clearing it falls back to the row.
    dialog.fill(Settings{});
    auto* zone = PanelField<QComboBox>(dialog, "namedZone");
    zone->setEditText("America/New_York");
    EXPECT_EQ(dialog.edited().timeZoneName.view(), "America/New_York");
    EXPECT_TRUE(PanelField<QLabel>(dialog, "namedZoneReason")->isHidden());
    zone->setEditText("");
    EXPECT_EQ(dialog.edited().timeZoneName.view(), "");
}

TEST_F(SettingsDialogTest, NoSiteKeepsSiteKnownOffAndTheStoredSite) {
    const Settings before = WithSite("Home", 4000, 1000, "Europe/Rome");
    dialog.fill(before);
    auto* known = PanelField<QCheckBox>(dialog, "siteKnown");
    known->setChecked(false);
    EXPECT_FALSE(PanelField<QDoubleSpinBox>(dialog, "latitude")->isEnabled());
    const Settings after = dialog.edited();
    EXPECT_EQ(after.siteKnown, 0);
    EXPECT_EQ(after.siteLatitude, 4000);
    EXPECT_EQ(after.siteZone.view(), "Europe/Rome");
}

TEST_F(SettingsDialogTest, TheComputersZoneSetsTheNamedZoneAside) {
    auto* own = Control<QAbstractButton>(IdSystemTimeZone);
    auto* zone = PanelField<QComboBox>(dialog, "namedZone");
    own->setChecked(true);
    EXPECT_FALSE(zone->isEnabled());
    own->setChecked(false);
    EXPECT_TRUE(zone->isEnabled());
}

// With KESTRANE_SCREENSHOT set to a file: the dialog beside its Site & Zone
// window, filled, for the documentation.
TEST_F(SettingsDialogTest, PicturesTheDialogWithItsSiteAndZone) {
    Settings settings = WithSite("Tokyo", 3565, 13974, "Asia/Tokyo");
    settings.timeZoneName = "Asia/Tokyo";
    settings.sunLimit = -120;
    const auto keep = [&](std::size_t slot, std::string_view name, std::int16_t latitude, std::int16_t longitude,
                          std::string_view zone) {
        settings.savedSites[slot].site = SavedSite{FixedText<49>(name), latitude, longitude, FixedText<65>(zone)};
    };
    keep(0, "Tokyo", 3565, 13974, "Asia/Tokyo");
    keep(1, "Nobeyama dark site", 3594, 13847, "Asia/Tokyo");
    keep(2, "Remote telescope, Rio Hurtado", -3053, -7102, "America/Santiago");
    dialog.fill(settings);
    dialog.siteAndZoneWindow().show();
    dialog.siteAndZoneWindow().adjustSize();
    const QPixmap left = dialog.grab();
    const QPixmap right = dialog.siteAndZoneWindow().grab();
    ASSERT_FALSE(left.isNull());
    ASSERT_FALSE(right.isNull());
    const char* file = std::getenv("KESTRANE_SCREENSHOT");
    if (!file) return;
    QPixmap both(left.width() + 8 + right.width(), std::max(left.height(), right.height()));
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, left);
    painter.drawPixmap(left.width() + 8, 0, right);
    painter.end();
    EXPECT_TRUE(both.save(file));
}

}  // namespace
}  // namespace kestrane
