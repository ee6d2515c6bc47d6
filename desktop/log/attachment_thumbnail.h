#pragma once
#include <QIcon>
#include <QString>

namespace kestrane {

// An attachment's picture for the log window: an image read scaled to fit
// `side` (only what is needed is decoded), in red alone in night vision;
// a null icon for a file that is not an image or cannot be read.
QIcon AttachmentThumbnail(const QString& path, int side, bool nightVision);

}  // namespace kestrane
