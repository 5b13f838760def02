#include "scenes/picture_view_scene.h"

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "scenes/gallery_scene.h"

namespace scenes {

// The picture the gallery handed over; only the right button leaves, back to the gallery.
void picture_view_enter(app::Context& ctx) {
    app::load_screen_picture(ctx, app::reward_picture(ctx.handover.gallery_choice));
}

void picture_view_update(app::Context& ctx) {
    app::draw_screen_picture(ctx);
}

void picture_view_restore(app::Context& ctx) {
    gallery_restore(ctx);
    picture_view_enter(ctx);
}

}  // namespace scenes
