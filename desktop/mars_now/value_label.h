#pragma once
#include <QLabel>

namespace kestrane {

// A label for a value that changes every second. It keeps the largest size
// its texts have needed, so a new text repaints the label alone instead of
// laying the whole window out again, as a label of changing size makes Qt do.
// Its text can be selected with the mouse; the text machinery that takes is
// made only while the pointer is over it, so the values that no one points
// at cost only their drawing.
class ValueLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ValueLabel(QWidget* parent = nullptr);

    // True when the label had to grow for the text.
    bool showValue(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    bool fit(bool mayShrink);
};

}  // namespace kestrane
