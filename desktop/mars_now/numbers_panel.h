#pragma once
#include <QWidget>

#include "mars_now.h"

class QFormLayout;
class QScrollArea;

namespace kestrane {

class ValueLabel;

// Mars' numbers at the moment shown, a row each, and those seen from the
// site when there is one; Copy puts them all on one line, as for an
// observing report. The rows scroll rather than squeeze in a small window.
class NumbersPanel final : public QWidget {
    Q_OBJECT

public:
    explicit NumbersPanel(QWidget* parent = nullptr);

    // `minimumAltitude` and `sunLimit` decide "Observable now".
    void showNumbers(const MarsNow& now, double minimumAltitude, double sunLimit);
    const QString& reportLine() const { return reportLine_; }

private:
    QString reportLine_;
    QFormLayout* form_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    std::vector<ValueLabel*> rows_;
};

}  // namespace kestrane
