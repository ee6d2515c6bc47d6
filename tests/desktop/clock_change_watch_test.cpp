// The clock-change watch: once its timer runs out (a clock that has run past
// the far expiry), it is armed again ahead of the clock, not behind it where
// the descriptor would stay readable and the event loop would spin.
#include <gtest/gtest.h>

#include <QSocketNotifier>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>

#include "clock_change_watch.h"
#include "qt_test_support.h"

namespace kestrane {
namespace {

using namespace std::chrono_literals;

// Whoever sets the machine's clock during the test (a time daemon, a test
// harness) makes real steps; this witness tells whether any happened.
class ClockSetWitness {
public:
    ClockSetWitness() : fd_(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
        itimerspec far{};
        far.it_value.tv_sec = 4'000'000'000;  // the year 2096
        ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
    }
    ~ClockSetWitness() { ::close(fd_); }
    ClockSetWitness(const ClockSetWitness&) = delete;
    ClockSetWitness& operator=(const ClockSetWitness&) = delete;

    bool clockWasSet() const {
        std::uint64_t expirations = 0;
        return ::read(fd_, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
    }

private:
    int fd_;
};

TEST(ClockChangeWatchExpiry, OneExpiryArmsItAgainAheadOfTheClock) {
    TestApplication();
    const ClockSetWitness witness;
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
    // turn of the loop from here on, each time without a step.
    QTest::qWait(200);
    EXPECT_TRUE(watch.watching()) << "armed again, so a later clock step is still seen";
    if (witness.clockWasSet()) {
        EXPECT_LE(readable - stepped, 1) << readable << " readable, " << stepped << " clock steps";
    } else {
        EXPECT_EQ(readable, 1);
        EXPECT_EQ(stepped, 0) << "running out is not a clock step";
    }
}

}  // namespace
}  // namespace kestrane
