// The icon window as Qt shows it: the minimized picture for every background,
// the restored lines, caption, topmost, the context menu, help, and the
// desktop's events turned into the program's messages.
#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTextBrowser>

#include <cstring>

#include "about_box.h"
#include "about_box_template.h"
#include "ephemeris_state.h"
#include "icon_file.h"
#include "icon_paint.h"
#include "platform_qt_fixture.h"
#include "template_dialog.h"

namespace {

class QtWindow : public QtShellFixture {
protected:
    void SetUp() override {
        QtShellFixture::SetUp();
        OpenQtWindow();
    }

    QImage PaintIcon(int background, const char* icon = "MARS01") {
        Settings.BackgroundSelection = background;
        std::strcpy(CurrentIconName, icon);
        PaintIconWindow(MainWindow);
        QCoreApplication::processEvents();
        return Qt->IconPicture(MainWindow);
    }

    static QRgb IconPixel(const char* name, int x, int y) {
        QFile file(QString(":/icons/%1.ico").arg(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        IconPicture picture;
        EXPECT_TRUE(DecodeIconFile(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size()), picture));
        return picture.Pixels.at(static_cast<std::size_t>(y * picture.Width + x));
    }
};

TEST_F(QtWindow, MinimizedPictureIsTheBackgroundSquareWithTheFrameOnIt) {
    ActivePlatform().ShowWindow(MainWindow, SW_MINIMIZE);
    ASSERT_EQ(IconicState, 1);
    const struct {
        int Row;
        QRgb Outline;  // 0: transparent
        QRgb Fill;
    } rows[] = {{0, 0xFF000000, 0xFF000000}, {1, 0, 0},  {2, 0xFFFFFFFF, 0xFFFFFFFF},
                {3, 0xFF000000, 0xFF404040}, {4, 0xFF000000, 0xFF808080}, {5, 0xFF000000, 0xFFC0C0C0}};
    const QRgb disc = IconPixel("MARS01", 16, 16);
    ASSERT_EQ(qAlpha(disc), 255);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Row);
        const QImage picture = PaintIcon(row.Row).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(36, 36));
        for (QPoint corner : {QPoint(0, 0), QPoint(35, 0), QPoint(0, 35), QPoint(35, 35), QPoint(17, 0)})
            EXPECT_EQ(picture.pixel(corner), row.Outline) << corner.x() << "," << corner.y();
        EXPECT_EQ(picture.pixel(1, 1), row.Fill);
        EXPECT_EQ(picture.pixel(34, 34), row.Fill);
        EXPECT_EQ(picture.pixel(2, 2), row.Fill) << "the picture's own corner lets the background through";
        EXPECT_EQ(picture.pixel(18, 18), disc) << "the frame's picture at (2, 2)";
    }
    EXPECT_FALSE(Qt->WindowWidget(MainWindow)->windowIcon().isNull());
}

TEST_F(QtWindow, UnchangedPictureIsNotHandedToTheDesktopAgain) {
    ActivePlatform().ShowWindow(MainWindow, SW_MINIMIZE);
    PaintIcon(3);
    QWidget* widget = Qt->WindowWidget(MainWindow);
    const qint64 first = widget->windowIcon().cacheKey();
    PaintIcon(3);
    EXPECT_EQ(widget->windowIcon().cacheKey(), first);
    PaintIcon(3, "MARS02");
    EXPECT_NE(widget->windowIcon().cacheKey(), first);
}

