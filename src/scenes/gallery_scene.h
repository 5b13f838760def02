#pragma once
#include <array>

#include "app/hit_test.h"
#include "app/scene.h"
#include "platform/messages.h"

namespace app {
struct Context;
}

namespace scenes {

inline constexpr std::array<int, 8> kGalleryThresholds = {10000, 15000, 20000, 30000,
                                                          40000, 50000, 60000, 65000};

inline constexpr int kThumbSize = 80;

// Thumbnail k sits in column k mod 4 and row k div 4, 160 pixels apart.
constexpr gfx::Rect thumbnail_area(int k) {
    return app::hit_area(40 + 160 * (k % 4), 110 + 160 * (k / 4), kThumbSize, kThumbSize);
}

// The back button, then thumbnails 1 to 8: control k is thumbnail k.
inline constexpr std::array<gfx::Rect, 9> kGalleryControls = [] {
    std::array<gfx::Rect, 9> areas{app::kBackButton};
    for (int k = 0; k < 8; ++k) areas[static_cast<size_t>(k) + 1] = thumbnail_area(k);
    return areas;
}();

struct GalleryState : SceneState {
    static constexpr Scene kScene = Gallery;
    std::array<bool, 8> open{};
    int choice = 0;  // the thumbnail last pointed at, 1 to 8, or 0
};

// The gallery's picture and the thumbnails, loaded again on every way in; the back button
// leads to the title.
void gallery_enter(app::Context& ctx);
// A pointer move chooses the thumbnail under it; a click opens the one chosen.
void gallery_handle(app::Context& ctx, const platform::Message& message);
void gallery_click(app::Context& ctx, int control);
void gallery_update(app::Context& ctx);
void gallery_restore(app::Context& ctx);

}  // namespace scenes
