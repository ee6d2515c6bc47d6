#include "chebyshev_table.h"

#include <algorithm>
#include <cmath>

namespace kestrane {

PlanetState Evaluate(const ChebyshevTable& table, double daysFromFirst) {
    const int span = std::clamp(static_cast<int>(std::floor(daysFromFirst / table.spanDays)), 0, table.spanCount - 1);
    const double x = 2.0 * (daysFromFirst - span * table.spanDays) / table.spanDays - 1.0;
    const int n = table.coefficientCount;
    PlanetState state;
    for (int axis = 0; axis < 3; ++axis) {
        const double* c = table.coefficients + (static_cast<std::size_t>(span) * 3 + axis) * n;
        // Clenshaw for the value (b) and for its derivative in x (d).
        double b1 = 0, b2 = 0, d1 = 0, d2 = 0;
        for (int k = n - 1; k >= 1; --k) {
            const double b = 2.0 * x * b1 - b2 + c[k];
            const double d = 2.0 * x * d1 - d2 + 2.0 * b1;
            b2 = b1, b1 = b;
            d2 = d1, d1 = d;
        }
        state.position[axis] = x * b1 - b2 + c[0];
        state.velocity[axis] = (x * d1 - d2 + b1) * 2.0 / table.spanDays;
    }
    return state;
}

}  // namespace kestrane
