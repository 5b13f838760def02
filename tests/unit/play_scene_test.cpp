/*
 * Tests the play scene headlessly. A fixture starts a seeded game, enters Play, clears the board,
 * hides piece 47 and lays four marks in a row at y 400. Each test then moves pieces, sends mouse
 * or key messages, or moves the clock, runs passes, and checks back-buffer pixels, GameState,
 * PlayView fields and the audio log. Ticks change only through advance, so timer thresholds can be
 * hit to the millisecond. bare_point and inside_piece choose sample pixels that no overlay can
 * cover.
 */
#include "scenes/play_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle_helpers.h"
#include "rules/board.h"
#include "scenes/play_view.h"
#include "support/fixture_pack.h"
#include "support/test_game.h"

namespace {

using namespace puzzle;
using namespace rules;
using namespace platform;
using namespace puzzle_test;

constexpr uint32_t kCover = 0;  // cover sheet cell

class PlayScene : public ::testing::Test {
  protected:
    // Sound is switched on before entering Play so that stage music reaches the audio log. The
    // last pass draws a frame with the hidden piece and marks in place, so every test starts from
    // a drawn screen.
    void SetUp() override {
        t.start(5);
        g.sound.enabled = {true, true};
        app::change_scene(g, Play);
        clear_board(g);
        s.hidden_piece = 47;
        // Marks are 80-pixel squares, so these sit side by side over x 0 to 320. Each mark is
        // drawn with the sheet cell matching its index; (90, 410) falls in mark 1.
        s.marks = {{{0, 400}, {80, 400}, {160, 400}, {240, 400}}};
        t.pass();
    }
    // Moves the clock on by ms and runs one pass.
    void advance(uint32_t ms) {
        // now is unsigned 32-bit, so adding past 0xFFFFFFFF wraps to small values; the clock test
        // relies on that.
        now += ms;
        t.platform.set_ticks(now);
        t.pass();
    }
    void press(uint32_t id, int x, int y) { t.send(mouse_message(id, x, y)); }
    void key(uint32_t id, uint32_t vk) { t.send(key_message(id, vk)); }
    uint32_t board(int x, int y) { return fixture::picture_pixel(9, x, y); }
    const std::vector<std::string>& audio_log() { return t.platform.headless_audio().log(); }

    TestGame t{true, 0};  // the clock moves only when a test moves it
    Game& g = *t.game;
    GameState& s = g.state;
    uint32_t now = 0;
};

// Uses its own game, because the fixture is already in Play. Searching for "open 101" only after
// "stop -3" proves the music was opened after the silence. If the stop is absent, both finds
// return end and the check fails.
TEST_F(PlayScene, TheTitlesFirstItemStartsStageOneOnTheBoard) {
    TestGame fresh;
    fresh.start(9);
    fresh.game->sound.enabled = {true, true};
    fresh.platform.headless_audio().clear_log();
    fresh.click(300, 150);
    Game& f = *fresh.game;
    ASSERT_EQ(f.current_scene, Play);
    EXPECT_EQ(f.state.stage, 1);
    EXPECT_EQ(f.state.time_left, 600);
    const auto& log = fresh.platform.headless_audio().log();
    const auto stop = std::find(log.begin(), log.end(), "stop -3");
    EXPECT_NE(std::find(stop, log.end(), "open 101"), log.end()) << "silence, then stage 1 music";
    EXPECT_NE(fresh.platform.headless_audio().playing_stream(0), 0);
}

TEST_F(PlayScene, EachStageLoadsItsPictureCutIntoTilesAndStartsItsMusic) {
    t.platform.headless_audio().clear_log();
    // The fixture is on stage 1, so this call deals stage 2: its picture, its tiles and track 102.
    begin_stage(g.context);
    EXPECT_EQ(s.stage, 2);
    const gfx::SpriteSheet& picture = g.sheets.screen_picture;
    ASSERT_EQ(picture.cell_count(), kPieceCount);
    ASSERT_TRUE(picture.has_surface());
    EXPECT_EQ(picture.surface()->pixel(567, 401), fixture::picture_pixel(2, 567, 401));
    EXPECT_EQ(picture.cell(47)->source, (gfx::Rect{560, 400, 640, 480}));
    EXPECT_EQ(picture.cell(6)->source, (gfx::Rect{80, 0, 160, 80}));
    // The fixture's stage tracks are 101 to 105 bytes long.
    const auto& log = audio_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "open 102"), log.end());
    EXPECT_NE(t.platform.headless_audio().playing_stream(0), 0);
}

