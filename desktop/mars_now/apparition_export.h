#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace kestrane {

class ApparitionPlot;
class CoverageChart;

// The plots above the coverage chart with the place under them, as SVG, or
// PNG for a name ending in .png, written through the safe writer; the reason
// when it could not be written.
std::optional<QString> SaveApparitionChart(const QString& path, const ApparitionPlot& plot,
                                           const CoverageChart& coverage, const QString& place);
QByteArray ApparitionPicture(bool png, const ApparitionPlot& plot, const CoverageChart& coverage,
                             const QString& place);

}  // namespace kestrane
