#pragma once
#include <QFutureWatcher>
#include <QObject>

#include "apparition.h"
#include "result.h"
#include "settings.h"

namespace kestrane {

// The apparition worked out on Qt's thread pool, for it takes some 40 ms
// with a site: the window stays responsive meanwhile. Each request takes
// copies of its inputs, and a newer one supersedes the older, whose result
// is dropped. Destroyed, the job lets a computation under way finish on its
// own, touching nothing of the job's.
class ApparitionJob final : public QObject {
    Q_OBJECT

public:
    explicit ApparitionJob(QObject* parent = nullptr);

    void request(const Instant& date, const Settings& settings, bool computerZoneUsable);
    // The one under way is dropped: its result is never published.
    void drop();
    bool busy() const { return watcher_ != nullptr; }

signals:
    // The latest request's result.
    void computed(const kestrane::Result<kestrane::Apparition>& apparition);

private:
    QFutureWatcher<Result<Apparition>>* watcher_ = nullptr;  // the latest request's
};

}  // namespace kestrane
