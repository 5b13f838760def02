/*
 * Runs the options screen: a click on a control writes a setting through the context, and every
 * frame redraws each row from the sound and settings values as they stand. OptionsState keeps the
 * count of usable pictures in the player's folder and counts again only when the context's drop
 * count differs from the one it last saw. Restore reloads the screen picture and the arrow and
 * switch sheets, and entry does the same after arranging a fresh count.
 */
#include "scenes/options_scene.h"

#include <algorithm>
#include <string>

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "gfx/archive.h"
#include "pictures/picture_folder.h"
#include "platform/log.h"
#include "rules/difficulty.h"
#include "scenes/controls.h"
#include "settings/settings.h"
#include "sound/sound.h"

namespace scenes {

namespace {

// Toggling a switch only records it; the music starts or stops when the title is reached.
void toggle(app::Context& ctx, bool value, settings::Setting key) {
    // Writes the opposite of the current value, so a switch that is on writes 0.
    ctx.set(key, value ? 0 : 1);
}

// The step is written even when it sat at its bound and did not move; the device hears it.
void step_channel(app::Context& ctx, int channel, int delta, settings::Setting key) {
    ctx.set(key, ctx.sound.level[static_cast<size_t>(channel)] + delta);
    // The level went in through ctx.set above; a step of 0 here adds no second change.
    sound::sound_step_level(ctx.speaker(), channel, 0);
}

// GAME, YOURS, or NONE when the player's folder holds no picture the game can show (play then
// takes the game's own). Counted on entry and again after a drop.
const char* pictures_value(app::Context& ctx) {
    OptionsState& o = ctx.own<OptionsState>();
    if (o.counted_drops != ctx.picture_drops) {
        const pictures::PictureList usable = pictures::usable_pictures(ctx.picture_folder());
        // A listing that fails is warned of and counts as zero pictures, so a YOURS choice shows
        // NONE.
        if (!usable) platform::warn(usable.error().reason);
        o.usable_pictures = usable ? static_cast<int>(usable->size()) : 0;
        o.counted_drops = ctx.picture_drops;
    }
    // GAME is shown whatever the count, and the count is still kept up to date.
    if (!ctx.settings.your_pictures) return "GAME";
    return o.usable_pictures > 0 ? kYoursValue : "NONE";
}

// The left arrow makes the game easier, the right arrow harder.
void step_difficulty(app::Context& ctx, int delta) {
    ctx.set(settings::kDifficulty, rules::step_difficulty(ctx.settings.difficulty, delta));
}

void act_on_option(app::Context& ctx, OptionControl c) {
    switch (c) {
        case kBgmSwitch:
            // Each switch reads its current state from the same place the frame draws it from, so
            // the click flips what is shown.
            toggle(ctx, ctx.sound.enabled[sound::kMusicChannel], settings::kMusicOn);
            break;
        case kBgmDown:
            step_channel(ctx, sound::kMusicChannel, -1, settings::kMusicLevel);
            break;
        case kBgmUp:
            step_channel(ctx, sound::kMusicChannel, +1, settings::kMusicLevel);
            break;
        case kSeSwitch:
            toggle(ctx, ctx.sound.enabled[sound::kEffectChannel], settings::kEffectOn);
            break;
        case kSeDown:
            step_channel(ctx, sound::kEffectChannel, -1, settings::kEffectLevel);
            break;
        case kSeUp:
            step_channel(ctx, sound::kEffectChannel, +1, settings::kEffectLevel);
            break;
        case kFpsSwitch:
            toggle(ctx, ctx.settings.show_fps, settings::kShowFps);
            break;
        case kLvlLeft:
            step_difficulty(ctx, +1);
            break;
        case kLvlRight:
            step_difficulty(ctx, -1);
            break;
        case kPicturesGame:
            // The two picture arrows set the source outright rather than stepping it: left is
            // GAME, right is YOURS, and a repeated click changes nothing.
            ctx.set(settings::kYourPictures, 0);
            break;
        case kPicturesYours:
            ctx.set(settings::kYourPictures, 1);
            break;
    }
}

// One VOL row: the label, the down arrow, the level as a decimal number, then the up arrow.
void draw_volume_row(app::Context& ctx, int y, OptionControl down, int level, OptionControl up) {
    app::draw_text(ctx, kOptionLabelX, y, "VOL:");
    draw_arrow(ctx, kOptionControls, down, false);
    app::draw_text(ctx, kOptionValueX, y, std::to_string(level));
    draw_arrow(ctx, kOptionControls, up, true);
}

}  // namespace

void options_enter(app::Context& ctx) {
    // Forces the first frame to count the folder, whatever the last visit saw.
    ctx.own<OptionsState>().counted_drops = -1;
    options_restore(ctx);
}

void options_restore(app::Context& ctx) {
    app::load_screen_picture(ctx, app::kOptionsPicture);
    app::load_piece(ctx, ctx.sheets.arrow_sheet, gfx::kArrowPiece);
    app::load_piece(ctx, ctx.sheets.switch_or_thumbnail_sheet, gfx::kSwitchPiece);
}

void options_click(app::Context& ctx, int control) {
    // The back button and any control before it are left out; the enum's values index
    // kOptionControls directly.
    if (control > kBackControl) act_on_option(ctx, static_cast<OptionControl>(control));
}

void options_update(app::Context& ctx) {
    const sound::SoundState& s = ctx.sound;
    // The screen picture goes first so the rows are drawn over it.
    app::draw_screen_picture(ctx);
    app::draw_text(ctx, kOptionLabelX, kBgmY, "BGM:");
    draw_switch(ctx, kOptionControls, kBgmSwitch, s.enabled[sound::kMusicChannel]);
    draw_volume_row(ctx, kBgmVolumeY, kBgmDown, s.level[sound::kMusicChannel], kBgmUp);
    app::draw_text(ctx, kOptionLabelX, kSeY, "SE:");
    draw_switch(ctx, kOptionControls, kSeSwitch, s.enabled[sound::kEffectChannel]);
    draw_volume_row(ctx, kSeVolumeY, kSeDown, s.level[sound::kEffectChannel], kSeUp);
    app::draw_text(ctx, kOptionLabelX, kFpsY, "FPS:");
    draw_switch(ctx, kOptionControls, kFpsSwitch, ctx.settings.show_fps);
    app::draw_text(ctx, kOptionLabelX, kLvlY, "LVL:");
    draw_arrow(ctx, kOptionControls, kLvlLeft, false);
    app::draw_text(ctx, kOptionValueX, kLvlY, rules::difficulty_name(ctx.settings.difficulty));
    draw_arrow(ctx, kOptionControls, kLvlRight, true);
    // The label ends where the other rows' values begin, before its arrow.
    app::draw_text(ctx, kPicturesLabelEnd - ctx.sheets.font_sheet.text_width(kPicturesLabel),
                   kPicturesY, kPicturesLabel);
    draw_arrow(ctx, kOptionControls, kPicturesGame, false);
    // This may list the folder, but only when the drop count has changed since the last count.
    app::draw_text(ctx, kOptionValueX, kPicturesY, pictures_value(ctx));
    draw_arrow(ctx, kOptionControls, kPicturesYours, true);
}

}  // namespace scenes
