#include "attachment_thumbnail.h"

#include <QImageReader>
#include <QPixmap>

#include "night_vision.h"

namespace kestrane {

QIcon AttachmentThumbnail(const QString& path, int side, bool nightVision) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty()) return {};
    reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (nightVision) image = InNightVision(image, NightVisionPictureBrightest);
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace kestrane
