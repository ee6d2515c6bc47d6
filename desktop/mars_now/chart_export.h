#pragma once
#include <QString>
#include <QStringList>

#include <QSize>

#include <functional>
#include <optional>

class QPainter;

namespace kestrane {

class NightChart;
class StripMap;

// The night as a picture worth keeping: the chart above its strip map, and
// under them the place (the site and its zone) and the summary, a line each.
// SVG, or PNG for a name ending in .png; the SVG's title and description
// carry the place and the summary as text too. The reason when it could not
// be written.
std::optional<QString> SaveNightChart(const QString& path, const NightChart& chart, const StripMap& strip,
                                      const QString& place, const QStringList& summary);

// The picture's bytes, as SaveNightChart writes them.
QByteArray NightChartPicture(bool png, const NightChart& chart, const StripMap& strip, const QString& place,
                             const QStringList& summary);

// A picture `draw` paints at `size`: PNG at twice the size, or SVG with
// its title and description.
QByteArray PictureBytes(bool png, QSize size, const QString& title, const QString& description,
                        const std::function<void(QPainter&)>& draw);

}  // namespace kestrane
