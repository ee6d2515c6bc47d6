#include "icon_pictures.h"

#include <QFile>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

#include "icon_file.h"
#include "rotation_frame.h"

namespace kestrane {
namespace {

// The old desktop's stock brushes and pens: the fill inside a one-pixel outline.
struct Square {
    QColor fill;
    QColor outline;
};

Square SquareOf(Background background) {
    switch (background) {
        case Background::Black: return {Qt::black, Qt::black};
        case Background::Transparent: return {Qt::transparent, Qt::transparent};
        case Background::White: return {Qt::white, Qt::white};
        case Background::DarkGray: return {QColor(0x40, 0x40, 0x40), Qt::black};
        case Background::Gray: return {QColor(0x80, 0x80, 0x80), Qt::black};
        case Background::LightGray: return {QColor(0xC0, 0xC0, 0xC0), Qt::black};
    }
    return {Qt::black, Qt::black};
}

// Each pixel repeated `factor` times both ways: what a whole-factor scale
// with nearest-neighbour sampling gives, written out so that no filter and
// no rounding of Qt's can blur an edge.
QImage Enlarged(const QImage& image, int factor) {
    if (factor == 1) return image;
    QImage large(image.width() * factor, image.height() * factor, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < large.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y / factor));
        auto* to = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x) to[x] = from[x / factor];
    }
    return large;
}

// Each block of `factor` x `factor` pixels becomes its average: a picture
// too big for the size asked for shrinks by a whole factor too.
QImage Reduced(const QImage& image, int factor) {
    QImage small(image.width() / factor, image.height() / factor, QImage::Format_ARGB32_Premultiplied);
    const int count = factor * factor;
    for (int y = 0; y < small.height(); ++y) {
        auto* to = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y * factor + dy));
                for (int dx = 0; dx < factor; ++dx) {
                    const QRgb p = from[x * factor + dx];
                    a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
                }
            }
            to[x] = qRgba(r / count, g / count, b / count, a / count);
        }
    }
    return small;
}

// The frame at the largest whole multiple of its size that fits in `side`,
// or at the largest whole fraction when even the frame itself does not.
QImage FrameFor(const QImage& frame, int side) {
    const QImage source = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = std::max(source.width(), source.height());
    if (side >= width) return Enlarged(source, side / width);
    return Reduced(source, (width + side - 1) / side);
}

// The window's picture as an icon: drawn afresh, from the same frame, at
// every size the desktop asks for, and kept once drawn. Qt's own engine for
// a single picture would scale it smoothly, blurring it at any other size.
class PictureEngine final : public QIconEngine {
public:
    PictureEngine(QImage frame, Background background) : frame_(std::move(frame)), background_(background) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0) return {};
        for (const auto& [drawnSide, drawn] : drawn_)
            if (drawnSide == side) return drawn;
        QPixmap drawn = QPixmap::fromImage(DrawMinimizedPicture(frame_, background_, side));
        drawn_.emplace_back(side, drawn);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // In device pixels, so that a scale of 2 gets its own picture, not
        // the picture of scale 1 stretched.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const int side = std::min(rect.width(), rect.height());
        QPixmap drawn = pixmap(QSize(side, side) * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        const QSizeF shown = drawn.deviceIndependentSize();
        painter->drawPixmap(QPointF(rect.x() + (rect.width() - shown.width()) / 2,
                                    rect.y() + (rect.height() - shown.height()) / 2),
                            drawn);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : IconPictures::OfferedSizes) sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new PictureEngine(frame_, background_); }
    QString key() const override { return QStringLiteral("KestranePicture"); }
    bool isNull() override { return false; }

private:
    QImage frame_;
    Background background_;
    std::vector<std::pair<int, QPixmap>> drawn_;
};

}  // namespace

QImage LoadProgramIcon(const QString& name) {
    QFile file(QString(":/icons/%1.ico").arg(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    IconPicture decoded;
    if (!DecodeIconFile(reinterpret_cast<const unsigned char*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()), decoded))
        return {};
    QImage image(decoded.width, decoded.height, QImage::Format_ARGB32);
    for (int y = 0; y < decoded.height; ++y)
        std::copy_n(decoded.pixels.begin() + static_cast<std::ptrdiff_t>(y) * decoded.width, decoded.width,
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QIcon ProgramIcon() {
    QIcon icon;
    // With its size given, each picture is decoded only when the desktop asks for it.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/kestrane-%1.png").arg(size), QSize(size, size));
    return icon;
}

QImage DrawMinimizedPicture(const QImage& frame, Background background, int side) {
    side = std::max(side, 1);
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const Square square = SquareOf(background);
    // The outline grows with the picture, so that twice the size is exactly
    // the old picture doubled.
    const int outline = std::max(1, side / PictureSide);
    painter.fillRect(picture.rect(), square.outline);
    painter.fillRect(picture.rect().adjusted(outline, outline, -outline, -outline), square.fill);
    if (!frame.isNull()) {
        const QImage scaled = FrameFor(frame, side);
        painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    }
    return picture;
}

const IconPictures::Picture& IconPictures::picture(int frame, int backgroundRow) {
    frame = std::clamp(frame, 1, FrameCount);
    const std::size_t row = backgroundRow >= 0 && static_cast<std::size_t>(backgroundRow) < BackgroundTable.size()
                                ? static_cast<std::size_t>(backgroundRow)
                                : 0;
    Picture& kept = pictures_[row * FrameCount + static_cast<std::size_t>(frame - 1)];
    if (kept.image.isNull()) {
        QImage& framePicture = frames_[static_cast<std::size_t>(frame - 1)];
        if (framePicture.isNull()) framePicture = LoadProgramIcon(QString::fromLatin1(FrameName(frame).c_str()));
        kept.image = DrawMinimizedPicture(framePicture, BackgroundTable[row].fill);
        kept.icon = QIcon(new PictureEngine(framePicture, BackgroundTable[row].fill));
    }
    return kept;
}

}  // namespace kestrane
