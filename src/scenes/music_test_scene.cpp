#include "scenes/music_test_scene.h"

#include <string>

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "gfx/archive.h"
#include "scenes/controls.h"
#include "settings/settings.h"
#include "sound/sound.h"

namespace scenes {

namespace {

constexpr int kTrackCount = static_cast<int>(sound::kMusicFiles.size());

void play_track(app::Context& ctx) {
    sound::music_test_play(ctx.speaker(), ctx.music_test,
                           sound::kMusicFiles[static_cast<size_t>(ctx.music_test.track)]);
}

// The selector wraps round at both ends; a track change is heard at once only while playing.
void step_track(app::Context& ctx, int delta) {
    sound::MusicTestState& m = ctx.music_test;
    m.track = (m.track + delta + kTrackCount) % kTrackCount;
    if (m.playing) play_track(ctx);
}

void toggle_play(app::Context& ctx) {
    ctx.music_test.playing = !ctx.music_test.playing;
    if (ctx.music_test.playing) {
        play_track(ctx);
    } else {
        sound::sound_stop_all(ctx.speaker());
    }
}

void toggle_loop(app::Context& ctx) {
    ctx.set(settings::kTestLoop, ctx.music_test.loop ? 0 : 1);
}

// The volume is written even when it sat at its bound and did not move; the device hears it.
void step_volume(app::Context& ctx, int delta) {
    ctx.set(settings::kTestVolume, ctx.music_test.volume + delta);
    sound::music_test_step_volume(ctx.speaker(), ctx.music_test, 0);
}

void act_on_music_control(app::Context& ctx, MusicControl c) {
    switch (c) {
        case kPrevTrack:
            step_track(ctx, -1);
            break;
        case kNextTrack:
            step_track(ctx, +1);
            break;
        case kPlaySwitch:
            toggle_play(ctx);
            break;
        case kLoopSwitch:
            toggle_loop(ctx);
            break;
        case kVolDown:
            step_volume(ctx, -1);
            break;
        case kVolUp:
            step_volume(ctx, +1);
            break;
    }
}

}  // namespace

void music_test_enter(app::Context& ctx) {
    music_test_restore(ctx);
}

void music_test_restore(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kMusicTestPicture);
    app::load_piece(ctx, ctx.sheets.arrow_sheet, gfx::kArrowPiece);
    app::load_piece(ctx, ctx.sheets.switch_or_thumbnail_sheet, gfx::kSwitchPiece);
    app::load_piece(ctx, ctx.sheets.stage_numbers_sheet, gfx::kStageNumbersPiece);
}

void music_test_click(app::Context& ctx, int control) {
    if (control > kBackControl) act_on_music_control(ctx, static_cast<MusicControl>(control));
}

void music_test_update(app::Context& ctx) {
    const sound::MusicTestState& m = ctx.music_test;
    // An ended track restarts here or switches PLAY off, before this frame is drawn.
    if (m.playing) sound::music_test_loop_check(ctx.speaker(), ctx.music_test);
    app::draw_screen_picture(ctx);
    draw_arrow(ctx, kMusicControls, kPrevTrack, false);
    ctx.sheets.stage_numbers_sheet.draw_cell(ctx.back_buffer(), kTrackNumberX, kTrackNumberY,
                                             m.track, true);
    draw_arrow(ctx, kMusicControls, kNextTrack, true);
    app::draw_text(ctx, kMusicLabelX, kPlayY, "PLAY:");
    draw_switch(ctx, kMusicControls, kPlaySwitch, m.playing);
    app::draw_text(ctx, kMusicLabelX, kLoopY, "LOOP:");
    draw_switch(ctx, kMusicControls, kLoopSwitch, m.loop);
    app::draw_text(ctx, kMusicLabelX, kMusicVolumeY, "VOL:");
    draw_arrow(ctx, kMusicControls, kVolDown, false);
    app::draw_text(ctx, kMusicValueX, kMusicVolumeY, std::to_string(m.volume));
    draw_arrow(ctx, kMusicControls, kVolUp, true);
}

// Playing stops and all sound with it before the way back, which starts the title music.
void music_test_leave(app::Context& ctx) {
    ctx.music_test.playing = false;
    sound::sound_stop_all(ctx.speaker());
}

}  // namespace scenes
