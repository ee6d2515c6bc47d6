#pragma once
#include "civil_time.h"

namespace kestrane {

// The computer's clock in the machine's local time, with that time's offset from UTC.
class SystemClock final : public Clock {
public:
    CivilTime Now() const override;
};

}  // namespace kestrane