// (170, 170) lies inside both piece 10 (100..180) and piece 20 (140..220), so seeing 20 there
// checks the stacking order. Placing piece 0 scores 75, shown both as the score digits and as the
// "+75" pop-up.
TEST_F(PlayScene, DrawsBoardMarksPiecesCoverReadoutsStageNumberAndPointer) {
    move_piece(s, 10, 100, 100);
    move_piece(s, 20, 140, 140);  // above 10 in the starting order
    move_piece(s, 47, 300, 100);  // the hidden piece
    place(g, 0);
    s.marks[0] = {400, 240};
    t.pass();
    EXPECT_EQ(t.pixel(120, 120), piece_colour(1, 10));
    EXPECT_EQ(t.pixel(170, 170), piece_colour(1, 20));
    EXPECT_EQ(t.pixel(310, 110), fixture::cell_colour(4, kCover));
    EXPECT_EQ(t.pixel(20, 20), piece_colour(1, 0));
    EXPECT_EQ(t.pixel(410, 250), fixture::cell_colour(3, 0));
    EXPECT_EQ(t.pixel(90, 410), fixture::cell_colour(3, 1)) << "marks keep their index";
    EXPECT_EQ(t.pixel(600, 300), board(600, 300));
    EXPECT_EQ(t.pixel(451, 5), fixture::glyph_colour('S'));
    EXPECT_EQ(t.pixel(glyph_left(556, "00075", 3) + 1, 5), fixture::glyph_colour('7'));
    EXPECT_EQ(t.pixel(451, 30), fixture::glyph_colour('T'));
    EXPECT_EQ(t.pixel(451, 55), fixture::glyph_colour('R'));
    EXPECT_EQ(t.pixel(56, 1), fixture::glyph_colour('+')) << "piece 0's pop-up: + at (55, 0)";
    EXPECT_EQ(t.pixel(76, 1), fixture::glyph_colour('7')) << "and 75 at (75, 0)";
    EXPECT_EQ(t.pixel(321, 441), fixture::cell_colour(11, 1));
    EXPECT_EQ(t.pixel(320, 240), fixture::cell_colour(12, 0));
}

// Neither key shows all pieces, Control hides placed ones, Shift hides loose ones, and both hide
// every piece. The score label stays in every case. Both keys are released at the end of each
// case, so the next case starts clean.
TEST_F(PlayScene, ViewKeysChooseLoosePlacedBothOrNoPieces) {
    place(g, 0);
    move_piece(s, 10, 100, 100);
    struct Case {
        bool control, shift, loose_shown, placed_shown;
    };
    for (const Case& c : {Case{false, false, true, true}, Case{true, false, true, false},
                          Case{false, true, false, true}, Case{true, true, false, false}}) {
        if (c.control) key(kMsgKeyDown, kVkControl);
        if (c.shift) key(kMsgKeyDown, kVkShift);
        t.pass();
        EXPECT_EQ(t.pixel(140, 140), c.loose_shown ? piece_colour(1, 10) : board(140, 140))
            << c.control << c.shift;
        EXPECT_EQ(t.pixel(40, 40), c.placed_shown ? piece_colour(1, 0) : board(40, 40))
            << c.control << c.shift;
        EXPECT_EQ(t.pixel(451, 5), fixture::glyph_colour('S'));
        key(kMsgKeyUp, kVkControl);
        key(kMsgKeyUp, kVkShift);
    }
}

// The press at (130, 370) grips piece 10, which spans 90..170 by 330..410. Holding Shift ends the
// drag without moving the piece. A press over piece 20 then takes nothing, so held_piece stays 10
// and the release judges piece 10: 10 pixels from home, it is placed. Once Shift is up, the same
// press takes piece 20.
TEST_F(PlayScene, WhileAViewKeyIsHeldPressesTakeNothingMovesEndTheDragReleasesStillJudge) {
    move_piece(s, 10, 90, 330);  // 10 right and below its home (80, 320)
    move_piece(s, 20, 300, 300);
    press(kMsgLButtonDown, 130, 370);
    ASSERT_TRUE(s.dragging);
    EXPECT_EQ(g.own<puzzle::PlayView>().cursor_frame, 1);
    key(kMsgKeyDown, kVkShift);
    t.move(200, 200);
    EXPECT_FALSE(s.dragging);
    EXPECT_EQ(s.x[10], 90);
    press(kMsgLButtonDown, 340, 340);
    EXPECT_FALSE(s.dragging);
    EXPECT_EQ(s.held_piece, 10);
    press(kMsgLButtonUp, 340, 340);
    EXPECT_TRUE(s.placed[10]);
    EXPECT_EQ(g.own<puzzle::PlayView>().cursor_frame, 0);
    key(kMsgKeyUp, kVkShift);
    press(kMsgLButtonDown, 340, 340);
    EXPECT_EQ(s.held_piece, 20);
}

