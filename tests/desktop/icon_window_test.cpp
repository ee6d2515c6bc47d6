// The window as the desktop shows it: the minimized picture on every
// background, what the window shows in each state, the icon handed over only
// when it changed, caption and stay-on-top, the menu, and the reports of
// what the user and the desktop do.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "icon_pictures.h"
#include "night_vision.h"
#include "qt_desktop.h"
#include "qt_test_support.h"
#include "window_menu.h"

namespace kestrane {
namespace {

TEST(IconPicturesTest, EachBackgroundIsItsSquareWithTheFramePictureOnIt) {
    TestApplication();
    const struct {
        int row;
        QRgb outline;  // 0: transparent
        QRgb fill;
    } rows[] = {{0, 0xFF000000, 0xFF000000}, {1, 0, 0},
                {2, 0xFFFFFFFF, 0xFFFFFFFF}, {3, 0xFF000000, 0xFF404040},
                {4, 0xFF000000, 0xFF808080}, {5, 0xFF000000, 0xFFC0C0C0},
                {9, 0xFF000000, 0xFF000000}, {-1, 0xFF000000, 0xFF000000}};  // out of range: the first row
    const QImage frame = LoadProgramIcon("MARS07").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(frame.size(), QSize(32, 32));
    ASSERT_EQ(qAlpha(frame.pixel(16, 16)), 255);
    IconPictures pictures;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        const QImage picture = pictures.picture(7, row.row).image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(36, 36));
        for (QPoint corner : {QPoint(0, 0), QPoint(35, 0), QPoint(0, 35), QPoint(35, 35), QPoint(17, 0)})
            EXPECT_EQ(picture.pixel(corner), row.outline) << corner.x() << "," << corner.y();
        EXPECT_EQ(picture.pixel(1, 1), row.fill);
        EXPECT_EQ(picture.pixel(34, 34), row.fill);
        EXPECT_EQ(picture.pixel(2, 2), row.fill) << "the picture's own corner lets the background through";
        EXPECT_EQ(picture.pixel(18, 18), frame.pixel(16, 16)) << "the frame's picture at (2, 2)";
    }
}

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }
QImage Argb(const QPixmap& pixmap) { return Argb(pixmap.toImage()); }

TEST(IconPicturesTest, EverySizeIsTheSameFrameScaledByAWholeFactorWithCrispPixels) {
    TestApplication();
    const QImage frame = Argb(LoadProgramIcon("MARS07"));
    const QImage classic = Argb(DrawMinimizedPicture(frame, Background::Gray));
    ASSERT_EQ(classic.size(), QSize(36, 36));
    EXPECT_TRUE(IsEnlargedCopy(classic, Argb(DrawMinimizedPicture(frame, Background::Gray, 72)), 2))
        << "twice the size is the old picture with every pixel doubled";
    EXPECT_TRUE(IsEnlargedCopy(classic, Argb(DrawMinimizedPicture(frame, Background::Gray, 108)), 3));

    // On the transparent background the frame itself shows, centred.
    const struct {
        int side;
        int factor;  // the frame's scale: 2 doubles it; -2 halves it
    } sizes[] = {{16, -2}, {22, -2}, {24, -2}, {32, 1}, {36, 1}, {48, 1}, {64, 2}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.side);
        const QImage picture = Argb(DrawMinimizedPicture(frame, Background::Transparent, size.side));
        ASSERT_EQ(picture.size(), QSize(size.side, size.side));
        const int shown = size.factor > 0 ? 32 * size.factor : 32 / -size.factor;
        const QImage framePart = picture.copy((size.side - shown) / 2, (size.side - shown) / 2, shown, shown);
        if (size.factor > 0) {
            EXPECT_TRUE(IsEnlargedCopy(frame, framePart, size.factor)) << "the frame, each pixel a block";
        } else {
            // Halved: each pixel the average of its block of four.
            const QRgb a = frame.pixel(16, 16), b = frame.pixel(17, 16), c = frame.pixel(16, 17), d = frame.pixel(17, 17);
            EXPECT_EQ(qRed(framePart.pixel(8, 8)), (qRed(a) + qRed(b) + qRed(c) + qRed(d)) / 4);
        }
    }
}

