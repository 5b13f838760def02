#include "app/shell.h"

#include <ctime>
#include <vector>

#include "app/game.h"
#include "app/hit_test.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "pictures/picture_folder.h"
#include "platform/log.h"
#include "settings/settings.h"
#include "sound/sound.h"

namespace app {

using namespace platform;

namespace {

const SceneRoutines& scene_routines(const Game& game) {
    return kSceneTable[static_cast<size_t>(game.current_scene)];
}

// Whether the folder holds a picture the game can show, as the options count them; a folder
// that cannot be read holds none, and is named.
bool holds_usable_pictures(const std::filesystem::path& folder) {
    const pictures::PictureList usable = pictures::usable_pictures(folder);
    if (!usable) platform::warn(usable.error().reason);
    return usable && !usable->empty();
}

// Pictures dropped on the window go into the player's folder on any screen; the notice says
// what was taken and what was refused. The first pictures the game can show switch PICTURES to
// YOURS, as the options would: a player who adds pictures wants to play them.
void take_dropped_pictures(Game& game) {
    const std::vector<std::filesystem::path> files = game.platform.take_dropped_files();
    if (files.empty()) return;
    const std::filesystem::path folder = game.picture_folder();
    const bool had_pictures = holds_usable_pictures(folder);
    const pictures::ImportReport report = pictures::import_pictures(folder, files);
    for (const pictures::Refusal& refused : report.refused) platform::warn(refused.text());
    // The options count what looks usable; so does this, before the drop and after it.
    const bool first_pictures = !had_pictures && report.taken > 0 && holds_usable_pictures(folder);
    if (first_pictures) game.context.set(settings::kYourPictures, 1);
    game.notice =
        import_notice(report, first_pictures, game.sheets.font_sheet, game.platform.ticks());
    ++game.picture_drops;
}

// The pointer lights the first of the screen's controls that holds it, or none.
void point_at(Game& game, int x, int y) {
    game.pointer.x = x;
    game.pointer.y = y;
    const std::span<const gfx::Rect> controls = scene_routines(game).controls;
    if (!controls.empty()) game.pointer.lit = rect_at(controls, x, y);
}

void handle_common(Game& game, const Message& message) {
    if (message.id == kMsgDestroy) {
        post_quit(game, 0);
    } else if (message.id == kMsgKeyDown && message.value == kVkEscape) {
        quit_game(game);
    } else if (message.id == kMsgMouseMove) {
        point_at(game, point_x(message.point), point_y(message.point));
    } else if (message.id == kMsgDropFiles) {
        take_dropped_pictures(game);
    } else if (message.id == kMsgPointerKind) {
        game.pointer.hidden = message.value == kPointerTouch;
    }
}

// Tells the platform which screen is up and where its controls are, the back button first.
void show_screen(Game& game) {
    game.platform.screen_shown(game.current_scene, scene_routines(game).controls);
}

// The way back the current scene's row describes: a click on the back button or a right
// click leaves. True when the message was taken.
bool take_way_back(Game& game, const Message& message) {
    const WayBack& back = scene_routines(game).back;
    const bool by_button =
        back.button && message.id == kMsgLButtonDown && game.pointer.lit == kBackControl;
    const bool by_right_click = back.right_click && message.id == kMsgRButtonDown;
    if (!by_button && !by_right_click) return false;
    if (back.leave) back.leave(game.context);
    change_scene(game, back.to);
    return true;
}

// A left click goes to the scene's click routine with the control it fell on. True when the
// scene has one, which takes every left click.
bool take_click(Game& game, const Message& message) {
    const auto click = scene_routines(game).click;
    if (message.id != kMsgLButtonDown || !click) return false;
    click(game.context, game.pointer.lit);
    return true;
}

// What every screen shows over the scene's part: the back button, lit or not, and the pointer.
// A frame whose update handed over to another scene is the old scene's, without them.
void draw_chrome(Game& game) {
    const SceneRoutines& routines = scene_routines(game);
    if (routines.back.button) draw_back_button(game.context, game.pointer.lit == kBackControl);
    draw_cursor(game.context, routines.pointer_cell ? routines.pointer_cell(game.context) : 0);
}

}  // namespace

void start_up(Game& game, std::optional<uint32_t> seed) {
    sound::sound_init(game.speaker());
    load_screen_picture(game.context, kTitlePicture);
    load_common_sheets(game.context);
    settings::load_settings(game.profile, game.context.setting_fields());
    // The device takes both channels' volumes, then the music test's.
    sound::sound_step_level(game.speaker(), sound::kMusicChannel, 0);
    sound::sound_step_level(game.speaker(), sound::kEffectChannel, 0);
    sound::music_test_step_volume(game.speaker(), game.music_test, 0);
    game.platform.hide_cursor();
    sound::sound_open_and_apply(game.speaker(), sound::kMusicChannel, sound::kMusicFiles[0]);
    // The game begins on the title, whose picture and music start-up has already seen to.
    game.random.seed(seed ? *seed : static_cast<uint32_t>(std::time(nullptr)));
    show_screen(game);
}

void handle_message(Game& game, const Message& message) {
    if (!game.surfaces_lost) {
        handle_common(game, message);
        const auto handler = scene_routines(game).handler;
        if (!take_way_back(game, message) && !take_click(game, message) && handler)
            handler(game.context, message);
    }
    handle_window_message(game, message);
}

void change_scene(Game& game, Scene next) {
    game.current_scene = next;
    game.pointer.lit = kNoControl;
    scene_routines(game).enter(game.context);
    show_screen(game);
}

void change_scene(Context& context, Scene next) {
    change_scene(context.shell, next);
}

void resume_scene(Context& context, Scene paused) {
    Game& game = context.shell;
    game.current_scene = paused;
    game.pointer.lit = kNoControl;
    scene_routines(game).resume(game.context);
    show_screen(game);
}

void handle_window_message(Game& game, const Message& message) {
    if (message.id == kMsgClose && game.quit_requested == 0) {
        destroy_window(game);
    } else if (message.id == kMsgDestroy && game.surfaces_lost) {
        // No scene saw the destruction, yet a window that is gone must still end the loop.
        post_quit(game, 0);
    }
}

void frame_tick(Game& game) {
    if (game.quit_requested) return;
    if (!game.surfaces_lost) {
        const int scene = game.current_scene;
        scene_routines(game).update(game.context);
        if (game.current_scene == scene) draw_chrome(game);
        // The clock is read only while a notice is up, so a run without drops reads it as
        // it always has.
        if (!game.notice.lines.empty() && !draw_notice(game.notice, game.sheets.font_sheet,
                                                       game.back_buffer(), game.platform.ticks()))
            game.notice = {};
    }
    if (game.quit_requested) return;
    if (game.platform.flip() == FlipResult::Ok) {
        game.surfaces_lost = false;
        return;
    }
    game.surfaces_lost = true;
    // The update may have handed over to another scene: restore the one now current. The
    // common sheets went with the display too.
    scene_routines(game).restore(game.context);
    load_common_sheets(game.context);
    game.platform.restore();
}

void destroy_window(Game& game) {
    game.platform.destroy_window();
    handle_message(game, {kMsgDestroy, 0, 0});
}

void quit_game(Game& game) {
    game.sheets.screen_picture.unload();
    sound::sound_stop_channel(game.speaker(), sound::kMusicChannel);
    sound::sound_stop_channel(game.speaker(), sound::kEffectChannel);
    destroy_window(game);
    game.quit_requested = 1;
}

void quit_game(Context& context) {
    quit_game(context.shell);
}

void post_quit(Game& game, uint32_t code) {
    game.platform.post_message({kMsgQuit, code, 0});
}

std::optional<int> main_loop_pass(Game& game, uint64_t pass) {
    game.platform.begin_pass(pass);
    game.profile.poll();
    Message message;
    if (game.platform.peek_message(message)) {
        if (message.id == kMsgQuit) return static_cast<int>(message.value);
        handle_message(game, message);
    }
    frame_tick(game);
    return std::nullopt;
}

void shut_down(Game& game) {
    // Sheets release their own pixels; the device goes with the platform object.
    game.sheets = Sheets{};
}

}  // namespace app
