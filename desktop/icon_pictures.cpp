#include "icon_pictures.h"

#include <QFile>
#include <QPainter>

#include <algorithm>

#include "icon_file.h"
#include "rotation_frame.h"

namespace kestrane {
namespace {

constexpr int PictureSide = 36;  // the 32 x 32 icon with two pixels round it
constexpr QPoint FrameOrigin(2, 2);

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

QImage DrawMinimizedPicture(const QImage& frame, Background background) {
    QImage picture(PictureSide, PictureSide, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const Square square = SquareOf(background);
    painter.fillRect(picture.rect(), square.outline);
    painter.fillRect(picture.rect().adjusted(1, 1, -1, -1), square.fill);
    painter.drawImage(FrameOrigin, frame);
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
        kept.icon = QIcon(QPixmap::fromImage(kept.image));
    }
    return kept;
}

}  // namespace kestrane
