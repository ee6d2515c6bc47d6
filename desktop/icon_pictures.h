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

// The program's own icon (the PNGs of every size), for its boxes and the
// help window. Each size is decoded only when the desktop asks for it.
QIcon ProgramIcon();

// The minimized window's picture, 36 x 36 as the old desktop drew it.
inline constexpr int PictureSide = 36;

// The minimized picture `side` pixels square: a square of the background
// with the old desktop's stock colours and outline, and the frame's 32 x 32
// picture on it scaled by a whole factor, nearest neighbour, so its pixels
// stay crisp at any size and scale. Below 32 it is halved (or quartered), each
// block of pixels averaged. At 36 it is the old picture, the frame at (2, 2);
// at 72 exactly that picture with every pixel doubled.
QImage DrawMinimizedPicture(const QImage& frame, Background background, int side = PictureSide);

// Every picture the minimized window can show, made when first asked for and
// kept: 16 frames on 6 backgrounds. Each keeps one QIcon, since Qt's pixmap
// cache keeps an entry per icon it is handed: a new QIcon every tick grew it
// by one picture a tick. The icon draws its frame at whatever size the
// desktop asks for, from the same frame.
class IconPictures {
public:
    struct Picture {
        QImage image;  // PictureSide square
        QIcon icon;
    };

    // The sizes the window's icon offers the desktop (the window manager's
    // _NET_WM_ICON, a StatusNotifier tray's pixmaps), in device pixels at scale 1.
    static constexpr std::array<int, 4> OfferedSizes = {16, 32, 48, 64};

    // Frames run from 1 to 16; a background row out of range is drawn as the first.
    const Picture& picture(int frame, int backgroundRow);

private:
    std::array<QImage, FrameCount> frames_;
    std::array<Picture, FrameCount * BackgroundTable.size()> pictures_;
};

}  // namespace kestrane
