/*
 * Tests the shell around the scenes: strict rectangle hit tests, start-up, the pointer kind, the
 * control list the platform is told about, settings applied at start, and the main loop. TestGame
 * drives the game on a test platform. pass runs one loop iteration and returns false once the loop
 * has ended, send takes effect at once, and post queues a message for a later pass. The
 * lost-surface tests count restores and flips to show which passes drew, handled messages or only
 * restored.
 */
#include "app/shell.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "app/game.h"
#include "scenes/options_scene.h"
#include "scenes/title_scene.h"
#include "support/fixture_pack.h"
#include "support/test_game.h"

using namespace platform;

// Only points strictly inside the edges count. With left 246 and width 112, x 246 and 358 are
// outside while 247 and 357 are inside. With top 132 and height 39, y 171 is outside and 170 is
// inside.
TEST(PointInRect, AllFourEdgesAreOutside) {
    constexpr gfx::Rect item = app::hit_area(246, 132, 112, 39);
    EXPECT_FALSE(app::point_in_rect(246, 150, item));
    EXPECT_TRUE(app::point_in_rect(247, 133, item));
    EXPECT_FALSE(app::point_in_rect(358, 133, item));
    EXPECT_TRUE(app::point_in_rect(357, 170, item));
    EXPECT_FALSE(app::point_in_rect(300, 171, item));
    EXPECT_FALSE(app::on_back_button(10, 20));
    EXPECT_FALSE(app::on_back_button(57, 20));
    EXPECT_TRUE(app::on_back_button(56, 32));
}

// rect_at scans the areas in order and returns the index of the first one that holds the point, or
// -1 if none does. (7, 7) lies in areas 0 and 2 and gives 0; (20, 5) lies on area 2's right edge,
// so it is in none.
TEST(PointInRect, TheFirstAreaHoldingThePointWins) {
    constexpr std::array<gfx::Rect, 3> areas = {
        {app::hit_area(0, 0, 10, 10), app::hit_area(5, 5, 10, 10), app::hit_area(0, 0, 20, 20)}};
    EXPECT_EQ(app::rect_at(areas, 7, 7), 0);
    EXPECT_EQ(app::rect_at(areas, 12, 12), 1);
    EXPECT_EQ(app::rect_at(areas, 10, 17), 2) << "the right edge of the first is outside it";
    EXPECT_EQ(app::rect_at(areas, 20, 5), -1);
}

// The game draws its own pointer at the screen centre in cell 12's colour while the system cursor
// stays hidden.
TEST(StartUp, ShowsTheTitleWithThePointerAtTheCentre) {
    TestGame t;
    t.start();
    t.pass();
    EXPECT_EQ(t.game->current_scene, Title);
    EXPECT_EQ(t.pixel(5, 5), fixture::picture_pixel(0, 5, 5));
    EXPECT_EQ(t.pixel(320, 240), fixture::cell_colour(12, 0));
    EXPECT_EQ(t.pixel(326, 240), fixture::picture_pixel(0, 326, 240));
    EXPECT_TRUE(t.platform.cursor_hidden());
}

TEST(Pointer, AFingerHidesTheArrowAndAMouseBringsItBack) {
    TestGame t;
    t.start();
    const uint32_t arrow = fixture::cell_colour(12, 0);
    t.post({kMsgPointerKind, kPointerTouch, 0});
    t.pass();
    EXPECT_EQ(t.pixel(320, 240), fixture::picture_pixel(0, 320, 240)) << "no arrow under a finger";
    t.move(100, 100);
    EXPECT_NE(t.pixel(100, 100), arrow) << "a finger's moves draw no arrow either";
    t.post({kMsgPointerKind, kPointerMouse, 0});
    t.pass();
    EXPECT_EQ(t.pixel(100, 100), arrow);
}

// On each scene change the platform is told the scene and its control rectangles; HighScores has
// only the back button.
TEST(Screens, TheBackendHearsEachScreenWithItsControlsTheBackButtonFirst) {
    TestGame t;
    t.start();
    EXPECT_EQ(t.platform.screen().first, Title);
    EXPECT_EQ(t.platform.screen().second.size(), scenes::kMenuItems.size());
    app::change_scene(*t.game, Options);
    const auto& [scene, controls] = t.platform.screen();
    EXPECT_EQ(scene, Options);
    ASSERT_EQ(controls.size(), scenes::kOptionControls.size());
    EXPECT_EQ(controls[0], app::kBackButton);
    EXPECT_EQ(controls[1], scenes::kOptionControls[scenes::kBgmSwitch]);
    app::change_scene(*t.game, HighScores);
    EXPECT_EQ(t.platform.screen().second, std::vector<gfx::Rect>{app::kBackButton});
}

