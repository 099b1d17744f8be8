// X keysyms to Windows virtual-key codes, so that a sum of held keys means the same everywhere.
#include "platform/desktop_windows.h"

namespace norva::platform {

TVirtualKeys virtualKeysOfKeysym(std::uint32_t keysym) {
    const std::uint32_t k = keysym;
    if (k >= 'a' && k <= 'z')
        return {static_cast<std::uint8_t>(k - 'a' + 'A'), 0};
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == ' ')
        return {static_cast<std::uint8_t>(k), 0};
    if (k >= 0xffbe && k <= 0xffd5) // F1-F24
        return {static_cast<std::uint8_t>(0x70 + (k - 0xffbe)), 0};
    if (k >= 0xffb0 && k <= 0xffb9) // keypad digits
        return {static_cast<std::uint8_t>(0x60 + (k - 0xffb0)), 0};
    switch (k) {
    case 0xffe1:
        return {0x10, 0xA0}; // Shift_L
    case 0xffe2:
        return {0x10, 0xA1}; // Shift_R
    case 0xffe3:
        return {0x11, 0xA2}; // Control_L
    case 0xffe4:
        return {0x11, 0xA3}; // Control_R
    case 0xffe9:
        return {0x12, 0xA4}; // Alt_L
    case 0xffea:
        return {0x12, 0xA5}; // Alt_R
    case 0xfe03:
        return {0x12, 0xA5}; // ISO_Level3_Shift (AltGr) is the right Alt
    case 0xffeb:
        return {0x5B, 0}; // Super_L
    case 0xffec:
        return {0x5C, 0}; // Super_R
    case 0xff67:
        return {0x5D, 0}; // Menu
    case 0xff08:
        return {0x08, 0}; // BackSpace
    case 0xff09:
        return {0x09, 0}; // Tab
    case 0xff0d:
        return {0x0D, 0}; // Return
    case 0xff8d:
        return {0x0D, 0}; // KP_Enter
    case 0xff13:
        return {0x13, 0}; // Pause
    case 0xffe5:
        return {0x14, 0}; // Caps_Lock
    case 0xff1b:
        return {0x1B, 0}; // Escape
    case 0xff55:
        return {0x21, 0}; // Prior
    case 0xff56:
        return {0x22, 0}; // Next
    case 0xff57:
        return {0x23, 0}; // End
    case 0xff50:
        return {0x24, 0}; // Home
    case 0xff51:
        return {0x25, 0}; // Left
    case 0xff52:
        return {0x26, 0}; // Up
    case 0xff53:
        return {0x27, 0}; // Right
    case 0xff54:
        return {0x28, 0}; // Down
    case 0xff61:
        return {0x2C, 0}; // Print
    case 0xff63:
        return {0x2D, 0}; // Insert
    case 0xffff:
        return {0x2E, 0}; // Delete
    case 0xffaa:
        return {0x6A, 0}; // KP_Multiply
    case 0xffab:
        return {0x6B, 0}; // KP_Add
    case 0xffad:
        return {0x6D, 0}; // KP_Subtract
    case 0xffae:
        return {0x6E, 0}; // KP_Decimal
    case 0xffaf:
        return {0x6F, 0}; // KP_Divide
    case 0xff7f:
        return {0x90, 0}; // Num_Lock
    case 0xff14:
        return {0x91, 0}; // Scroll_Lock
    default:
        return {};
    }
}

} // namespace norva::platform