TEST_F(PlayScene, ADoubleClickPressTakesNothingButItsReleaseJudgesTheHeldPiece) {
    move_piece(s, 10, 90, 330);
    move_piece(s, 20, 300, 300);
    s.held_piece = 10;
    press(kMsgLButtonDblClk, 340, 340);
    EXPECT_FALSE(s.dragging);
    EXPECT_EQ(g.own<puzzle::PlayView>().cursor_frame, 0);
    press(kMsgLButtonUp, 340, 340);
    EXPECT_TRUE(s.placed[10]);
    EXPECT_FALSE(s.placed[20]);
}

// The press grips piece 10 at offset (50, 60). Moving to (130, 380) therefore puts its corner at
// (80, 320), exactly its home.
TEST_F(PlayScene, AHeldPieceFollowsThePointerAndSnapsWithTheEffect) {
    move_piece(s, 10, 300, 300);
    press(kMsgLButtonDown, 350, 360);
    t.move(130, 380);
    EXPECT_EQ(s.x[10], 80);
    EXPECT_EQ(s.y[10], 320);
    EXPECT_EQ(t.pixel(120, 360), piece_colour(1, 10));
    EXPECT_EQ(t.pixel(130, 380), fixture::cell_colour(12, 1)) << "the holding pointer";
    t.platform.headless_audio().clear_log();
    press(kMsgLButtonUp, 130, 380);
    EXPECT_TRUE(s.placed[10]);
    const auto& log = audio_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "open 64"), log.end()) << "wave/in.wav";
    EXPECT_NE(std::find(log.begin(), log.end(), "play 1 " + std::to_string(g.sound.stream[1])),
              log.end());
}

// 0xFFFFFF00 is 256 ms before the wrap. Steps of 250 and 251 stay below it, while 1000 and 1001
// cross it. Both clocks need strictly more than their period: 250 leaves the quarter clock alone
// and 251 moves it; 1000 leaves the second clock alone and 1001 moves it.
TEST_F(PlayScene, ClocksTickAfterMoreThanAQuarterAndMoreThanASecondAcrossTheWrap) {
    struct Case {
        uint32_t elapsed;
        bool quarter, second;
    };
    for (const Case& c : {Case{250, false, false}, Case{251, true, false}, Case{1000, true, false},
                          Case{1001, true, true}}) {
        // Reset on every case, since advance moves now on.
        now = 0xFFFFFF00u;
        g.own<puzzle::PlayView>().quarter_clock = g.own<puzzle::PlayView>().second_clock = now;
        g.own<puzzle::PlayView>().jiggle_phase = 2;
        g.own<puzzle::PlayView>().frame_count = 6;
        s.time_left = 300;
        advance(c.elapsed);
        EXPECT_EQ(g.own<puzzle::PlayView>().jiggle_phase, c.quarter ? 3 : 2) << c.elapsed;
        EXPECT_EQ(g.own<puzzle::PlayView>().popup_dx,
                  c.quarter ? -1 : g.own<puzzle::PlayView>().popup_dx);
        EXPECT_EQ(g.own<puzzle::PlayView>().quarter_clock, c.quarter ? now : 0xFFFFFF00u);
        EXPECT_EQ(s.time_left, c.second ? 299 : 300) << c.elapsed;
        EXPECT_EQ(g.own<puzzle::PlayView>().second_clock, c.second ? now : 0xFFFFFF00u);
        if (c.second) {
            // frame_count was preset to 6; the pass that ticks the second reports 7.
            EXPECT_EQ(g.own<puzzle::PlayView>().frames_per_second, 7);
        }
    }
    // After the loop the phase is 3, so two more quarters give 0, then 1.
    for (int phase : {3, 0}) {
        advance(251);
        EXPECT_EQ(g.own<puzzle::PlayView>().jiggle_phase, (phase + 1) % 4);
    }
    EXPECT_EQ(g.own<puzzle::PlayView>().popup_dx, 1);
    EXPECT_EQ(g.own<puzzle::PlayView>().popup_dy, -1);
}

