#pragma once
#include "log_book.h"
#include "settings.h"

namespace kestrane {

// What "Log this moment" starts from: the moment, at the settings' site
// with its name (UTF-8) and the name of its zone, where the settings hold one.
LogRequest LogRequestAt(const Instant& instant, const Settings& settings);

// The observer of the latest entry begun, to offer for the next one: the
// log remembers who observes, and no setting need.
std::string LatestObserver(const std::vector<LogEntry>& entries);

}  // namespace kestrane
