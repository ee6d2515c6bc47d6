// A clock step from the kernel's answer to the caption: the watch's read
// says ECANCELED (through its read seam, as the kernel says it after the
// clock is set), and the program reads the clock anew at once, without
// waiting for its tick. scripts/clock-step-check.sh steps the real clock.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSocketNotifier>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

#include "app_controller.h"
#include "clock_change_watch.h"
#include "mars_now_window.h"
#include "mars_observation.h"
#include "qt_desktop.h"
#include "qt_test_support.h"
#include "report_to_controller.h"
#include "test_support.h"

namespace kestrane {
namespace {

class ClockStep : public testing::Test {
protected:
    ClockStep() {
        WriteFile(iniPath, "[Kestrane]\nVersionMajor=" + std::to_string(KestraneVersionMajor) + "\nVersionMinor=" +
                               std::to_string(KestraneVersionMinor) +
                               "\nPreciseEphemeris=1\nTimeZoneSelection=0\nDaylightSavingsTime=0\n");
        ReportToController(desktop, controller);
        controller.Start();
    }

    // The kernel's answer for the next read of the watch's timer, which is
    // made to run out at once so that the read happens.
    void NextReadAnswers(int error) {
        ClockChangeWatch& watch = desktop.clockWatch();
        auto* notifier = watch.findChild<QSocketNotifier*>();
        ASSERT_NE(notifier, nullptr);
        const int fd = static_cast<int>(notifier->socket());
        watch.setTimerRead([this, error](int timer, std::uint64_t& expirations) {
            ++reads;
            const ssize_t got = ::read(timer, &expirations, sizeof expirations);  // drain the expiry
            return error ? ClockChangeWatch::ReadResult{-1, error} : ClockChangeWatch::ReadResult{got, 0};
        });
        itimerspec soon{};
        ::clock_gettime(CLOCK_REALTIME, &soon.it_value);
        soon.it_value.tv_nsec += 10'000'000;  // 10 ms on
        if (soon.it_value.tv_nsec >= 1'000'000'000) {
            soon.it_value.tv_nsec -= 1'000'000'000;
            soon.it_value.tv_sec += 1;
        }
        ASSERT_EQ(::timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &soon, nullptr), 0);
    }

    QString Caption() { return desktop.window().windowTitle(); }

    QApplication& application = TestApplication();
    ScratchDirectory scratch;
    std::string iniPath = scratch.File("KESTRANE.INI");
    FixedClock clock{MakeCivilTime(2025, 1, 10, 19, 12, 0)};
    QtDesktop desktop;
    AppController controller{desktop, clock, SettingsFile(iniPath)};
    int reads = 0;
};

TEST_F(ClockStep, TheCancelledReadBringsTheNewCaption) {
    emit desktop.marsNowRequested();
    ASSERT_NE(desktop.marsNowWindow(), nullptr);
    const QString before = Caption();
    clock.Advance(3 * 3600);  // the clock now reads three hours on; no tick comes
    NextReadAnswers(ECANCELED);
    ASSERT_TRUE(QTest::qWaitFor([this] { return reads > 0; }, 5000)) << "the watch read its timer";
    QCoreApplication::processEvents();
    // The precise C.M. at the new reading, 333.8: three digits leave the
    // caption room for one decimal.
    const MarsObservation after = *ObserveMarsAt(*InstantFromUtc({2025, 1, 10, 22, 12, 0}));
    ASSERT_GE(after.centralMeridian, 100.0);
    char expected[40];
    std::snprintf(expected, sizeof expected, "Mars C.M.=%.1f\u00B0", after.centralMeridian);
    EXPECT_NE(Caption(), before);
    EXPECT_EQ(Caption(), QString::fromUtf8(expected));
    const auto* ut = desktop.marsNowWindow()->findChild<QLabel*>("WhenUt");
    ASSERT_NE(ut, nullptr);
    EXPECT_EQ(ut->text(), "2025-01-10 22:12:00 UT") << "Mars Now follows the same reading";
    EXPECT_TRUE(desktop.clockWatch().watching()) << "armed again for the next step";
}

TEST_F(ClockStep, ATimerThatSimplyRanOutChangesNothing) {
    const QString before = Caption();
    clock.Advance(3 * 3600);
    NextReadAnswers(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return reads > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(Caption(), before) << "only the tick or a step reads the clock";
    EXPECT_TRUE(desktop.clockWatch().watching());
}

}  // namespace
}  // namespace kestrane
