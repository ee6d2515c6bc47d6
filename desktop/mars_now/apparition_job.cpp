#include "apparition_job.h"

#include <QtConcurrent/QtConcurrentRun>

#include "apparition_view.h"

namespace kestrane {

ApparitionJob::ApparitionJob(QObject* parent) : QObject(parent) {}

void ApparitionJob::request(const Instant& date, const Settings& settings, bool computerZoneUsable) {
    drop();
    auto* watcher = new QFutureWatcher<Result<Apparition>>(this);
    watcher_ = watcher;
    // Only the latest is connected: drop() cuts an older one off.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        watcher_ = nullptr;
        emit computed(watcher->result());
    });
    // Values only cross to the worker: the zones are opened there afresh.
    watcher->setFuture(QtConcurrent::run([date, settings, computerZoneUsable] {
        return ViewApparitionHolding(ApparitionChoiceOf(date, settings, computerZoneUsable), settings);
    }));
}

void ApparitionJob::drop() {
    if (!watcher_) return;
    // Not yet started, it never runs; started, it runs out unwatched.
    watcher_->disconnect(this);
    watcher_->cancel();
    watcher_->deleteLater();
    watcher_ = nullptr;
}

}  // namespace kestrane
