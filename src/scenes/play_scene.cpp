#include "scenes/play_scene.h"

#include <array>
#include <cstdint>
#include <string>

#include "app/context.h"
#include "app/picture_ids.h"
#include "app/pictures.h"
#include "app/shell.h"
#include "gfx/archive.h"
#include "gfx/text.h"
#include "pictures/picture_folder.h"
#include "platform/backend.h"
#include "platform/log.h"
#include "rules/board.h"
#include "rules/placement.h"
#include "scenes/play_view.h"
#include "sound/sound.h"

namespace puzzle {

using namespace platform;

namespace {

constexpr int kStageNumberX = 320;
constexpr int kStageNumberY = 440;
constexpr uint32_t kQuarterMs = 250;
constexpr uint32_t kSecondMs = 1000;
constexpr int kPlusGap = 20;

struct Offset {
    int dx, dy;
};
// The pop-ups jiggle round a small square, one step every quarter second.
constexpr std::array<Offset, 4> kJiggle = {{{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};

bool view_key_held(const PlayView& v) {
    return v.show_loose_only || v.show_placed_only;
}

bool piece_shown(const PlayView& v, bool placed) {
    if (v.show_loose_only && v.show_placed_only) return false;
    if (v.show_loose_only) return !placed;
    if (v.show_placed_only) return placed;
    return true;
}

// A piece is drawn where it lands the moment it moves; the next frame draws it again in its
// place in the stacking order.
void draw_piece(app::Context& ctx, int p) {
    const size_t i = static_cast<size_t>(p);
    ctx.sheets.screen_picture.draw_cell(ctx.back_buffer(), ctx.state.x[i], ctx.state.y[i], p,
                                        false);
}

// Every piece in number order, as a freshly cut or scattered stage shows them.
void draw_every_piece(app::Context& ctx) {
    for (int p = 0; p < rules::kPieceCount; ++p) draw_piece(ctx, p);
}

// The player's picture for this stage, fitted once and kept for restores; false when the
// stage takes the game's own, or the file no longer decodes (then it is named).
bool load_players_picture(app::Context& ctx) {
    PlayView& v = ctx.own<PlayView>();
    const int stage = ctx.state.stage;
    if (stage < 1 || stage > static_cast<int>(v.stage_files.size())) return false;
    if (v.fitted_stage != stage) {
        const std::filesystem::path& file = v.stage_files[static_cast<size_t>(stage - 1)];
        const uint32_t started = ctx.platform.ticks();
        platform::Result<gfx::Surface> picture = pictures::load_stage_picture(file);
        // A photo takes a large part of a second to decode; the countdown must not run
        // meanwhile, as it does not for the game's own pictures, which take none.
        const uint32_t took = ctx.platform.ticks() - started;
        v.second_clock += took;
        v.quarter_clock += took;
        if (!picture) {
            platform::warn(platform::utf8_text(file) + " " + picture.error().reason +
                           "; the stage takes the game's picture");
            v.stage_files[static_cast<size_t>(stage - 1)].clear();
            return false;
        }
        v.fitted = std::move(*picture);
        v.fitted_stage = stage;
    }
    ctx.sheets.screen_picture.load_picture(v.fitted);
    return true;
}

// The stage's picture, cut into the tiles the pieces are drawn from.
void cut_stage_picture(app::Context& ctx) {
    if (!load_players_picture(ctx))
        app::load_screen_picture(ctx, app::stage_picture(ctx.state.stage));
    ctx.sheets.screen_picture.make_tile_grid();
}

// With YOURS, the five stages take the usable pictures of the player's folder in an order the
// game's random generator shuffles; fewer than five repeat in that order. Without them nothing
// is drawn from the generator, so the game's own stages come out as they always have.
void choose_stage_pictures(app::Context& ctx) {
    PlayView& v = ctx.own<PlayView>();
    v.stage_files.clear();
    v.fitted_stage = 0;
    if (!ctx.settings.your_pictures) return;
    pictures::PictureList listed = pictures::usable_pictures(ctx.picture_folder());
    if (!listed) {
        platform::warn(listed.error().reason + "; the stages take the game's pictures");
        return;
    }
    std::vector<std::filesystem::path>& usable = *listed;
    if (usable.empty()) return;
    for (size_t i = usable.size() - 1; i > 0; --i)
        std::swap(usable[i], usable[static_cast<size_t>(ctx.random.mod(static_cast<int>(i) + 1))]);
    for (int stage = 0; stage < rules::kStageCount; ++stage)
        v.stage_files.push_back(usable[static_cast<size_t>(stage) % usable.size()]);
}

// The stage's picture cut into tiles, its music, and its pieces drawn where they lie.
void set_up_stage(app::Context& ctx) {
    const int stage = ctx.state.stage;
    cut_stage_picture(ctx);
    if (stage < static_cast<int>(sound::kMusicFiles.size()))
        sound::sound_open_and_apply(ctx.speaker(), sound::kMusicChannel,
                                    sound::kMusicFiles[static_cast<size_t>(stage)]);
    draw_every_piece(ctx);
}

// The stage picture cut again, with every piece back at its recorded place.
void recut_stage(app::Context& ctx) {
    cut_stage_picture(ctx);
    draw_every_piece(ctx);
}

// Draws the pieces bottom to top as the view keys allow.
void draw_pieces(app::Context& ctx) {
    const rules::GameState& s = ctx.state;
    gfx::Surface& bb = ctx.back_buffer();
    for (int p : s.stacking) {
        const size_t i = static_cast<size_t>(p);
        if (!piece_shown(ctx.own<PlayView>(), s.placed[i])) continue;
        draw_piece(ctx, p);
        if (p == s.hidden_piece)
            ctx.sheets.cover_sheet.blit_region(bb, s.x[i], s.y[i], 0, 0, rules::kPieceSize,
                                               rules::kPieceSize);
    }
}

// A snapped piece: the effect, and the piece drawn on its home cell.
void show_placement(app::Context& ctx, const rules::Placement& placement) {
    sound::sound_open_and_apply(ctx.speaker(), sound::kEffectChannel, sound::kEffectFile);
    draw_piece(ctx, placement.piece);
}

// The last piece placed: the next stage, or after the fifth the tally. True when play ends.
bool finish_stage(app::Context& ctx) {
    if (ctx.state.stage >= rules::kStageCount) {
        app::change_scene(ctx, Tally);
        sound::sound_stop_all(ctx.speaker());
        return true;
    }
    begin_stage(ctx);
    return false;
}

void quarter_tick(app::Context& ctx, uint32_t now) {
    PlayView& v = ctx.own<PlayView>();
    if (now - v.quarter_clock <= kQuarterMs) return;
    const Offset o = kJiggle[static_cast<size_t>(v.jiggle_phase)];
    v.popup_dx = o.dx;
    v.popup_dy = o.dy;
    v.jiggle_phase = (v.jiggle_phase + 1) % static_cast<int>(kJiggle.size());
    v.quarter_clock = now;
}

// True when the countdown ran out and the time-up screen took over.
bool one_second_tick(app::Context& ctx, uint32_t now) {
    PlayView& v = ctx.own<PlayView>();
    rules::GameState& s = ctx.state;
    if (now - v.second_clock <= kSecondMs) return false;
    const rules::Countdown countdown = rules::second_tick(s);
    v.second_clock = now;
    v.frames_per_second = v.frame_count;
    v.frame_count = 0;
    if (countdown == rules::Countdown::Running) return false;
    app::change_scene(ctx, GameOver);
    return true;
}

void draw_popups(app::Context& ctx) {
    const PlayView& v = ctx.own<PlayView>();
    rules::retire_dead_popups(ctx.state);
    for (const rules::ScorePopup& popup : ctx.state.popups) {
        if (!popup.alive()) continue;
        const int x = popup.x + v.popup_dx;
        const int y = popup.y + v.popup_dy;
        app::draw_text(ctx, x - kPlusGap, y, "+");
        app::draw_text(ctx, x, y, std::to_string(popup.points));
    }
}

void load_play_sheets(app::Context& ctx) {
    app::Sheets& s = ctx.sheets;
    app::load_piece(ctx, s.marks_sheet, gfx::kMarksPiece);
    app::load_piece(ctx, s.cover_sheet, gfx::kCoverPiece);
    app::load_picture(ctx, s.board_picture, app::kBoardPicture);
    app::load_piece(ctx, s.stage_numbers_sheet, gfx::kStageNumbersPiece);
}

void handle_key_down(app::Context& ctx, uint32_t key) {
    if (key == kVkControl) ctx.own<PlayView>().show_loose_only = true;
    if (key == kVkShift) ctx.own<PlayView>().show_placed_only = true;
    if (key == kVkSpace) app::change_scene(ctx, Pause);
}

void handle_key_up(app::Context& ctx, uint32_t key) {
    if (key == kVkControl) ctx.own<PlayView>().show_loose_only = false;
    if (key == kVkShift) ctx.own<PlayView>().show_placed_only = false;
}

}  // namespace

void begin_stage(app::Context& ctx) {
    rules::begin_stage(ctx.state, ctx.random);
    set_up_stage(ctx);
}

void play_enter(app::Context& ctx) {
    load_play_sheets(ctx);
    sound::sound_stop_all(ctx.speaker());
    rules::reset_game(ctx.state, ctx.settings.difficulty);
    choose_stage_pictures(ctx);
    begin_stage(ctx);
}

void play_restore(app::Context& ctx) {
    load_play_sheets(ctx);
    recut_stage(ctx);
}

void play_handle(app::Context& ctx, const Message& message) {
    rules::GameState& s = ctx.state;
    switch (message.id) {
        case kMsgKeyDown:
            handle_key_down(ctx, message.value);
            break;
        case kMsgKeyUp:
            handle_key_up(ctx, message.value);
            break;
        case kMsgMouseMove:
            if (view_key_held(ctx.own<PlayView>())) {
                rules::cancel_drag(s);
            } else if (rules::drag_to(s, ctx.pointer.x, ctx.pointer.y)) {
                draw_piece(ctx, s.held_piece);
            }
            break;
        case kMsgLButtonDown:
            if (view_key_held(ctx.own<PlayView>())) {
                rules::cancel_drag(s);
            } else if (rules::pick_up(s, point_x(message.point), point_y(message.point))) {
                ctx.own<PlayView>().cursor_frame = 1;
            }
            break;
        case kMsgLButtonUp:
            ctx.own<PlayView>().cursor_frame = 0;
            if (const auto placement = rules::release(s, ctx.settings.difficulty))
                show_placement(ctx, *placement);
            break;
        case kMsgRButtonDown:
            app::change_scene(ctx, Pause);
            break;
        default:
            break;
    }
}

void play_update(app::Context& ctx) {
    rules::GameState& s = ctx.state;
    PlayView& v = ctx.own<PlayView>();
    gfx::Surface& bb = ctx.back_buffer();
    app::Sheets& sheets = ctx.sheets;

    sound::music_loop_check(ctx.speaker());
    sheets.board_picture.blit_picture(bb, 640, 480);
    for (int i = 0; i < rules::kMarkCount; ++i) {
        const rules::MarkedCell& m = s.marks[static_cast<size_t>(i)];
        sheets.marks_sheet.draw_cell(bb, m.x, m.y, i, true);
    }
    draw_pieces(ctx);
    if (rules::stage_cleared(s) && finish_stage(ctx)) return;

    app::draw_text(ctx, kLabelX, kScoreY, "SCORE:");
    app::draw_text(ctx, kValueX, kScoreY, gfx::format_5digits(s.score));
    app::draw_text(ctx, kLabelX, kTimeY, "TIME:");
    ++v.frame_count;
    const uint32_t now = ctx.platform.ticks();
    quarter_tick(ctx, now);
    if (one_second_tick(ctx, now)) return;
    app::draw_text(ctx, kValueX, kTimeY, gfx::format_5digits(s.time_left));
    app::draw_text(ctx, kLabelX, kChainY, "RENSA:");
    app::draw_text(ctx, kValueX, kChainY, gfx::format_5digits(s.max_chain));
    if (ctx.settings.show_fps) app::draw_text(ctx, 4, 452, std::to_string(v.frames_per_second));
    draw_popups(ctx);
    if (s.show_stage_number)
        sheets.stage_numbers_sheet.draw_cell(bb, kStageNumberX, kStageNumberY, s.stage, true);
}

int play_pointer_cell(app::Context& ctx) {
    return ctx.own<PlayView>().cursor_frame;
}

// The play clocks start at the program's start, not at a game's.
std::unique_ptr<SceneState> make_play_view(app::Context& ctx) {
    auto view = std::make_unique<PlayView>();
    const uint32_t now = ctx.platform.ticks();
    view->quarter_clock = now;
    view->second_clock = now;
    return view;
}

}  // namespace puzzle