TEST(IconPicturesTest, TheIconOffersItsSizesAndDrawsEachAtTheDevicesPixels) {
    TestApplication();
    IconPictures pictures;
    const IconPictures::Picture& picture = pictures.picture(3, 4);
    const QList<QSize> offered = picture.icon.availableSizes();
    EXPECT_EQ(offered, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    const QImage frame = LoadProgramIcon("MARS03");
    for (const QSize size : offered)
        EXPECT_EQ(Argb(picture.icon.pixmap(size, 1.0)), Argb(DrawMinimizedPicture(frame, Background::Gray, size.width())))
            << size.width();

    // At a scale of 2 (QT_SCALE_FACTOR=2) the desktop asks for twice the
    // pixels, and the picture of that size comes, not the small one stretched.
    const QPixmap doubled = picture.icon.pixmap(QSize(36, 36), 2.0);
    EXPECT_EQ(doubled.deviceIndependentSize(), QSizeF(36, 36));
    EXPECT_TRUE(IsEnlargedCopy(Argb(picture.image), Argb(doubled), 2));

    // A tray's 22-pixel slot at scale 2, painted as the tray paints it.
    QImage slot(44, 44, QImage::Format_ARGB32_Premultiplied);
    slot.setDevicePixelRatio(2);
    slot.fill(Qt::transparent);
    QPainter painter(&slot);
    picture.icon.paint(&painter, QRect(0, 0, 22, 22));
    painter.end();
    slot.setDevicePixelRatio(1);
    EXPECT_EQ(Argb(slot), Argb(DrawMinimizedPicture(frame, Background::Gray, 44)));
}

Shown SampleShown(int frame = 1) {
    Shown shown;
    shown.caption = "Mars C.M.=69.80\xB0";
    shown.frame = frame;
    shown.backgroundRow = 3;
    shown.clockLine = "Sat Jan 01 12:00:00 2000\n";
    shown.meridianLine = "Current Meridian....: 69.796594\xB0\r\n";
    return shown;
}

// Minimized yet on screen (no window manager): the picture on the window's colour.
QImage ExpectedPicture(const QImage& picture, const QColor& window) {
    QImage expected(IconWindow::ClientSize, QImage::Format_ARGB32_Premultiplied);
    expected.fill(window);
    QPainter(&expected).drawImage(0, 0, picture);
    return expected.convertToFormat(QImage::Format_ARGB32);
}

QImage Grabbed(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

class IconWindowTest : public testing::Test {
protected:
    IconWindow& window() { return desktop.window(); }

    QApplication& application = TestApplication();
    QtDesktop desktop;
};

struct StateCase {
    const char* name;
    std::function<void(IconWindow&)> enter;
    bool showsPicture;   // else the two lines
    bool iconPublished;  // the picture handed to the desktop as the window's icon
};

void PrintTo(const StateCase& row, std::ostream* out) { *out << row.name; }

class WhatTheWindowShows : public IconWindowTest, public testing::WithParamInterface<StateCase> {};

TEST_P(WhatTheWindowShows, InItsState) {
    const StateCase& row = GetParam();
    row.enter(window());
    desktop.Publish({SampleShown()});
    EXPECT_EQ(window().windowTitle(), QString::fromUtf8("Mars C.M.=69.80\u00B0")) << "in every state";
    const QImage picture = IconPictures().picture(1, 3).image;
    if (row.showsPicture) {
        EXPECT_EQ(Grabbed(window()), ExpectedPicture(picture, window().palette().window().color()));
    } else {
        const QImage lines = ExpectedJ2000Lines();
        EXPECT_EQ(Grabbed(window()), lines);
        QImage blank(lines.size(), QImage::Format_ARGB32);
        blank.fill(Qt::white);
        EXPECT_NE(lines, blank) << "not blank";
    }
    EXPECT_EQ(!window().windowIcon().isNull(), row.iconPublished);
    if (row.iconPublished) {
        EXPECT_EQ(window().picture(), picture);
    }
}

INSTANTIATE_TEST_SUITE_P(
    IconWindow, WhatTheWindowShows,
    testing::Values(StateCase{"NotYetShown", [](IconWindow&) {}, false, false},
                    StateCase{"Restored", [](IconWindow& w) { w.show(); }, false, false},
                    StateCase{"Minimized", [](IconWindow& w) { w.showMinimized(); }, true, true},
                    StateCase{"RestoredAfterMinimized",
                              [](IconWindow& w) {
                                  w.showMinimized();
                                  w.showNormal();
                              },
                              false, false}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The restored lines take the desktop's palette, light or dark, and follow it
// when it changes; night vision overrides it until it is turned off again.
TEST_F(IconWindowTest, TheLinesFollowTheDesktopsPaletteAndNightVision) {
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Base, QColor(30, 30, 34));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(40, 40, 44));
    window().show();
    Publication publication{SampleShown()};
    desktop.Publish(publication);
    EXPECT_EQ(Grabbed(window()), ExpectedJ2000Lines());

    // The desktop's change reaches the windows through the event loop.
    const auto desktopPalette = [](const QPalette& palette) {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();
    };
    desktopPalette(dark);
    EXPECT_EQ(Grabbed(window()), ExpectedJ2000Lines(QColor(30, 30, 34), QColor(230, 230, 230))) << "dark theme";

    publication.settings.nightVision = 1;
    desktop.Publish(publication);
    const QPalette night = NightVisionPalette();
    EXPECT_EQ(Grabbed(window()), ExpectedJ2000Lines(night.color(QPalette::Base), night.color(QPalette::Text)));
    desktopPalette(light);
    EXPECT_EQ(window().palette().color(QPalette::Text), night.color(QPalette::Text)) << "night vision holds";

    publication.settings.nightVision = 0;
    desktop.Publish(publication);
    EXPECT_EQ(Grabbed(window()), ExpectedJ2000Lines()) << "the desktop's palette again";
    desktopPalette(dark);
    EXPECT_EQ(Grabbed(window()), ExpectedJ2000Lines(QColor(30, 30, 34), QColor(230, 230, 230))) << "and follows it";
    desktopPalette(light);
}

TEST_F(IconWindowTest, OnlyAChangedPictureIsHandedOverAndEachPictureKeepsOneIcon) {
    struct IconChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::WindowIconChange;
            return false;
        }
    } handedOver;
    window().installEventFilter(&handedOver);
    window().showMinimized();
    desktop.Publish({SampleShown(1)});
    const qint64 first = window().windowIcon().cacheKey();
    const int once = handedOver.count;
    EXPECT_GT(once, 0);
    desktop.Publish({SampleShown(1)});
    EXPECT_EQ(handedOver.count, once) << "the same picture is not sent again";
    desktop.Publish({SampleShown(2)});
    EXPECT_GT(handedOver.count, once);
    EXPECT_NE(window().windowIcon().cacheKey(), first);
    desktop.Publish({SampleShown(1)});
    EXPECT_EQ(window().windowIcon().cacheKey(), first) << "the same icon again, not a new one for Qt to cache";
}

