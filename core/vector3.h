#pragma once
#include <array>

namespace kestrane {

using Vector3 = std::array<double, 3>;

}  // namespace kestrane
