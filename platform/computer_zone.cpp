#include "computer_zone.h"

#include <ctime>
#include <memory>

namespace kestrane {
namespace {

class ComputerZoneRules final : public ZoneRules {
public:
    Offset OffsetAt(std::int64_t unixSeconds) const override {
        const auto instant = static_cast<std::time_t>(unixSeconds);
        std::tm fields{};
        if (!localtime_r(&instant, &fields)) return {};
        return {static_cast<int>(fields.tm_gmtoff), fields.tm_isdst > 0};
    }
    // The computer's zone goes by no name of ours: TZ may hold a rule or a path.
    const std::string& name() const override { return name_; }

private:
    std::string name_;
};

}  // namespace

Zone ComputerZone() {
    // TZ is read again, so that a zone changed while the program runs is followed.
    tzset();
    return Zone::Computer(std::make_shared<const ComputerZoneRules>());
}

CivilTime ComputerReadingAt(std::int64_t unixSeconds) {
    tzset();
    const int secondsEast = ComputerZoneRules().OffsetAt(unixSeconds).secondsEast;
    CivilTime local = CivilTimeFromWallClockSeconds(unixSeconds + secondsEast);
    local.utcOffsetSeconds = secondsEast;
    return local;
}

}  // namespace kestrane