TEST_F(IconWindowTest, PlaceSizeTitleBarAndStayOnTop) {
    EXPECT_EQ(window().size(), QSize(273, 59));
    EXPECT_EQ(window().minimumSize(), window().maximumSize()) << "no resizing";
    EXPECT_EQ(window().pos(), QPoint(200, 325));
    EXPECT_FALSE(window().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window().cursor().shape(), Qt::UpArrowCursor);

    window().show();
    desktop.SetStayOnTop(true);
    EXPECT_TRUE(window().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window().windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window().isVisible()) << "changing the band does not hide the window";
    desktop.SetStayOnTop(false);
    EXPECT_FALSE(window().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(IconWindowTest, RestoredItComesFullyOnScreenClearOfAPanel) {
    const QRect area = window().screen()->availableGeometry();
    const struct {
        const char* name;
        QPoint placed;
        bool moves;
    } cases[] = {{"past the bottom right", area.bottomRight() - QPoint(100, 20), true},
                 {"above and left of it", area.topLeft() - QPoint(50, 30), true},
                 {"on screen", area.topLeft() + QPoint(10, 10), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window().showMinimized();
        window().move(c.placed);
        window().restore();
        EXPECT_FALSE(window().isMinimized());
        EXPECT_TRUE(area.contains(window().frameGeometry()));
        EXPECT_EQ(window().pos() != c.placed, c.moves);
    }
}

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions()) texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

QStringList Enabled(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->isEnabled()) texts << action->text();
    return texts;
}

TEST_F(IconWindowTest, MenuIsTheSystemMenuGreyedForTheState) {
    WindowMenu& menu = *window().menu();
    EXPECT_EQ(Texts(menu), QStringList({"&About Kestrane...", "-", "C&urrent Meridian", "-", "Mars &Now...",
                                        "&Log This Moment...", "Observing Lo&g...", "&Help", "-", "&Move", "M&inimize", "-", "&Close"}));
    window().showMinimized();
    emit menu.aboutToShow();
    EXPECT_EQ(Enabled(menu), QStringList({"&About Kestrane...", "C&urrent Meridian", "Mars &Now...", "&Log This Moment...",
                                          "Observing Lo&g...", "&Help", "&Close"}));
    window().showNormal();
    emit menu.aboutToShow();
    EXPECT_EQ(Enabled(menu), QStringList({"&About Kestrane...", "Mars &Now...", "&Log This Moment...", "Observing Lo&g...",
                                          "&Help", "&Move", "M&inimize", "&Close"}));

    QSignalSpy closes(&desktop, &QtDesktop::closeRequested);
    QStringList enabledWhileModal = {"not asked"};
    ModalAnswers answers{[&](QWidget& box) {
        emit menu.aboutToShow();
        enabledWhileModal = Enabled(menu);
        QCloseEvent close;
        QCoreApplication::sendEvent(&window(), &close);
        static_cast<QMessageBox&>(box).accept();
    }};
    desktop.ShowBox("Kestrane", "a box", BoxIcon::None);
    EXPECT_TRUE(enabledWhileModal.isEmpty()) << "nothing while a box is up";
    EXPECT_EQ(closes.count(), 0) << "the window is out of reach while a box is up";
}

TEST_F(IconWindowTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheWindow) {
    const struct {
        const char* name;
        std::function<void(QWidget&)> press;
    } ways[] = {
        {"Shift+F10", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_F10, Qt::ShiftModifier); }},
        {"Menu", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Menu); }},
        // As X11 sends the Menu key: a context-menu request from the keyboard, after the key itself.
        {"Menu and its request",
         [](QWidget& w) {
             QTest::keyClick(&w, Qt::Key_Menu);
             QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(500, 500), w.mapToGlobal(QPoint(500, 500)));
             QCoreApplication::sendEvent(&w, &request);
         }},
    };
    for (const bool minimized : {false, true}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (minimized ? ", minimized" : ", restored"));
            if (minimized) window().showMinimized();
            else window().showNormal();
            window().activateWindow();
            QCoreApplication::processEvents();
            WindowMenu& menu = *window().menu();
            QSignalSpy shown(&menu, &QMenu::aboutToShow);
            way.press(window());
            EXPECT_TRUE(menu.isVisible());
            EXPECT_EQ(shown.count(), 1) << "one menu";
            EXPECT_EQ(menu.pos(), window().mapToGlobal(QPoint(0, 0))) << "at the window, not the pointer";
            menu.hide();
        }
    }
}