// The stage number is still visible after ticks 1 to 16 and gone after tick 17, leaving 583 of the
// starting 600.
TEST_F(PlayScene, TheStageNumberShowsUntilTheSeventeenthTick) {
    for (int tick = 1; tick <= 17; ++tick) {
        advance(1001);
        const bool shown = tick < 17;
        EXPECT_EQ(s.show_stage_number, shown) << tick;
        EXPECT_EQ(t.pixel(321, 441) == fixture::cell_colour(11, 1), shown) << tick;
    }
    EXPECT_EQ(s.time_left, 600 - 17);
}

// From 2, one tick shows 00001. The next tick reaches 0 and hands over to GameOver in the same
// pass, so that frame has no zero in the time digits but keeps the T label. The pass after that
// draws the game-over picture.
TEST_F(PlayScene, TheTimeReadoutShowsTheTickedValueAndZeroIsNeverShown) {
    s.time_left = 2;
    advance(1001);
    EXPECT_EQ(t.pixel(557, 30), fixture::glyph_colour('0'));
    EXPECT_EQ(t.pixel(glyph_left(556, "00001", 4) + 1, 30), fixture::glyph_colour('1'));
    advance(1001);
    EXPECT_EQ(s.time_left, 0);
    EXPECT_EQ(g.current_scene, GameOver);
    EXPECT_NE(t.pixel(557, 30), fixture::glyph_colour('0'));
    EXPECT_EQ(t.pixel(451, 30), fixture::glyph_colour('T'));
    EXPECT_NE(t.platform.headless_audio().playing_stream(0), 0) << "the music goes on";
    t.pass();
    EXPECT_EQ(t.pixel(600, 470), fixture::picture_pixel(15, 600, 470));
}

TEST_F(PlayScene, BigValuesKeepAllTheirDigits) {
    s.score = 123456;
    t.pass();
    EXPECT_EQ(t.pixel(glyph_left(556, "123456", 5) + 1, 5), fixture::glyph_colour('6'));
}

// A point that no piece of the stage covers and no mark, read-out, stage number or pointer
// lies on.
std::pair<int, int> bare_point(const GameState& s) {
    // Scans a 7-pixel grid. Starting at y 70 avoids the read-outs at the top right, and stopping
    // below y 430 avoids the stage number. The 300..340 by 230..250 box is the pointer.
    for (int y = 70; y < 430; y += 7) {
        for (int x = 10; x < 550; x += 7) {
            if (piece_at(s, x, y)) continue;
            if (std::any_of(s.marks.begin(), s.marks.end(), [&](const MarkedCell& m) {
                    return m.x <= x && x < m.x + 80 && m.y <= y && y < m.y + 80;
                }))
                continue;
            if (x >= 300 && x < 340 && y >= 230 && y < 250) continue;
            return {x, y};
        }
    }
    // ADD_FAILURE records the failure and returns, so the caller keeps running with (0, 0).
    ADD_FAILURE() << "no bare point";
    return {0, 0};
}

// A point of piece p, on screen and clear of the read-outs, the stage number and the pointer.
std::pair<int, int> inside_piece(const GameState& s, int p) {
    // Tries points 13 pixels apart across the 80-pixel tile. The test skips the read-out corner
    // and the column under the pointer and stage number.
    for (int dy = 1; dy < 80; dy += 13) {
        for (int dx = 1; dx < 80; dx += 13) {
            const int x = s.x[p] + dx, y = s.y[p] + dy;
            if (x < 0 || x >= 640 || y < 0 || y >= 480) continue;
            if ((x >= 440 && y < 70) || (x >= 300 && x < 345 && y >= 230)) continue;
            return {x, y};
        }
    }
    ADD_FAILURE() << "piece " << p << " has no clear point";
    return {0, 0};
}

