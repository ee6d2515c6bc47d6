#include "clock_change_watch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>

namespace kestrane {
namespace {

// An absolute expiry no clock step can reach in practice (the year 2255).
constexpr time_t FarFuture = 9'000'000'000;

}  // namespace

ClockChangeWatch::ClockChangeWatch(QObject* parent) : QObject(parent) {
    fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    if (!arm()) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ClockChangeWatch::readable);
}

ClockChangeWatch::~ClockChangeWatch() {
    delete notifier_;  // before the descriptor it watches
    if (fd_ >= 0) ::close(fd_);
}

bool ClockChangeWatch::arm() {
    itimerspec expiry{};
    expiry.it_value.tv_sec = FarFuture;
    return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) == 0;
}

void ClockChangeWatch::readable() {
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(fd_, &expirations, sizeof expirations);
    if (got < 0 && errno == EAGAIN) return;
    // A step of the clock cancels the timer; it has to be armed again either way.
    const bool stepped = got < 0 && errno == ECANCELED;
    arm();
    if (stepped) emit clockChanged();
}

}  // namespace kestrane
