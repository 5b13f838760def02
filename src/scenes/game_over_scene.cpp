/*
 * Loads the time-up picture on entry; each frame draws it with the play-again line on top.
 */
#include "scenes/game_over_scene.h"

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"

namespace scenes {

void game_over_enter(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kTimeUpPicture);
}

void game_over_update(app::Context& ctx) {
    app::draw_screen_picture(ctx);
    app::draw_text(ctx, kPlayAgainLine);
}

}  // namespace scenes
