#include "scenes/controls.h"

#include "app/context.h"

namespace scenes {

void draw_switch(app::Context& ctx, const gfx::Rect& r, bool on, bool lit) {
    ctx.sheets.switch_or_thumbnail_sheet.draw_cell(ctx.back_buffer(), r.left, r.top,
                                                   (on ? 0 : 2) + (lit ? 1 : 0), true);
}

void draw_arrow(app::Context& ctx, const gfx::Rect& r, bool right, bool lit) {
    ctx.sheets.arrow_sheet.draw_cell(ctx.back_buffer(), r.left, r.top,
                                     (right ? 2 : 0) + (lit ? 1 : 0), true);
}

}  // namespace scenes
