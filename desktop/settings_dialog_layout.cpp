#include "settings_dialog_layout.h"

namespace kestrane {

std::vector<int> ControlGroups(std::span<const ControlLayout> controls) {
    std::vector<int> groups(controls.size());
    int group = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (i > 0 && (controls[i].flags & StartsGroup)) ++group;
        groups[i] = group;
    }
    return groups;
}

int DialogUnitsToPixels(int units, int fontBase, int divisor) {
    const long long product = static_cast<long long>(units) * fontBase;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

}  // namespace kestrane
