// The floor for Kestrane's footprint: the least a program must do to be what
// Kestrane is on a desktop. A 275 x 80 window started minimized, one timer, a
// new 32 x 32 window icon and a new title at every tick, two lines of text when
// restored. Usage: kestrane-floor <tick-milliseconds>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include "first_paint_trace.h"

namespace {

class FloorWindow : public QWidget {
public:
    FloorWindow() {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        setFixedSize(275, 80);
        move(200, 325);
    }

    void Tick() {
        ++tick_;
        QPixmap picture(32, 32);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setBrush(QColor(200, 20 + tick_ % 16 * 10, 20));
            p.drawEllipse(0, 0, 31, 31);
        }
        setWindowIcon(QIcon(picture));
        setWindowTitle(QStringLiteral("Mars C.M.=%1").arg(tick_));
        if (!isMinimized()) update();
        TraceFirstPaint();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawText(1, 14, QStringLiteral("Tick %1").arg(tick_));
        p.drawText(1, 33, QStringLiteral("Current Meridian....: %1\u00B0").arg(tick_ * 22.5, 0, 'f', 6));
        TraceFirstPaint();
    }

private:
    int tick_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int period = argc > 1 ? std::atoi(argv[1]) : 1000;
    FloorWindow window;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &window, &FloorWindow::Tick);
    timer.start(period > 0 ? period : 1000);
    // Shown first, then the first picture from the event loop, as any program
    // that draws its own icon must.
    window.showMinimized();
    QTimer::singleShot(0, &window, &FloorWindow::Tick);
    return app.exec();
}
