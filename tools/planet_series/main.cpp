// Writes the Chebyshev tables of planet_tables.h: each theory of
// planet_theory.h fitted over equal spans of time at the Chebyshev nodes.
// Run by the build; its output is a source file of the core.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "planet_theory.h"

namespace {

using namespace kestrane;

// 1895-01-01 to past 2106-01-01, TT: the precise years and the searches
// that reach some three years beyond them (an apparition's conjunctions).
constexpr double FirstJulianDay = 2413194.5;
constexpr double Days = 77067.0;

// Spans and terms measured against the theories themselves: Mars on 64-day
// spans with 12 terms strays 0.02 km, the Earth (with the Moon's monthly
// pull) on 32-day spans with 16 terms 0.64 km, 0.002" at Mars' closest.
struct TableShape {
    const char* name;
    PlanetState (*theory)(double);
    double spanDays;
    int coefficientCount;
};
constexpr TableShape Shapes[] = {
    {"MarsTable", MarsByVsop87, 64.0, 12},
    {"EarthTable", EarthByEpv00, 32.0, 16},
};

std::vector<double> Fit(const TableShape& shape, int spanCount) {
    const int n = shape.coefficientCount;
    std::vector<double> coefficients;
    coefficients.reserve(static_cast<std::size_t>(spanCount) * 3 * n);
    std::vector<Vector3> values(n);
    for (int span = 0; span < spanCount; ++span) {
        const double start = FirstJulianDay + span * shape.spanDays;
        for (int j = 0; j < n; ++j) {
            const double x = std::cos(std::numbers::pi * (j + 0.5) / n);
            values[j] = shape.theory(start + (x + 1.0) / 2.0 * shape.spanDays).position;
        }
        for (int axis = 0; axis < 3; ++axis) {
            for (int k = 0; k < n; ++k) {
                double sum = 0;
                for (int j = 0; j < n; ++j) sum += values[j][axis] * std::cos(std::numbers::pi * k * (j + 0.5) / n);
                coefficients.push_back(sum * (k == 0 ? 1.0 : 2.0) / n);
            }
        }
    }
    return coefficients;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by tools/planet_series at build time; not to be edited.\n");
    std::fprintf(out, "#include \"planet_tables.h\"\n\nnamespace kestrane {\nnamespace {\n");
    for (const TableShape& shape : Shapes) {
        const int spanCount = static_cast<int>(std::ceil(Days / shape.spanDays));
        std::fprintf(out, "constexpr double %sCoefficients[] = {\n", shape.name);
        for (double c : Fit(shape, spanCount)) std::fprintf(out, "%a,\n", c);
        std::fprintf(out, "};\n");
    }
    std::fprintf(out, "}  // namespace\n\n");
    for (const TableShape& shape : Shapes) {
        std::fprintf(out, "const ChebyshevTable %s = {%a, %a, %d, %d, %sCoefficients};\n", shape.name, FirstJulianDay,
                     shape.spanDays, shape.coefficientCount, static_cast<int>(std::ceil(Days / shape.spanDays)),
                     shape.name);
    }
    std::fprintf(out, "\n}  // namespace kestrane\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