TEST(StartUp, TheSettingsApplyAndTheDifficultyKeepsItsLevelForTheRunOnly) {
    TestGame t;
    const std::string ini =
        "[cg]\nfps=3\n[music]\nbgmon=1\nbgm=4\n[mode]\nlevel=7\n[sound]\nloop=1\n";
    std::ofstream(t.dir / "vasul.ini", std::ios::binary) << ini;
    // The file is written after TestGame is built, so the store must poll before start reads it.
    t.game->profile.poll();
    t.start();
    EXPECT_TRUE(t.game->settings.show_fps);
    EXPECT_TRUE(t.game->sound.enabled[0]);
    EXPECT_EQ(t.game->sound.level[0], 4);
    EXPECT_TRUE(t.game->music_test.loop);
    // level=7 runs as difficulty 2, yet the file text stays exactly as written.
    EXPECT_EQ(t.game->settings.difficulty, 2);
    EXPECT_EQ(fixture::file_text(t.dir / "vasul.ini"), ini);
}

// The three queued moves are handled one per pass, with one flip each pass. After the first pass
// the pointer is at x 10, and two more passes bring it to (50, 60).
TEST(MainLoop, TakesOneMessagePerPass) {
    TestGame t;
    t.start();
    t.post(mouse_message(kMsgMouseMove, 10, 20));
    t.post(mouse_message(kMsgMouseMove, 30, 40));
    t.post(mouse_message(kMsgMouseMove, 50, 60));
    t.pass();
    EXPECT_EQ(t.game->pointer.x, 10);
    EXPECT_EQ(t.platform.flips(), 1);
    t.passes(2);
    EXPECT_EQ(t.game->pointer.x, 50);
    EXPECT_EQ(t.game->pointer.y, 60);
    EXPECT_EQ(t.pixel(50, 60), fixture::cell_colour(12, 0)) << "pointer drawn at the last move";
}

// Escape is handled inside send: the quit flag is set, the window is destroyed and the screen
// picture loses its surface, all with no further flip.
TEST(MainLoop, EscapeQuitsAndNoFrameFollows) {
    TestGame t;
    t.start();
    t.pass();
    const int flips = t.platform.flips();
    t.send(key_message(kMsgKeyDown, kVkEscape));
    EXPECT_EQ(t.game->quit_requested, 1);
    EXPECT_TRUE(t.platform.window_destroyed());
    EXPECT_FALSE(t.game->sheets.screen_picture.has_surface());
    EXPECT_EQ(t.platform.flips(), flips);
    EXPECT_FALSE(t.pass()) << "the quit message ends the loop";
    EXPECT_TRUE(t.ended());
}

TEST(MainLoop, CloseRequestDestroysTheWindowAndEndsTheLoop) {
    TestGame t;
    t.start();
    t.send({kMsgClose, 0, 0});
    EXPECT_TRUE(t.platform.window_destroyed());
    EXPECT_FALSE(t.pass());
}

// With three losses queued, the pass whose flip fails marks the surfaces lost and restores once.
// The next two passes restore again but neither update nor draw, which the 0x42 fill still showing
// proves. The fourth pass, counting the failing one, flips successfully and leaves the restore
// count at 3.
TEST(LostSurfaces, RestoreRunsEveryPassUntilAFlipSucceeds) {
    TestGame t;
    t.start();
    t.pass();
    t.platform.lose_surfaces(3);
    t.pass();  // draws, then the flip reports the loss
    EXPECT_TRUE(t.game->surfaces_lost);
    EXPECT_EQ(t.platform.restores(), 1);
    t.game->back_buffer().fill(0x42);
    t.post(mouse_message(kMsgMouseMove, 100, 100));
    t.pass();  // no update, no handler: only default processing
    EXPECT_EQ(t.platform.restores(), 2);
    EXPECT_EQ(t.pixel(5, 5), 0x42u);
    EXPECT_EQ(t.game->pointer.x, 320) << "a message while lost never reaches the scene";
    t.pass();
    EXPECT_EQ(t.platform.restores(), 3);
    t.pass();  // this flip succeeds
    EXPECT_FALSE(t.game->surfaces_lost);
    EXPECT_EQ(t.platform.restores(), 3);
    t.pass();
    EXPECT_EQ(t.pixel(5, 5), fixture::picture_pixel(0, 5, 5)) << "the restored picture shows";
}

// Even while the surfaces stay lost, a close request still destroys the window and the next pass
// ends the loop.
TEST(LostSurfaces, WindowDestructionStillEndsTheLoop) {
    TestGame t;
    t.start();
    t.pass();
    t.platform.lose_surfaces(1000);
    t.pass();
    ASSERT_TRUE(t.game->surfaces_lost);
    t.send({kMsgClose, 0, 0});
    EXPECT_TRUE(t.platform.window_destroyed());
    EXPECT_FALSE(t.pass());
}
