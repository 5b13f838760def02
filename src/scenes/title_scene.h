#pragma once
#include <array>

#include "app/hit_test.h"

namespace app {
struct Context;
}

namespace scenes {

// The seven title items, top to bottom: new game, viewer, options, gallery, music test,
// high scores, exit. Each item's highlight is drawn at its area's corner.
inline constexpr std::array<gfx::Rect, 7> kMenuItems = {{
    app::hit_area(246, 132, 112, 39),
    app::hit_area(246, 171, 137, 39),
    app::hit_area(246, 210, 137, 41),
    app::hit_area(246, 251, 137, 39),
    app::hit_area(246, 290, 183, 40),
    app::hit_area(246, 330, 137, 41),
    app::hit_area(246, 371, 137, 44),
}};

// The way back from every other scene: no back button, the title picture, silence, then the
// title music if it is switched on. Start-up does the first entry itself, in its own order.
void title_enter(app::Context& ctx);
// A click on an item runs it.
void title_click(app::Context& ctx, int item);
void title_update(app::Context& ctx);
void title_restore(app::Context& ctx);

}  // namespace scenes
