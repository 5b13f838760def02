/*
 * Runs the game in a browser page. Each frame is converted to the canvas's byte order and handed
 * to the page, the page's queued input is drained into game messages, and each screen's control
 * areas are reported to the page. make_web_platform tells the page the message ids before opening
 * it. Once destroy_window runs, flip stops drawing.
 */
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend_base.h"
#include "platform/messages.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_bridge.h"

namespace platform::web {

namespace {

// The canvas takes bytes in the order red, green, blue, alpha; the back buffer holds XRGB.
void to_rgba(const std::vector<uint32_t>& xrgb, std::vector<uint32_t>& rgba) {
    const size_t n = xrgb.size();
    const uint32_t* in = xrgb.data();
    uint32_t* out = rgba.data();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = in[i];
        // Alpha is forced opaque, green stays and red and blue swap: 0x00112233 becomes
        // 0xFF332211, which in little-endian memory reads 11 22 33 FF, red first.
        out[i] = 0xFF000000u | (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
}

class WebPlatform final : public BackendBase {
  public:
    void destroy_window() override;
    gfx::Surface& back_buffer() override { return back_buffer_; }
    FlipResult flip() override;
    void restore() override {}
    void hide_cursor() override { vasul_web_hide_cursor(); }
    AudioDevice& audio() override { return audio_; }
    void screen_shown(int scene, std::span<const gfx::Rect> controls) override;

  private:
    // The page's clock.
    uint32_t clock_ms() override {
        // The page's milliseconds, cut to 32 bits, so the count wraps after 2^32 ms.
        return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
    }
    void take_input() override;

    gfx::Surface back_buffer_{kScreenWidth, kScreenHeight};
    // Sized to the back buffer's pixel count, which to_rgba relies on as it writes one word for
    // each source pixel.
    std::vector<uint32_t> rgba_ = std::vector<uint32_t>(back_buffer_.pixels().size());
    WebAudio audio_;
    bool closed_ = false;
};

// The page writes drop k's files into a folder of their own before it tells the game.
std::vector<std::filesystem::path> drop_folder_files(uint32_t k) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    const std::filesystem::path folder = "/tmp/vasul-drop/" + std::to_string(k);
    // With an error code, a missing folder gives no files instead of throwing; the sort below then
    // fixes their order by path.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void WebPlatform::take_input() {
    constexpr int kBatch = 64;
    std::array<uint32_t, kBatch * 3> words{};
    for (;;) {
        // Each message is three words; a full batch of 64 means more may wait, so the loop asks
        // again until a batch comes back short.
        const int n = vasul_web_take_input(words.data(), kBatch);
        for (int i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>(i) * 3;
            // A drop is not posted: its third word names the drop's folder, whose files go to
            // hand_over_drop instead.
            if (words[at] == kMsgDropFiles) {
                hand_over_drop(drop_folder_files(words[at + 2]));
                continue;
            }
            post_message({words[at], words[at + 1], words[at + 2]});
        }
        if (n < kBatch) return;
    }
}

void WebPlatform::screen_shown(int scene, std::span<const gfx::Rect> controls) {
    std::vector<int32_t> words;
    words.reserve(controls.size() * 4);
    for (const gfx::Rect& r : controls)
        words.insert(words.end(), {r.left, r.top, r.right, r.bottom});
    // The count is of rectangles, not words; the page reads four words for each.
    vasul_web_screen(scene, words.data(), static_cast<int>(controls.size()));
}

void WebPlatform::destroy_window() {
    closed_ = true;
    vasul_web_close();
}

FlipResult WebPlatform::flip() {
    if (closed_) return FlipResult::Ok;  // the last picture stays on the page
    if (vasul_web_display_lost() != 0) return FlipResult::Lost;
    to_rgba(back_buffer_.pixels(), rgba_);
    vasul_web_present(rgba_.data());
    return FlipResult::Ok;
}

// The page's script posts the game's messages by these names (library_input.js).
void tell_page_message_ids() {
    struct Named {
        const char* name;
        uint32_t value;
    };
    constexpr Named kIds[] = {
        {"WM_KEYDOWN", kMsgKeyDown},         {"WM_KEYUP", kMsgKeyUp},
        {"WM_MOUSEMOVE", kMsgMouseMove},     {"WM_LBUTTONDOWN", kMsgLButtonDown},
        {"WM_LBUTTONUP", kMsgLButtonUp},     {"WM_LBUTTONDBLCLK", kMsgLButtonDblClk},
        {"WM_RBUTTONDOWN", kMsgRButtonDown}, {"WM_RBUTTONDBLCLK", kMsgRButtonDblClk},
        {"WM_DROPFILES", kMsgDropFiles},     {"WM_POINTERKIND", kMsgPointerKind},
        {"POINTER_MOUSE", kPointerMouse},    {"POINTER_TOUCH", kPointerTouch},
    };
    for (const Named& id : kIds) vasul_web_message_id(id.name, id.value);
}

}  // namespace

Result<std::unique_ptr<Platform>> make_web_platform() {
    tell_page_message_ids();
    // Without a canvas no platform is made, and the caller gets a Missing error.
    if (vasul_web_open() == 0)
        return Error{ErrorKind::Missing, "the page has no canvas for the game (Module.canvas)"};
    return std::unique_ptr<Platform>(std::make_unique<WebPlatform>());
}

}  // namespace platform::web
