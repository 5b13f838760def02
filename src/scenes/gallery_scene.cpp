#include "scenes/gallery_scene.h"

#include "app/context.h"
#include "app/hit_test.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "app/shell.h"
#include "gfx/archive.h"

namespace scenes {

using namespace platform;

namespace {

// The thumbnail sheet holds the hot rows above the plain rows and the lock tile below them.
void draw_thumbnail(app::Context& ctx, size_t k) {
    const GalleryState& g = ctx.own<GalleryState>();
    const int col = static_cast<int>(k % 4), row = static_cast<int>(k / 4);
    int sx = 0, sy = 320;
    if (g.open[k]) {
        sx = kThumbSize * col;
        sy = kThumbSize * row + (ctx.lit(static_cast<int>(k) + 1) ? 0 : 160);
    }
    const gfx::Rect area = thumbnail_area(static_cast<int>(k));
    ctx.sheets.switch_or_thumbnail_sheet.blit_region(ctx.back_buffer(), area.left, area.top, sx, sy,
                                                     kThumbSize, kThumbSize);
}

}  // namespace

void gallery_enter(app::Context& ctx) {
    gallery_restore(ctx);
}

void gallery_restore(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kGalleryPicture);
    app::load_piece(ctx, ctx.sheets.switch_or_thumbnail_sheet, gfx::kThumbnailPiece);
}

// A closed thumbnail is chosen too; the click then finds it closed.
void gallery_handle(app::Context& ctx, const Message& message) {
    if (message.id != kMsgMouseMove) return;
    const int lit = ctx.pointer.lit;
    ctx.own<GalleryState>().choice = lit > kBackControl ? lit : 0;
}

// The choice stays after the picture view, so a click there without a move opens it again.
void gallery_click(app::Context& ctx, int) {
    const GalleryState& g = ctx.own<GalleryState>();
    if (g.choice != 0 && g.open[static_cast<size_t>(g.choice - 1)]) {
        ctx.handover.gallery_choice = g.choice;
        app::change_scene(ctx, PictureView);
    }
}

// Which pictures are open is never stored: every frame decides it from the score in hand.
void gallery_update(app::Context& ctx) {
    GalleryState& g = ctx.own<GalleryState>();
    app::draw_screen_picture(ctx);
    for (size_t k = 0; k < g.open.size(); ++k) {
        g.open[k] = ctx.handover.gallery_score >= kGalleryThresholds[k];
        draw_thumbnail(ctx, k);
    }
}

}  // namespace scenes
