#include "scenes/title_scene.h"

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "app/shell.h"
#include "scores/high_score_table.h"
#include "sound/sound.h"

namespace scenes {

namespace {

// What follows the next scene's entry on every way out but a new game: silence.
void leave_title(app::Context& ctx) {
    sound::sound_stop_all(ctx.speaker());
}

void load_pictures(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kTitlePicture);
}

// The gallery and the high-score display both need a valid table first. A file that cannot
// be saved has been warned of; the screens then show what it holds.
void ensure_high_scores(app::Context& ctx) {
    if (!scores::load_high_scores(ctx.profile, ctx.high_scores))
        (void)scores::reset_high_scores(ctx.profile);
}

}  // namespace

void title_click(app::Context& ctx, int item) {
    switch (item) {
        case 0:
            app::change_scene(ctx, Play);
            break;
        case 1:
            app::change_scene(ctx, ScriptViewer);
            leave_title(ctx);
            break;
        case 2:
            app::change_scene(ctx, Options);
            leave_title(ctx);
            break;
        case 3:
            ensure_high_scores(ctx);
            ctx.handover.gallery_score = scores::read_top_score(ctx.profile);
            app::change_scene(ctx, Gallery);
            leave_title(ctx);
            break;
        case 4:
            app::change_scene(ctx, MusicTest);
            // Every visit raises the music step by one, heard at once but not written.
            sound::sound_step_level(ctx.speaker(), sound::kMusicChannel, +1);
            leave_title(ctx);
            break;
        case 5:
            ensure_high_scores(ctx);
            app::change_scene(ctx, HighScores);
            leave_title(ctx);
            break;
        case 6:
            app::quit_game(ctx);
            break;
        default:
            break;
    }
}

void title_update(app::Context& ctx) {
    app::draw_screen_picture(ctx);
    sound::music_loop_check(ctx.speaker());
    const int lit = ctx.pointer.lit;
    if (lit != kNoControl) {
        const gfx::Rect& item = kMenuItems[static_cast<size_t>(lit)];
        ctx.sheets.menu_sheet.draw_cell(ctx.back_buffer(), item.left, item.top, lit, true);
    }
}

void title_enter(app::Context& ctx) {
    load_pictures(ctx);
    sound::sound_stop_all(ctx.speaker());
    sound::sound_open_and_apply(ctx.speaker(), sound::kMusicChannel, sound::kMusicFiles[0]);
}

void title_restore(app::Context& ctx) {
    load_pictures(ctx);
}

}  // namespace scenes
