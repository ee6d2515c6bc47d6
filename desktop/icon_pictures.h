#pragma once
#include <QIcon>
#include <QImage>

#include <array>

#include "rotation_frame.h"
#include "settings.h"

namespace kestrane {

// A program icon (":/icons/<name>.ico") read with our own decoder; a null
// image when it is missing or damaged.
QImage LoadProgramIcon(const QString& name);

// The minimized window's 36 x 36 picture: the frame's picture at (2, 2) on a
// square of the background, with the old desktop's stock colours and its
// one-pixel outline.
QImage DrawMinimizedPicture(const QImage& frame, Background background);

// Every picture the minimized window can show, made when first asked for and
// kept: 16 frames on 6 backgrounds. Each keeps one QIcon, since Qt's pixmap
// cache keeps an entry per icon it is handed: a new QIcon every tick grew it
// by one picture a tick.
class IconPictures {
public:
    struct Picture {
        QImage image;
        QIcon icon;
    };

    // Frames run from 1 to 16; a background row out of range is drawn as the first.
    const Picture& picture(int frame, int backgroundRow);

private:
    std::array<QImage, FrameCount> frames_;
    std::array<Picture, FrameCount * BackgroundTable.size()> pictures_;
};

}  // namespace kestrane
