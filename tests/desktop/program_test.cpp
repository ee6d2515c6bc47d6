// The program on the real desktop, offscreen: start-up minimized with its
// picture and period, stay-on-top before the window first shows, the first
// run's box and dialog, the restored lines, closing; and the program itself
// without a display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QMessageBox>
#include <QTest>

#include <cstdlib>
#include <optional>

#include "app_controller.h"
#include "icon_pictures.h"
#include "qt_desktop.h"
#include "qt_test_support.h"
#include "report_to_controller.h"
#include "settings_dialog.h"

namespace kestrane {
namespace {

// This version's file at Greenwich without summer time: no notice, no dialog.
constexpr char CurrentFile[] = "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nTimeZoneSelection=0\nDaylightSavingsTime=0\n";

class Program : public testing::Test {
protected:
    void Start() {
        controller.emplace(desktop, clock, SettingsFile(iniPath));
        ReportToController(desktop, *controller);
        controller->Start();
        desktop.showMinimized();
    }
    IconWindow& window() { return desktop.window(); }

    ScratchDirectory scratch;
    std::string iniPath = scratch.File("KESTRANE.INI");
    FixedClock clock{MakeCivilTime(2000, 1, 1, 12, 0, 0)};
    QApplication& application = TestApplication();
    QtDesktop desktop;
    std::optional<AppController> controller;
};

TEST_F(Program, ComesUpMinimizedWithItsPictureCaptionAndThePeriodOfTheMinimizedWindow) {
    WriteFile(iniPath, CurrentFile);
    Start();
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(window().isMinimized());
    EXPECT_FALSE(window().windowIcon().isNull());
    EXPECT_EQ(window().picture(), IconPictures().picture(controller->model().shown().frame, 0).image);
    EXPECT_TRUE(window().windowTitle().startsWith("Mars C.M.="));
    EXPECT_EQ(desktop.updateTimer().interval(), 60000);
}

TEST_F(Program, AlwaysOnTopIsSetBeforeTheWindowIsFirstShown) {
    WriteFile(iniPath, std::string(CurrentFile) + "AlwaysOnTop=1\n");
    struct FlagsAtShow : QObject {
        std::optional<bool> onTop;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && !onTop)
                onTop = static_cast<QWidget*>(watched)->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            return false;
        }
    } flagsAtShow;
    window().installEventFilter(&flagsAtShow);
    Start();
    EXPECT_EQ(flagsAtShow.onTop, true);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(Program, RestoredWindowShowsBothLinesOfTheMomentBlackOnWhite) {
    WriteFile(iniPath, CurrentFile);
    Start();
    window().restore();
    EXPECT_EQ(desktop.updateTimer().interval(), 5000);

    EXPECT_EQ(window().grab().toImage().convertToFormat(QImage::Format_ARGB32), ExpectedJ2000Lines());
}

TEST_F(Program, FirstRunGreetsWithARealBoxThenTheDialogThenComesUpMinimized) {
    QString caption, text;
    QMessageBox::Icon icon{};
    bool dialogShown = false;
    ModalAnswers answers{[&](QWidget& widget) {
                             auto& box = static_cast<QMessageBox&>(widget);
                             caption = box.windowTitle();
                             text = box.text();
                             icon = box.icon();
                             EXPECT_FALSE(window().isVisible()) << "the box comes before the window";
                             box.accept();
                         },
                         [&](QWidget& widget) {
                             auto* dialog = qobject_cast<SettingsDialog*>(&widget);
                             ASSERT_NE(dialog, nullptr);
                             dialogShown = true;
                             QTest::keyClick(dialog, Qt::Key_Return);
                         }};
    Start();
    EXPECT_TRUE(answers.allGiven());
    EXPECT_EQ(caption, "Welcome to Kestrane!");
    EXPECT_TRUE(text.startsWith("If this is your first time running\nKestrane, simply click OK.\n\n"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_TRUE(dialogShown);
    EXPECT_NE(ReadFile(iniPath).find("VersionMinor=6"), std::string::npos) << "the dialog's settings saved";
    EXPECT_TRUE(window().isMinimized());
    EXPECT_EQ(desktop.updateTimer().interval(), 60000);
}

TEST_F(Program, ClosingTheWindowEndsTheProgramWithExitCodeZero) {
    WriteFile(iniPath, CurrentFile);
    Start();
    emit desktop.helpRequested();
    ASSERT_NE(desktop.helpWindow(), nullptr);
    QTimer::singleShot(0, &desktop, [this] {
        QCloseEvent close;
        QCoreApplication::sendEvent(&window(), &close);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(desktop.helpWindow(), nullptr) << "help goes with the program";
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(desktop.updateTimer().isActive());
}

// Runs the program with the environment given; its exit code and what it wrote on stderr.
std::pair<int, std::string> RunProgram(const std::string& environment) {
    ScratchDirectory folder;
    const std::string command = "cd '" + folder.Path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                "-u QT_QPA_PLATFORM " + environment + " '" KESTRANE_PROGRAM "' 2>stderr.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder.File("stderr.txt"))};
}

TEST(ProgramWithoutADisplay, SaysSoInOneLineAndEndsWithOne) {
    const auto [noneCode, noneSaid] = RunProgram("");
    EXPECT_EQ(noneCode, 1);
    EXPECT_EQ(noneSaid, "kestrane: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)\n");

    // Qt's own abort becomes one line.
    const auto [unreachableCode, unreachableSaid] = RunProgram("DISPLAY=:987 QT_QPA_PLATFORM=xcb");
    EXPECT_EQ(unreachableCode, 1);
    EXPECT_EQ(unreachableSaid, "kestrane: cannot open the desktop's display (could not connect to display :987)\n");
}

// Nothing reads the clock or the zone before main checks TZ: a FIFO named
// there (or planted under TZDIR for a rule) would hang the program at once.
TEST(ProgramWithAFifoForItsZone, StartsAsFarAsItsOwnChecks) {
    ScratchDirectory fifos;
    ASSERT_EQ(::mkfifo(fifos.File("zone").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(fifos.File("EST5").c_str(), 0600), 0);
    for (const std::string& zone : {"TZ=" + fifos.File("zone"), "TZDIR=" + fifos.Path().string() + " TZ=EST5"}) {
        const auto [code, said] = RunProgram("timeout 30 env " + zone);
        EXPECT_EQ(code, 1) << zone << ": 124 is a hang";
        EXPECT_NE(said.find("no display"), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace kestrane