struct ReportCase {
    const char* name;
    bool minimized;  // the window's state before
    std::function<void(QtDesktop&)> act;
    void (QtDesktop::*report)();
    int times = 1;
};

void PrintTo(const ReportCase& row, std::ostream* out) { *out << row.name; }

class Reports : public IconWindowTest, public testing::WithParamInterface<ReportCase> {};

QAction* MenuItem(QtDesktop& desktop, const QString& text) {
    for (QAction* action : desktop.window().menu()->actions())
        if (action->text() == text) return action;
    return nullptr;
}

TEST_P(Reports, WhatTheUserAndTheDesktopDoBecomesOneReport) {
    const ReportCase& row = GetParam();
    if (row.minimized) window().showMinimized();
    else window().show();
    QCoreApplication::processEvents();  // the platform's answer to showing comes first
    QSignalSpy reported(&desktop, row.report);
    row.act(desktop);
    QCoreApplication::processEvents();  // menu commands are carried out from the event loop
    EXPECT_EQ(reported.count(), row.times);
}

INSTANTIATE_TEST_SUITE_P(
    IconWindow, Reports,
    testing::Values(
        ReportCase{"AboutIsTheSettings", false, [](QtDesktop& d) { MenuItem(d, "&About Kestrane...")->trigger(); },
                   &QtDesktop::settingsRequested},
        ReportCase{"CurrentMeridianRestores", true, [](QtDesktop& d) { MenuItem(d, "C&urrent Meridian")->trigger(); },
                   &QtDesktop::windowRestored},
        ReportCase{"Help", false, [](QtDesktop& d) { MenuItem(d, "&Help")->trigger(); }, &QtDesktop::helpRequested},
        ReportCase{"Minimize", false, [](QtDesktop& d) { MenuItem(d, "M&inimize")->trigger(); },
                   &QtDesktop::windowMinimized},
        ReportCase{"Close", false, [](QtDesktop& d) { MenuItem(d, "&Close")->trigger(); }, &QtDesktop::closeRequested},
        ReportCase{"ClosingTheWindowIsTheCloseCommand", false,
                   [](QtDesktop& d) {
                       QCloseEvent close;
                       QCoreApplication::sendEvent(&d.window(), &close);
                       EXPECT_FALSE(close.isAccepted()) << "the program decides";
                   },
                   &QtDesktop::closeRequested},
        ReportCase{"MinimizedByTheTitleBarOnce", false,
                   [](QtDesktop& d) {
                       d.window().showMinimized();
                       d.window().setWindowState(Qt::WindowMinimized);
                   },
                   &QtDesktop::windowMinimized},
        ReportCase{"RestoredByTheTitleBar", true, [](QtDesktop& d) { d.window().showNormal(); },
                   &QtDesktop::windowRestored},
        ReportCase{"LosingTheFocusAndGainingIt", false,
                   [](QtDesktop& d) {
                       QApplication::setActiveWindow(nullptr);
                       QApplication::setActiveWindow(&d.window());
                   },
                   &QtDesktop::windowActivationChanged, 2},
        ReportCase{"F1IsHelp", false, [](QtDesktop& d) { QTest::keyClick(&d.window(), Qt::Key_F1); },
                   &QtDesktop::helpRequested},
        ReportCase{"CtrlQIsClose", false,
                   [](QtDesktop& d) { QTest::keyClick(&d.window(), Qt::Key_Q, Qt::ControlModifier); },
                   &QtDesktop::closeRequested}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// Counted against the watch itself, because whoever sets the machine's clock
// meanwhile makes real steps too.
TEST_F(IconWindowTest, EachStepOfTheClockIsReported) {
    QSignalSpy watched(&desktop.clockWatch(), &ClockChangeWatch::clockChanged);
    QSignalSpy reported(&desktop, &QtDesktop::clockChanged);
    emit desktop.clockWatch().clockChanged();
    QCoreApplication::processEvents();
    EXPECT_GE(watched.count(), 1);
    EXPECT_EQ(reported.count(), watched.count());
}

TEST(ClockChangeWatchTest, WatchesTheSystemClock) {
    TestApplication();
    ClockChangeWatch watch;
    EXPECT_TRUE(watch.watching()) << "a timerfd with cancel-on-set";
}

}  // namespace
}  // namespace kestrane
