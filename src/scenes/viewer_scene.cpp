#include "scenes/viewer_scene.h"

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "gfx/archive.h"
#include "viewer/script.h"

namespace viewer {

namespace {

void load_pictures(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kViewerPicture);
    app::load_piece(ctx, ctx.sheets.caption_panel_sheet, gfx::kCaptionPanelPiece);
}

void run_viewer_script(app::Context& ctx, int from) {
    ViewerScene& v = ctx.own<ViewerScene>();
    // Pieces the script names are loaded into the given sheet through the app's loader.
    run_script(
        v.script, v.view,
        [&ctx](gfx::SpriteSheet& sheet, int piece) { app::load_piece(ctx, sheet, piece); }, from);
}

// Every visit starts the script at its first line.
void start_script(app::Context& ctx) {
    Script& script = ctx.own<ViewerScene>().script;
    clear_script(script);
    read_script(ctx.data, kScriptFile, script);
    run_viewer_script(ctx, 0);
}

void next_page(app::Context& ctx) {
    Script& script = ctx.own<ViewerScene>().script;
    const int from = script.resume_line;
    if (from == 0) return;
    // Cleared before the run, so only a value the run sets again leads to another page.
    script.resume_line = 0;
    run_viewer_script(ctx, from);
}

void draw_slots(app::Context& ctx) {
    ViewerState& v = ctx.own<ViewerScene>().view;
    for (size_t s = 0; s < v.image_sheet.size(); ++s) {
        const int p = placement_position(v.image_placement[s]);
        // A negative position means the slot is not shown.
        if (p < 0) continue;
        // The same value serves as both x and y.
        v.image_sheet[s].draw_cell(ctx.back_buffer(), p, p, v.image_frame[s], true);
    }
}

}  // namespace

void enter_viewer(app::Context& ctx) {
    ctx.own<ViewerScene>().script.resume_line = 0;
    load_pictures(ctx);
    start_script(ctx);
}

void viewer_update(app::Context& ctx) {
    gfx::Surface& target = ctx.back_buffer();
    app::draw_screen_picture(ctx);
    draw_slots(ctx);
    ctx.sheets.caption_panel_sheet.draw_cell(target, 0, kPanelY, 0, true);
    const ViewerState& v = ctx.own<ViewerScene>().view;
    for (size_t k = 0; k < v.caption.size(); ++k) {
        ctx.sheets.script_font_sheet.draw_code_text(
            target, kCaptionX, kCaptionY + kCaptionStep * static_cast<int>(k), v.caption[k], true);
    }
}

// The back button and the right click (to the title) are the shell's.
void viewer_click(app::Context& ctx, int) {
    next_page(ctx);
}

int viewer_pointer_cell(app::Context&) {
    return kViewerCursorCell;
}

}  // namespace viewer
