/*
 * Turns a tz database name into a Zone that answers from Qt's zone data, and lists the names Qt
 * offers. NamedZone first puts the name through IsDatabaseName, so no path is built from one that
 * fails, then has ZoneFileProblem look at the file, and hands the name to QTimeZone last. The
 * rules object it makes is const and shared, and takes its moments in Unix seconds.
 */
#include "named_zone.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cstdlib>

#include <sys/stat.h>

#include "tz_setting.h"

namespace kestrane {
namespace {

class QtZoneRules final : public ZoneRules {
public:
    QtZoneRules(QTimeZone zone, std::string name) : zone_(std::move(zone)), name_(std::move(name)) {}

    Offset OffsetAt(std::int64_t unixSeconds) const override {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC);
        return {zone_.offsetFromUtc(at), zone_.isDaylightTime(at)};
    }
    const std::string& name() const override { return name_; }

private:
    QTimeZone zone_;
    std::string name_;
};

// Area/Location names as the database spells them: letters, digits, '_',
// '-', '+' and '/' between parts, no part that climbs out of the folder.
bool IsDatabaseName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
    if (name.find("//") != std::string_view::npos) return false;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '+' || c == '/';
        if (!plain) return false;
    }
    // Walks the parts between slashes: for "Asia/Tokyo" from is 0, then 5, and 11 ends the loop.
    // The checks above rule out an empty part, so front() and name[from] have a character to read.
    // Refusing a leading dot is what stops "..".
    for (std::size_t from = 0; from <= name.size();) {
        const std::size_t to = std::min(name.find('/', from), name.size());
        if (name.substr(from, to - from).front() == '.' || name[from] == '-') return false;
        from = to + 1;
    }
    return true;
}

}  // namespace

Result<Zone> NamedZone(std::string_view name) {
    const std::string quoted = "'" + std::string(name.substr(0, 64)) + "'";
    if (!IsDatabaseName(name)) return Failure{"no time zone is named " + quoted};
    if (const auto problem = ZoneFileProblem(std::string(ZoneInfoFolder) + "/" + std::string(name)))
        return Failure{"the time zone " + quoted + " cannot be read: " + *problem};
    // A Qt that honours TZDIR opens the zone there first: that file must be
    // whole too, and never a FIFO that would hang the program.
    const char* folder = std::getenv("TZDIR");
    struct stat there {};
    const std::string elsewhere = std::string(folder ? folder : "") + "/" + std::string(name);
    // An unset or empty TZDIR, or a name absent from it, leaves the check of the system's folder
    // to decide. lstat counts a dangling link as present, so that one still goes to
    // ZoneFileProblem.
    if (folder && *folder && ::lstat(elsewhere.c_str(), &there) == 0) {
        if (const auto problem = ZoneFileProblem(elsewhere))
            return Failure{"the time zone " + quoted + " cannot be read: " + *problem};
    }
    QTimeZone zone(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    if (!zone.isValid()) return Failure{"the time zone " + quoted + " cannot be read"};
    return Zone::Named(std::make_shared<const QtZoneRules>(std::move(zone), std::string(name)));
}

std::vector<std::string> NamedZoneIds() {
    std::vector<std::string> names;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) names.push_back(id.toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kestrane