// Pieces 0 to 46 are placed directly. Piece 47 lies 5 pixels from its home (560, 400), and (600,
// 440) is inside it, so the release places the last piece.
TEST_F(PlayScene, CompletionIsFoundByTheUpdateAfterTheLastPlacement) {
    for (int p = 0; p < kPieceCount - 1; ++p) place(g, p);
    move_piece(s, 47, 555, 395);
    press(kMsgLButtonDown, 600, 440);
    ASSERT_EQ(s.stage, 1);
    press(kMsgLButtonUp, 600, 440);  // the same pass's update begins stage 2
    ASSERT_EQ(s.stage, 2);
    const auto [x, y] = bare_point(s);
    // In the pass that completes the stage, bare ground still shows the finished picture 1, while
    // the newly dealt pieces already come from picture 2.
    EXPECT_EQ(t.pixel(x, y), fixture::picture_pixel(1, x, y)) << "the finished picture";
    const int top = s.stacking.back();
    const auto [tx, ty] = inside_piece(s, top);
    // The sample point is mapped back into the piece's source tile: its home corner plus the
    // point's offset inside the piece.
    EXPECT_EQ(t.pixel(tx, ty),
              fixture::picture_pixel(2, home_x(top) + tx - s.x[top], home_y(top) + ty - s.y[top]));
    t.pass();
    EXPECT_EQ(t.pixel(x, y), board(x, y));
    EXPECT_EQ(t.pixel(321, 441), fixture::cell_colour(11, 2));
}

TEST_F(PlayScene, TheFifthStageCompletedHandsOverToTheTally) {
    // begin_stage advances 4 to 5, the last stage. Placing every piece then lets the next update
    // finish the game.
    s.stage = 4;
    begin_stage(g.context);
    clear_board(g);
    for (int p = 0; p < kPieceCount; ++p) place(g, p);
    t.platform.headless_audio().clear_log();
    t.pass();
    EXPECT_EQ(g.current_scene, Tally);
    // The hand-over only silences the music; nothing else reaches the audio log.
    EXPECT_EQ(audio_log(), std::vector<std::string>{"stop -3"});
    t.pass();
    EXPECT_EQ(t.pixel(630, 470), fixture::picture_pixel(14, 630, 470));
}

TEST_F(PlayScene, ADisplayLostInTheHandOverFrameRestoresTheTally) {
    s.stage = 4;
    begin_stage(g.context);
    clear_board(g);
    for (int p = 0; p < kPieceCount; ++p) place(g, p);
    t.platform.lose_surfaces(1);
    t.pass();  // the update hands over, then the flip reports the loss
    ASSERT_EQ(g.current_scene, Tally);
    t.passes(2);  // the flip succeeds, then the tally draws
    EXPECT_EQ(t.pixel(630, 470), fixture::picture_pixel(14, 630, 470));
}

// The window is destroyed as soon as Escape is handled, even mid-drag. The scene ends on the
// following pass.
TEST_F(PlayScene, EscapeQuitsInTheMiddleOfAGame) {
    move_piece(s, 10, 300, 300);
    press(kMsgLButtonDown, 350, 350);
    key(kMsgKeyDown, kVkEscape);
    EXPECT_TRUE(t.platform.window_destroyed());
    EXPECT_EQ(g.quit_requested, 1);
    t.pass();
    EXPECT_TRUE(t.ended());
}

TEST_F(PlayScene, ALostDisplayReloadsEverySheetAndPutsEveryPieceBack) {
    move_piece(s, 10, 100, 100);
    place(g, 0);
    // Every sheet is emptied first, so each checked pixel proves its sheet was reloaded, not left
    // over.
    for (gfx::SpriteSheet* sheet :
         {&g.sheets.board_picture, &g.sheets.marks_sheet, &g.sheets.cover_sheet,
          &g.sheets.stage_numbers_sheet, &g.sheets.screen_picture, &g.sheets.font_sheet,
          &g.sheets.cursor_sheet})
        sheet->unload();
    lose_display(t);
    EXPECT_EQ(t.pixel(140, 140), piece_colour(1, 10));
    EXPECT_EQ(t.pixel(40, 40), piece_colour(1, 0));
    EXPECT_EQ(s.x[10], 100);
    EXPECT_EQ(t.pixel(600, 300), board(600, 300));
    // (10, 410) lies in mark 0 at (0, 400).
    EXPECT_EQ(t.pixel(10, 410), fixture::cell_colour(3, 0));
    EXPECT_EQ(t.pixel(451, 5), fixture::glyph_colour('S'));
    EXPECT_EQ(t.pixel(321, 441), fixture::cell_colour(11, 1));
    EXPECT_EQ(t.pixel(320, 240), fixture::cell_colour(12, 0));
}

}  // namespace
