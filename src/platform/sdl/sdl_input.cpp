/*
 * Turns SDL events into the game's Win32-style messages. Mouse positions go from window units to
 * renderer output pixels and then into screen coordinates through fit_picture. SDL keycodes become
 * Win32 virtual key codes, and button presses become down, up or double-click messages.
 * input_message is the entry point, and the caller passes the current window and output sizes with
 * each event.
 */
#include "platform/sdl/sdl_input.h"

#include "platform/platform.h"

namespace platform::sdl {

// The whole-number scale and the destination rectangle that fit_picture gives for the output size.
Layout fit_screen(int output_w, int output_h) {
    const PictureFit fit = fit_picture(output_w, output_h);
    return {fit.scale, {fit.x, fit.y, fit.width, fit.height}};
}

namespace {

// Window sizes can differ from output pixels on dense displays. With window 800, output 1600 and v
// 100, the result is 200. The product is taken in 64 bits, and a zero size leaves v as it is.
int to_output(int v, int window_size, int output_size) {
    if (window_size <= 0 || output_size <= 0) return v;
    return static_cast<int>(static_cast<int64_t>(v) * output_size / window_size);
}

// Keys whose Win32 code is not their character.
std::optional<uint32_t> special_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return kVkShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return kVkControl;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_PAUSE:
            return 19;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_ESCAPE:
            return kVkEscape;
        case SDLK_SPACE:
            return kVkSpace;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        default:
            break;
    }
    // Keypad digits map to consecutive codes, which relies on SDLK_KP_1..SDLK_KP_9 being
    // consecutive: KP_5 gives 0x65 and KP_0 gives 0x60.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61u + static_cast<uint32_t>(key - SDLK_KP_1);
    if (key == SDLK_KP_0) return 0x60;
    // F1..F12 give 112..123 in order.
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112u + static_cast<uint32_t>(key - SDLK_F1);
    return std::nullopt;
}

Message mouse_at(uint32_t id, int x, int y, const ViewSize& view) {
    const ScreenPoint p = window_to_screen(x, y, view);
    return mouse_message(id, p.x, p.y);
}

std::optional<Message> button_message(const SDL_MouseButtonEvent& b, const ViewSize& view) {
    // Every second press of a quick series is a double click, as with CS_DBLCLKS.
    const bool dbl = b.clicks >= 2 && b.clicks % 2 == 0;
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    uint32_t id = 0;
    if (b.button == SDL_BUTTON_LEFT) {
        // Releasing the left button is always an up message, whatever the click count.
        id = !down ? kMsgLButtonUp : dbl ? kMsgLButtonDblClk : kMsgLButtonDown;
    } else if (b.button == SDL_BUTTON_RIGHT && down) {
        id = dbl ? kMsgRButtonDblClk : kMsgRButtonDown;
    } else {
        return std::nullopt;
    }
    return mouse_at(id, b.x, b.y, view);
}

}  // namespace

// First to output pixels, then through the picture's fit into screen coordinates.
ScreenPoint window_to_screen(int x, int y, const ViewSize& view) {
    return to_screen(to_output(x, view.window_w, view.output_w),
                     to_output(y, view.window_h, view.output_h),
                     fit_picture(view.output_w, view.output_h));
}

std::optional<uint32_t> virtual_key(SDL_Keycode key) {
    // SDL letter keycodes are lowercase characters, while Win32 codes are uppercase: 'q' gives
    // 'Q'. Digits keep their character.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>(key - SDLK_a) + 'A';
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>(key - SDLK_0) + '0';
    return special_key(key);
}

// F11 switches with any modifiers; either Enter switches only with an Alt held.
bool is_display_switch(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

// Events of other types, and keys with no code, produce no message.
std::optional<Message> input_message(const SDL_Event& event, const ViewSize& view) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return mouse_at(kMsgMouseMove, event.motion.x, event.motion.y, view);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return button_message(event.button, view);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat arrives as further key-downs, as on Win32.
            const auto vk = virtual_key(event.key.keysym.sym);
            if (!vk) return std::nullopt;
            // Key-up and key-down carry the same virtual key code.
            return key_message(event.type == SDL_KEYDOWN ? kMsgKeyDown : kMsgKeyUp, *vk);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace platform::sdl
