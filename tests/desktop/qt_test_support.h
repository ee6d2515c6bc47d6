#pragma once
// The desktop's tests share one offscreen QApplication with a runtime
// directory of its own, and answer modal windows as a user would.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <functional>

#include "icon_window.h"
#include "test_support.h"

inline QApplication& TestApplication() {
    static ScratchDirectory runtime;
    static QApplication* application = [] {
        ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "kestrane-test";
        static char* argv[] = {name, nullptr};
        auto* app = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return app;
    }();
    return *application;
}

// The letter after a lone '&', lower case; none for a text without one.
inline QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') ++i;
        else return text[i + 1].toLower();
    }
    return {};
}

// The J2000 example's two lines as the restored window draws them: black on
// white in a light theme, in the application font, from (1, 1) and (1, 20).
inline QImage ExpectedJ2000Lines(const QColor& field = Qt::white, const QColor& text = Qt::black) {
    QImage expected(kestrane::IconWindow::ClientSize, QImage::Format_ARGB32_Premultiplied);
    expected.fill(field);
    QPainter painter(&expected);
    painter.setFont(QApplication::font());
    painter.setPen(text);
    const int ascent = painter.fontMetrics().ascent();
    painter.drawText(QPoint(1, 1 + ascent), "Sat Jan 01 12:00:00 2000");
    painter.drawText(QPoint(1, 20 + ascent), QString::fromUtf8("Current Meridian....: 69.796594\u00B0"));
    painter.end();
    return expected.convertToFormat(QImage::Format_ARGB32);
}

// Every pixel of `small` as a block of factor x factor in `large`: scaled by
// a whole factor with nearest-neighbour sampling, nothing blurred.
inline bool IsEnlargedCopy(const QImage& small, const QImage& large, int factor) {
    if (large.size() != small.size() * factor) return false;
    const QImage from = small.convertToFormat(QImage::Format_ARGB32);
    const QImage to = large.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x)
            if (to.pixel(x, y) != from.pixel(x / factor, y / factor)) return false;
    return true;
}

// Each modal window that comes up (a box, the dialog) gets the next answer,
// run from inside its own event loop once it is up.
class ModalAnswers final : public QObject {
public:
    using Answer = std::function<void(QWidget&)>;

    explicit ModalAnswers(std::initializer_list<Answer> answers) : answers_(answers) {
        TestApplication().installEventFilter(this);
    }
    ~ModalAnswers() override { TestApplication().removeEventFilter(this); }

    bool allGiven() const { return answers_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || !widget->isModal() || answers_.empty()) return false;
        Answer answer = answers_.front();
        answers_.pop_front();
        QTimer::singleShot(0, this, [answer, target = QPointer<QWidget>(widget)] {
            if (target) answer(*target);
        });
        return false;
    }

private:
    std::deque<Answer> answers_;
};