TEST_F(QtWindow, RestoredWindowShowsBothLinesBlackOnWhiteWithTheDegreeSign) {
    UtOffsetHours = 0.0;
    UpdateTick();
    ActivePlatform().ShowWindow(MainWindow, SW_RESTORE);
    ASSERT_EQ(IconicState, 0);
    PaintIconWindow(MainWindow);
    const QImage shown = Qt->ClientImage(MainWindow).convertToFormat(QImage::Format_ARGB32);

    QImage blank(273, 59, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    QImage expected = blank;
    {
        QPainter painter(&expected);
        painter.setFont(QApplication::font());
        painter.setPen(Qt::black);
        const int ascent = painter.fontMetrics().ascent();
        painter.drawText(QPoint(1, 1 + ascent), "Sat Jan 01 12:00:00 2000");
        painter.drawText(QPoint(1, 20 + ascent), QString::fromUtf8("Current Meridian....: 69.796594\u00B0"));
    }
    EXPECT_EQ(shown, expected.convertToFormat(QImage::Format_ARGB32));
    EXPECT_NE(shown, blank.convertToFormat(QImage::Format_ARGB32)) << "not blank";
}

TEST_F(QtWindow, CaptionAndTopmostReachTheWidget) {
    QWidget* widget = Qt->WindowWidget(MainWindow);
    EXPECT_EQ(widget->windowTitle(), "") << "created with the caption of the moment";
    ActivePlatform().SetWindowText(MainWindow, "Mars C.M.=69.8\xB0");
    EXPECT_EQ(widget->windowTitle(), QString::fromUtf8("Mars C.M.=69.8\u00B0"));

    widget->show();
    ActivePlatform().SetWindowPos(MainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(Qt->IsTopmost(MainWindow));
    EXPECT_TRUE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(widget->isVisible()) << "changing the band does not hide the window";
    ActivePlatform().SetWindowPos(MainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(widget->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(widget->minimumSize(), widget->maximumSize()) << "no resizing";
}

TEST_F(QtWindow, ContextMenuIsTheSystemMenuAndPostsItsCommands) {
    ActivePlatform().ShowWindow(MainWindow, SW_MINIMIZE);
    QMenu* menu = Qt->ContextMenu(MainWindow);
    QStringList texts;
    QAction* currentMeridian = nullptr;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? "-" : action->text());
        if (action->text() == "C&urrent Meridian") currentMeridian = action;
    }
    EXPECT_EQ(texts, QStringList({"&About Kestrane...", "-", "C&urrent Meridian", "-", "&Help", "-", "&Move",
                                  "Mi&nimize", "-", "&Close"}));
    ASSERT_NE(currentMeridian, nullptr);
    EXPECT_TRUE(currentMeridian->isEnabled()) << "restoring makes sense while minimized";
    EXPECT_FALSE(menu->actions()[7]->isEnabled()) << "minimizing does not";

    currentMeridian->trigger();
    Message message;
    ASSERT_TRUE(ActivePlatform().GetMessage(message));
    EXPECT_EQ(message.Id, WM_SYSCOMMAND);
    EXPECT_EQ(message.wParam, SC_RESTORE);
    ActivePlatform().DispatchMessage(message);
    EXPECT_EQ(IconicState, 0);
    ASSERT_TRUE(ActivePlatform().GetMessage(message));
    EXPECT_EQ(message.Id, WM_NULL) << "a message after the change, so the loop draws it at once";
}

TEST_F(QtWindow, HelpOpensAtItsContentsAndClosesWithTheProgram) {
    ActivePlatform().SendMessage(MainWindow, WM_SYSCOMMAND, 101, 0);
    auto* help = qobject_cast<QTextBrowser*>(Qt->HelpWindow());
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->source().toString(), "qrc:/help/kestrane-help.html");
    EXPECT_EQ(help->windowTitle(), "Kestrane Help");
    EXPECT_TRUE(help->toPlainText().contains("Contents"));

    ActivePlatform().SendMessage(MainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Qt->HelpWindow(), nullptr);
    Message message;
    EXPECT_FALSE(ActivePlatform().GetMessage(message)) << "the window's end ends the loop";
    EXPECT_EQ(message.Id, WM_QUIT);
}

TEST_F(QtWindow, DesktopEventsBecomeTheProgramsMessages) {
    QWidget* widget = Qt->WindowWidget(MainWindow);
    widget->show();
    widget->showMinimized();
    EXPECT_EQ(IconicState, 1) << "minimized by the desktop's title bar";
    widget->showNormal();
    EXPECT_EQ(IconicState, 0);

    std::memset(CurrentIconName, 0, sizeof CurrentIconName);
    LastFrameShown = 0;
    Qt->DeliverClockChange();
    EXPECT_NE(CurrentIconName[0], '\0') << "a clock change runs an update";

    QCloseEvent close;
    QCoreApplication::sendEvent(widget, &close);
    EXPECT_FALSE(close.isAccepted());
    Message message;
    ASSERT_TRUE(ActivePlatform().GetMessage(message));
    EXPECT_EQ(message.Id, WM_SYSCOMMAND);
    EXPECT_EQ(message.wParam, SC_CLOSE) << "closing is the Close command";
}

TEST_F(QtWindow, TicksReachTheWindowWhileTheDialogIsOpen) {
    Settings.Radio1 = 0;  // animated: every tick turns the picture one frame
    ActivePlatform().SetTimer(MainWindow, 0, 1);
    int framesTurned = 0;
    Qt->OnDialogShown = [&](TemplateDialog& dialog) {
        const auto start = RotationFrame;
        EXPECT_TRUE(QTest::qWaitFor([&] { return RotationFrame != start; }, 5000));
        framesTurned = RotationFrame != start;
        QTest::keyClick(&dialog, Qt::Key_Return);
    };
    RunAboutBox(MainWindow);
    EXPECT_EQ(framesTurned, 1);
}

}  // namespace
