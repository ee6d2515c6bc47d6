#pragma once
#include <functional>
#include <memory>

class QSocketNotifier;

// Tells when the system clock is set: a timerfd armed far in the future with
// cancel-on-set becomes readable, and its read fails with ECANCELED, whenever
// the real-time clock jumps. No polling.
class ClockChangeWatch {
public:
    explicit ClockChangeWatch(std::function<void()> onChange);
    ~ClockChangeWatch();
    ClockChangeWatch(const ClockChangeWatch&) = delete;
    ClockChangeWatch& operator=(const ClockChangeWatch&) = delete;

    bool Watching() const { return fd_ >= 0; }

private:
    bool Arm();
    void Readable();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onChange_;
};
