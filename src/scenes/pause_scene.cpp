#include "scenes/pause_scene.h"

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "app/shell.h"
#include "sound/sound.h"

namespace scenes {

using namespace platform;

namespace {

// The shell drops the back button's light as play resumes, so a light left from this visit
// can't abandon a later game with a click elsewhere.
void resume(app::Context& ctx) {
    app::resume_scene(ctx, Play);
}

}  // namespace

void pause_enter(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kPausePicture);
}

void pause_handle(app::Context& ctx, const Message& message) {
    switch (message.id) {
        case kMsgKeyDown:
            if (message.value == kVkSpace) resume(ctx);
            break;
        case kMsgRButtonDown:
            resume(ctx);
            break;
        default:
            break;
    }
}

void pause_update(app::Context& ctx) {
    sound::sound_stop_all(ctx.speaker());
    app::draw_screen_picture(ctx);
    for (const gfx::TextAt& line : kPauseLines) app::draw_text(ctx, line);
}

}  // namespace scenes
