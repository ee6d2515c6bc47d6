// The clock-change watch: once its timer runs out (a clock that has run past
// the far expiry), it is armed again ahead of the clock, not behind it where
// the descriptor would stay readable and the event loop would spin.
#include <gtest/gtest.h>

#include <QSocketNotifier>
#include <QTest>

#include <chrono>

#include "clock_change_watch.h"
#include "qt_test_support.h"

namespace kestrane {
namespace {

using namespace std::chrono_literals;

TEST(ClockChangeWatchExpiry, OneExpiryArmsItAgainAheadOfTheClock) {
    TestApplication();
    ClockChangeWatch watch(std::chrono::system_clock::now() + 20ms);
    ASSERT_TRUE(watch.watching());
    auto* notifier = watch.findChild<QSocketNotifier*>();
    ASSERT_NE(notifier, nullptr);
    int readable = 0;
    QObject::connect(notifier, &QSocketNotifier::activated, [&readable] { ++readable; });
    int stepped = 0;
    QObject::connect(&watch, &ClockChangeWatch::clockChanged, [&stepped] { ++stepped; });

    ASSERT_TRUE(QTest::qWaitFor([&readable] { return readable > 0; }, 5000)) << "the first expiry";
    // Re-armed behind the clock, the descriptor would be readable at every
    // turn of the loop from here on.
    QTest::qWait(200);
    EXPECT_EQ(readable, 1);
    EXPECT_TRUE(watch.watching()) << "armed again, so a later clock step is still seen";
    EXPECT_EQ(stepped, 0) << "running out is not a clock step";
}

}  // namespace
}  // namespace kestrane
