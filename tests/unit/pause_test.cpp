/*
 * Checks the pause and game-over scenes on a TestGame whose clock the tests set themselves. The
 * PauseScene fixture starts a play scene with both sounds on, an emptied board, piece 10 moved to
 * (100,100) and piece 0 placed, so that resuming can be checked against known positions. Tests
 * pause with space or a right click, then inspect pixels, the audio log, the timer and scene
 * changes. The GameOverScene fixture reaches game over by letting the last second run out.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/archive.h"
#include "puzzle_helpers.h"
#include "rules/board.h"
#include "scenes/game_over_scene.h"
#include "scenes/pause_scene.h"
#include "scenes/play_scene.h"
#include "support/fixture_pack.h"
#include "support/test_game.h"

namespace {

using namespace puzzle;
using namespace rules;
using namespace platform;
using namespace puzzle_test;

class PauseScene : public ::testing::Test {
  protected:
    // Before the first pass, piece 10 is placed at (100,100) and piece 0 is placed, so the pass
    // draws a known board.
    void SetUp() override {
        t.start(3);
        g.sound.enabled = {true, true};
        app::change_scene(g, Play);
        clear_board(g);
        s.hidden_piece = 47;
        move_piece(s, 10, 100, 100);
        place(g, 0);
        t.pass();
    }
    // Moves the platform clock forward by ms and runs one pass, so time spent paused can be
    // simulated without waiting.
    void advance(uint32_t ms) {
        now += ms;
        t.platform.set_ticks(now);
        t.pass();
    }
    void press(uint32_t id, int x, int y) { t.send(mouse_message(id, x, y)); }
    void key_down(uint32_t vk) { t.send(key_message(kMsgKeyDown, vk)); }
    // True if the audio log holds this exact line at any point since it was last cleared.
    bool heard(const std::string& line) {
        const auto& log = t.platform.headless_audio().log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    TestGame t{true, 0};
    Game& g = *t.game;
    GameState& s = g.state;
    uint32_t now = 0;
};

TEST_F(PauseScene, SpaceAndTheRightButtonPauseAndResumeWithEveryPieceInPlace) {
    for (const bool space : {true, false}) {
        if (space)
            key_down(kVkSpace);
        else
            press(kMsgRButtonDown, 5, 5);
        // The pause screen shows picture 16, its text lines and the back button at rest, over
        // where the board was.
        ASSERT_EQ(g.current_scene, Pause);
        EXPECT_EQ(t.pixel(300, 100), fixture::picture_pixel(16, 300, 100));
        EXPECT_EQ(t.pixel(135, 201), fixture::glyph_colour('P'));
        EXPECT_EQ(t.pixel(85, 231), fixture::glyph_colour('R'));
        EXPECT_EQ(t.pixel(11, 11), fixture::cell_colour(gfx::kBackButtonPiece, 0));
        // Auto-repeat: the next key-down resumes.
        if (space)
            key_down(kVkSpace);
        else
            press(kMsgRButtonDown, 5, 5);
        ASSERT_EQ(g.current_scene, Play);
        // After resuming, piece 10 and piece 0 are drawn again, and the state still holds the
        // placement and position from SetUp.
        EXPECT_EQ(t.pixel(140, 140), piece_colour(1, 10));
        EXPECT_EQ(t.pixel(40, 40), piece_colour(1, 0));
        EXPECT_TRUE(s.placed[0]);
        EXPECT_EQ(s.x[10], 100);
    }
}

TEST_F(PauseScene, EveryPausedFrameIsSilentAndTheMusicReturnsOnResume) {
    key_down(kVkSpace);
    // The log is cleared after pausing, so the check after the next pass sees only what that
    // paused frame did.
    t.platform.headless_audio().clear_log();
    t.pass();
    EXPECT_TRUE(heard("stop -3"));
    EXPECT_EQ(t.platform.headless_audio().playing_stream(0), 0);
    key_down(kVkSpace);
    t.pass();
    EXPECT_NE(t.platform.headless_audio().playing_stream(0), 0);
}

TEST_F(PauseScene, AHeldPieceKeepsFollowingThePointerAfterThePause) {
    // The left press at (150,150) picks up piece 10 at (100,100) with a grab offset of 50,50, then
    // the game pauses while the piece is held.
    press(kMsgLButtonDown, 150, 150);
    press(kMsgRButtonDown, 150, 150);
    ASSERT_EQ(g.current_scene, Pause);
    t.move(200, 200);  // seen by the pause screen only
    EXPECT_EQ(s.x[10], 100);
    press(kMsgRButtonDown, 200, 200);
    t.move(250, 260);
    EXPECT_TRUE(s.dragging);
    EXPECT_EQ(s.x[10], 200);
    // After resuming, moving to (250,260) places the piece at 250−50=200 and 260−50=210, so the
    // grab offset survived the pause.
    EXPECT_EQ(s.y[10], 210);
}

TEST_F(PauseScene, ALongPauseCostsAtMostOneSecond) {
    const int time_left = s.time_left;
    key_down(kVkSpace);
    // Two minutes pass while paused without the timer moving.
    advance(60000);
    advance(60000);
    EXPECT_EQ(s.time_left, time_left);
    key_down(kVkSpace);
    // Resuming takes exactly one second off, and the pass right after takes no more.
    EXPECT_EQ(s.time_left, time_left - 1);
    t.pass();
    EXPECT_EQ(s.time_left, time_left - 1);
}

TEST_F(PauseScene, TheBackButtonAbandonsTheGameForTheTitleOnItsStrictInside) {
    key_down(kVkSpace);
    // These points lie on the back button's borders, so none of them may leave the pause.
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{30, 10}, std::pair{57, 20}}) {
        t.move(x, y);
        press(kMsgLButtonDown, x, y);
        EXPECT_EQ(g.current_scene, Pause) << x << "," << y;
    }
    t.move(11, 11);
    // (11,11) is just inside the button, which is then drawn hot as cell 1.
    EXPECT_EQ(t.pixel(30, 20), fixture::cell_colour(gfx::kBackButtonPiece, 1));
    t.platform.headless_audio().clear_log();
    press(kMsgLButtonDown, 11, 11);
    EXPECT_EQ(g.current_scene, Title);
    EXPECT_NE(g.pointer.lit, kBackControl);
    // "open 100" is the 100-byte title track being opened.
    EXPECT_TRUE(heard("open 100")) << "the title music";
    EXPECT_EQ(t.pixel(300, 100), fixture::picture_pixel(0, 300, 100));
}

// A hover left from an earlier pause must not turn a click elsewhere into abandoning the game.
TEST_F(PauseScene, ResumingDropsTheBackButtonHover) {
    // The back button is hovered while paused, then a right click at (20,20) resumes. The game
    // then moves far away and pauses again, so the left click at (400,300) must not act on the old
    // hover.
    key_down(kVkSpace);
    t.move(20, 20);
    ASSERT_EQ(g.pointer.lit, kBackControl);
    press(kMsgRButtonDown, 20, 20);
    t.move(400, 300);
    key_down(kVkSpace);
    press(kMsgLButtonDown, 400, 300);
    EXPECT_EQ(g.current_scene, Pause);
}

TEST_F(PauseScene, ADisplayLostWhilePausedLeavesNothingBlankBeforeOrAfterResuming) {
    key_down(kVkSpace);
    app::Sheets& sh = g.sheets;
    // Every sheet the pause and play screens draw is unloaded before the display is lost, so each
    // one must be reloaded for its screen to appear.
    for (gfx::SpriteSheet* sheet :
         {&sh.screen_picture, &sh.font_sheet, &sh.back_button_sheet, &sh.cursor_sheet,
          &sh.board_picture, &sh.marks_sheet, &sh.cover_sheet, &sh.stage_numbers_sheet})
        sheet->unload();
    lose_display(t);
    EXPECT_EQ(t.pixel(300, 100), fixture::picture_pixel(16, 300, 100));
    EXPECT_EQ(t.pixel(135, 201), fixture::glyph_colour('P'));
    EXPECT_EQ(t.pixel(11, 11), fixture::cell_colour(gfx::kBackButtonPiece, 0));
    EXPECT_EQ(t.pixel(320, 240), fixture::cell_colour(12, 0));
    key_down(kVkSpace);
    // After resuming, the play screen's picture, pieces and sheets are all back.
    EXPECT_EQ(t.pixel(600, 300), fixture::picture_pixel(9, 600, 300));
    EXPECT_EQ(t.pixel(140, 140), piece_colour(1, 10));
    EXPECT_EQ(t.pixel(321, 441), fixture::cell_colour(11, 1));
    EXPECT_TRUE(g.sheets.cover_sheet.has_surface());
    EXPECT_TRUE(g.sheets.marks_sheet.has_surface());
}

TEST_F(PauseScene, EscapeQuitsFromThePause) {
    key_down(kVkSpace);
    key_down(kVkEscape);
    EXPECT_EQ(g.quit_requested, 1);
}

class GameOverScene : public ::testing::Test {
  protected:
    // With one second left and the clock at 1001 ms, the first pass runs the timer out and
    // switches to GameOver. The second pass draws that scene.
    void SetUp() override {
        t.start(3);
        g.sound.enabled = {true, true};
        app::change_scene(g, Play);
        g.state.time_left = 1;
        t.platform.set_ticks(1001);
        t.pass();
        ASSERT_EQ(g.current_scene, GameOver);
        t.pass();
    }
    TestGame t{true, 0};
    Game& g = *t.game;
};

TEST_F(GameOverScene, ShowsThePictureTheBackButtonTheLineAndThePointer) {
    EXPECT_EQ(t.pixel(300, 100), fixture::picture_pixel(15, 300, 100));
    EXPECT_EQ(t.pixel(11, 11), fixture::cell_colour(gfx::kBackButtonPiece, 0));
    EXPECT_EQ(t.pixel(85, 231), fixture::glyph_colour('R'));
    EXPECT_EQ(t.pixel(320, 240), fixture::cell_colour(12, 0));
}

TEST_F(GameOverScene, LeftClicksReturnOnlyOnTheBackButton) {
    // Two points on the back button's borders and one far away must all leave the scene unchanged.
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{30, 10}, std::pair{300, 300}}) {
        t.click(x, y);
        EXPECT_EQ(g.current_scene, GameOver) << x << "," << y;
    }
    // (56,32) is just inside the button's lower-right corner.
    t.click(56, 32);
    EXPECT_EQ(g.current_scene, Title);
    EXPECT_NE(g.pointer.lit, kBackControl);
}

// Any right click returns to the title, where the title track is opened and picture 0 is drawn
// after the next pass.
TEST_F(GameOverScene, ARightClickAnywhereReturnsToTheTitleWithItsMusic) {
    t.platform.headless_audio().clear_log();
    t.right_click(400, 400);
    EXPECT_EQ(g.current_scene, Title);
    const auto& log = t.platform.headless_audio().log();
    EXPECT_NE(std::find(log.begin(), log.end(), "open 100"), log.end());
    t.pass();
    EXPECT_EQ(t.pixel(300, 100), fixture::picture_pixel(0, 300, 100));
}

}  // namespace
