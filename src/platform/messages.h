#pragma once
#include <cstdint>

namespace platform {

// One thing the player or the system did, as the backends translate it for the game: what
// happened, a value (a key, how many files, which pointer, the quit code) and for the mouse's
// messages where it was.
struct Message {
    uint32_t id = 0;
    uint32_t value = 0;
    uint32_t point = 0;  // pack_point(x, y)
};

// The ids and key codes keep Win32's values, under names of our own: windows.h defines WM_* and
// VK_* as macros, and the core must compile beside it.
inline constexpr uint32_t kMsgDestroy = 0x0002;
inline constexpr uint32_t kMsgClose = 0x0010;
inline constexpr uint32_t kMsgQuit = 0x0012;
inline constexpr uint32_t kMsgKeyDown = 0x0100;
inline constexpr uint32_t kMsgKeyUp = 0x0101;
inline constexpr uint32_t kMsgMouseMove = 0x0200;
inline constexpr uint32_t kMsgLButtonDown = 0x0201;
inline constexpr uint32_t kMsgLButtonUp = 0x0202;
inline constexpr uint32_t kMsgLButtonDblClk = 0x0203;
inline constexpr uint32_t kMsgRButtonDown = 0x0204;
inline constexpr uint32_t kMsgRButtonDblClk = 0x0206;
// Files were dropped on the window; the platform hands their paths over once
// (Platform::take_dropped_files). The value holds how many.
inline constexpr uint32_t kMsgDropFiles = 0x0233;
// The kind of pointer the player last used, posted when it changes: value 1 for a finger,
// whose position needs no arrow drawn under it, 0 for a mouse or pen. A message of the game's
// own (Win32's WM_APP range), so that recordings carry it.
inline constexpr uint32_t kMsgPointerKind = 0x8001;
inline constexpr uint32_t kPointerMouse = 0;
inline constexpr uint32_t kPointerTouch = 1;

inline constexpr uint32_t kVkShift = 16;
inline constexpr uint32_t kVkControl = 17;
inline constexpr uint32_t kVkEscape = 27;
inline constexpr uint32_t kVkSpace = 32;

// Mouse positions travel as x in the low and y in the high 16 bits.
constexpr uint32_t pack_point(int x, int y) {
    return (static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16);
}
constexpr int point_x(uint32_t point) {
    return static_cast<int>(point & 0xFFFFu);
}
constexpr int point_y(uint32_t point) {
    return static_cast<int>(point >> 16);
}

inline Message mouse_message(uint32_t id, int x, int y) {
    return {id, 0, pack_point(x, y)};
}
inline Message key_message(uint32_t id, uint32_t vk) {
    return {id, vk, 0};
}

}  // namespace platform
