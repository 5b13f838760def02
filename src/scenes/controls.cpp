/*
 * Draws switches and arrows from their sheets at the top-left of each control's hit area, picking
 * the cell from the control's state and the shell's lighting.
 */
#include "scenes/controls.h"

#include "app/context.h"

namespace scenes {

void draw_switch(app::Context& ctx, std::span<const gfx::Rect> controls, int c, bool on) {
    const gfx::Rect& r = controls[static_cast<size_t>(c)];
    // An off switch that is lit takes cell 2 + 1 = 3.
    ctx.sheets.switch_or_thumbnail_sheet.draw_cell(ctx.back_buffer(), r.left, r.top,
                                                   (on ? 0 : 2) + (ctx.lit(c) ? 1 : 0), true);
}

void draw_arrow(app::Context& ctx, std::span<const gfx::Rect> controls, int c, bool right) {
    const gfx::Rect& r = controls[static_cast<size_t>(c)];
    ctx.sheets.arrow_sheet.draw_cell(ctx.back_buffer(), r.left, r.top,
                                     (right ? 2 : 0) + (ctx.lit(c) ? 1 : 0), true);
}

}  // namespace scenes
