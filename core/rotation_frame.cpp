#include "rotation_frame.h"

#include <array>

namespace kestrane {
namespace {

// Sector boundaries from 348.75 down to 11.25 (single precision, as they
// always were); the first one the meridian exceeds decides.
constexpr std::array<float, FrameCount> FrameBoundaries = {348.75f, 326.25f, 303.75f, 281.25f, 258.75f, 236.25f,
                                                           213.75f, 191.25f, 168.75f, 146.25f, 123.75f, 101.25f,
                                                           78.75f,  56.25f,  33.75f,  11.25f};

}  // namespace

int RealTimeFrame(double centralMeridian, RotationDirection direction) {
    for (int k = 0; k < FrameCount; ++k) {
        if (centralMeridian > FrameBoundaries[static_cast<std::size_t>(k)]) {
            // Normal: sector 0 is picture 1, then 16, 15, ... 2; reverse counts up.
            if (direction == RotationDirection::Reverse) return k + 1;
            return k == 0 ? 1 : FrameCount + 1 - k;
        }
    }
    return 1;  // 11.25 or less, and not-a-number
}

int NextAnimationFrame(int frame, RotationDirection direction) {
    if (direction == RotationDirection::Normal) return frame >= 1 && frame < FrameCount ? frame + 1 : 1;
    return frame > 1 && frame <= FrameCount ? frame - 1 : FrameCount;
}

FixedText<7> FrameName(int frame) {
    if (frame < 1 || frame > FrameCount) frame = 1;
    const char name[7] = {'M', 'A', 'R', 'S', static_cast<char>('0' + frame / 10), static_cast<char>('0' + frame % 10),
                          '\0'};
    return FixedText<7>(name);
}

}  // namespace kestrane
