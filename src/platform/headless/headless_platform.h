#pragma once
#include <utility>
#include <vector>

#include "platform/backend_base.h"
#include "platform/headless/headless_audio.h"

namespace platform {

// The whole game without a screen or a sound card: a virtual clock that advances a fixed
// step per pass, a message queue fed by replays and tests (each of their moves kept), and a
// back buffer that stays in memory. Tests can make flips report lost surfaces.
class HeadlessPlatform final : public BackendBase {
  public:
    explicit HeadlessPlatform(uint32_t tick_ms = 16);

    void begin_pass(uint64_t pass) override { pass_ = pass; }
    void destroy_window() override { window_destroyed_ = true; }
    gfx::Surface& back_buffer() override { return back_buffer_; }
    FlipResult flip() override;
    void restore() override { ++restores_; }
    void hide_cursor() override { cursor_hidden_ = true; }
    AudioDevice& audio() override { return audio_; }
    void screen_shown(int scene, std::span<const gfx::Rect> controls) override {
        screen_ = {scene, {controls.begin(), controls.end()}};
    }

    HeadlessAudio& headless_audio() { return audio_; }
    // Files dropped on the window, as a backend reports a drop.
    void drop_files(std::vector<std::filesystem::path> files) { hand_over_drop(std::move(files)); }
    // The next n flips report lost surfaces.
    void lose_surfaces(int flips) { lost_flips_ = flips; }
    int flips() const { return flips_; }
    int restores() const { return restores_; }
    bool window_destroyed() const { return window_destroyed_; }
    bool cursor_hidden() const { return cursor_hidden_; }
    // The screen last shown and its controls, as a backend is told them.
    const std::pair<int, std::vector<gfx::Rect>>& screen() const { return screen_; }
    uint64_t pass() const { return pass_; }

  private:
    // A fixed step per pass of the main loop.
    uint32_t clock_ms() override { return static_cast<uint32_t>(pass_ * tick_ms_); }

    uint32_t tick_ms_;
    uint64_t pass_ = 0;
    gfx::Surface back_buffer_;
    HeadlessAudio audio_;
    int lost_flips_ = 0;
    int flips_ = 0;
    int restores_ = 0;
    bool window_destroyed_ = false;
    bool cursor_hidden_ = false;
    std::pair<int, std::vector<gfx::Rect>> screen_{-1, {}};
};

}  // namespace platform
