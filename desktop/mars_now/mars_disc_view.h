#pragma once
#include <QImage>
#include <QWidget>

#include <optional>

#include "mars_disc_painter.h"

namespace kestrane {

// The disc, drawn at any size, crisp at any device pixel ratio; the name of
// the marking under the pointer as a tooltip.
class MarsDiscView final : public QWidget {
    Q_OBJECT

public:
    explicit MarsDiscView(QWidget* parent = nullptr);
    void show(const std::optional<MarsObservation>& observation, DiscOrientation orientation);
    void setNightVision(bool on);
    QSize sizeHint() const override { return {320, 320}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect discRect() const;
    bool looksTheSame(const MarsObservation& a, const MarsObservation& b) const;

    MarsDiscPainter painter_;
    std::optional<MarsObservation> observation_;
    DiscOrientation orientation_;
    bool nightVision_ = false;
    QImage cache_;
};

}  // namespace kestrane
