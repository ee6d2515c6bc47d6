#include "dialog_template.h"

#include <cstring>

namespace {

bool ClassIs(const ControlTemplate& control, const char* name) { return std::strcmp(control.ClassName, name) == 0; }

// Lower case of a Windows-1252 byte: ASCII, the accented Latin letters and
// the four pairs the code page keeps in 0x80-0x9F.
unsigned char LowerCase1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
        case 0x8A: return 0x9A;
        case 0x8C: return 0x9C;
        case 0x8E: return 0x9E;
        case 0x9F: return 0xFF;
        default: return c;
    }
}

}  // namespace

ControlRole RoleOf(const ControlTemplate& control) {
    const std::uint32_t low = control.Style & 0xFFFFu;
    if (ClassIs(control, "STATIC")) return (low & SS_TYPEMASK) == SS_ICON ? ControlRole::IconStatic : ControlRole::TextStatic;
    if (ClassIs(control, "EDIT")) return ControlRole::Edit;
    if (ClassIs(control, "COMBOBOX")) return ControlRole::ComboBox;
    if (ClassIs(control, "BorShade")) return ControlRole::Frame;
    if (ClassIs(control, "BorCheck")) return ControlRole::CheckBox;
    if (ClassIs(control, "BorRadio")) return ControlRole::RadioButton;
    switch (low & BS_TYPEMASK) {
        case BS_AUTOCHECKBOX: return ControlRole::CheckBox;
        case BS_AUTORADIOBUTTON: return ControlRole::RadioButton;
        default: return ControlRole::PushButton;
    }
}

std::vector<int> ControlGroups(const DialogTemplate& dialog) {
    std::vector<int> groups(static_cast<std::size_t>(dialog.ControlCount));
    int group = 0;
    for (int i = 0; i < dialog.ControlCount; ++i) {
        if (i > 0 && (dialog.Controls[i].Style & WS_GROUP)) ++group;
        groups[static_cast<std::size_t>(i)] = group;
    }
    return groups;
}

int DialogUnitsToPixels(int units, int fontBase, int divisor) {
    const long long product = static_cast<long long>(units) * fontBase;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

int FindEntryByPrefix(const std::vector<std::string>& entries, const char* text) {
    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        if (entry.size() < length) continue;
        bool matches = true;
        for (std::size_t k = 0; k < length && matches; ++k)
            matches = LowerCase1252(static_cast<unsigned char>(entry[k])) ==
                      LowerCase1252(static_cast<unsigned char>(text[k]));
        if (matches) return static_cast<int>(i);
    }
    return -1;
}
