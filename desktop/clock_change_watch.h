#pragma once
#include <QObject>

class QSocketNotifier;

namespace kestrane {

// Tells when the system clock is set: a timerfd armed far in the future with
// cancel-on-set becomes readable, and its read fails with ECANCELED, whenever
// the real-time clock jumps. No polling.
class ClockChangeWatch final : public QObject {
    Q_OBJECT

public:
    explicit ClockChangeWatch(QObject* parent = nullptr);
    ~ClockChangeWatch() override;

    bool watching() const { return fd_ >= 0; }

signals:
    void clockChanged();

private:
    bool arm();
    void readable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kestrane
