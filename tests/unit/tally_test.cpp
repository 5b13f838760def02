/*
 * Checks the tally scene through a TestGame whose game and rules state are shared with the
 * fixture. Each test writes score, time left and max chain straight into the GameState, then
 * drives frames with pass, pointer moves and clicks. It then checks both the counters in GameState
 * and pixels of the drawn frame against fixture picture, glyph and cell colours. The expected
 * totals follow one pattern: score, plus 10 per unit of time left, plus 100 per chain step. For
 * example, 2000, 10 and 5 give 2000 + 100 + 500.
 */
#include "rules/tally.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/pictures.h"
#include "puzzle_helpers.h"
#include "rules/board.h"
#include "scenes/name_entry_scene.h"
#include "scenes/tally_scene.h"
#include "support/fixture_pack.h"
#include "support/test_game.h"

namespace {

using namespace puzzle;
using namespace platform;
using namespace puzzle_test;

// The tally as the play scene leaves it after stage 5: picture 14 up, counters at 0.
class TallyScene : public ::testing::Test {
  protected:
    // The rules state is reset only after start has set up the game, and the scene change comes
    // last, so the tally is entered with the counters reset and sound already on.
    void SetUp() override {
        t.start(2);
        g.sound.enabled = {true, true};
        rules::reset_game(s, g.settings.difficulty);
        app::change_scene(g, Tally);
    }
    // The values are written after the scene is entered; the next pass starts counting toward
    // them, so call this before any pass.
    void enter(int score, int time_left, int max_chain) {
        s.score = score;
        s.time_left = time_left;
        s.max_chain = max_chain;
    }
    void press(int x, int y) { t.send(mouse_message(kMsgLButtonDown, x, y)); }
    // The pass's message is handled before its frame, so the counting runs after the click.
    void count_to_the_end() {
        // The 5000-frame cap keeps a tally that never finishes from hanging the test. The loop
        // also stops if the scene changes, which the two asserts below then report.
        for (int frame = 0; frame < 5000 && g.current_scene == Tally && !rules::tally_done(s);
             ++frame)
            t.pass();
        ASSERT_EQ(g.current_scene, Tally);
        ASSERT_TRUE(rules::tally_done(s));
    }

    TestGame t{true, 0};
    // g and s refer into the game owned by t, so they are valid only while t lives. They work
    // because t is declared first and so is built before them.
    Game& g = *t.game;
    rules::GameState& s = g.state;
};

TEST_F(TallyScene, DrawsTheCountersAndTheOffersOnlyOnceAllThreeAreDone) {
    enter(120000, 0, 1);
    g.random.script({0, 5, 5});
    t.pass();
    EXPECT_EQ(s.shown_score, 50) << "each frame counts one step";
    EXPECT_EQ(s.shown_chain_bonus, 45);
    EXPECT_EQ(t.pixel(630, 470), fixture::picture_pixel(14, 630, 470));
    EXPECT_EQ(t.pixel(226, 179), fixture::glyph_colour('S'));
    EXPECT_EQ(t.pixel(226, 204), fixture::glyph_colour('B'));
    EXPECT_EQ(t.pixel(418, 204), fixture::glyph_colour('('));
    EXPECT_EQ(t.pixel(226, 229), fixture::glyph_colour('R'));
    EXPECT_EQ(t.pixel(226, 254), fixture::glyph_colour('T'));
    EXPECT_EQ(t.pixel(176, 294), fixture::glyph_colour('N')) << "NOW COUNTING. . .";
    // Setting shown_score to 10 below its 120000 target lets the next pass finish the score while
    // the chain bonus still has steps left.
    s.shown_score = 119990;
    t.pass();  // score and time bonus done, the chain bonus still counting
    ASSERT_TRUE(s.score_done && s.time_bonus_done && !s.chain_bonus_done);
    EXPECT_EQ(t.pixel(176, 294), fixture::glyph_colour('N'));
    // While any counter is still running, the record offer is not drawn.
    EXPECT_NE(t.pixel(196, 334), fixture::glyph_colour('R'));
    t.pass();
    // 120100 = 120000 score + 0 time bonus + 100 chain bonus for a max chain of 1.
    EXPECT_EQ(s.total, 120100);
    // glyph_left gives the left edge of character 5 (the last '0') and character 1 (the '2') of
    // the total as drawn from x 337.
    EXPECT_EQ(t.pixel(glyph_left(337, "120100", 5) + 1, 254), fixture::glyph_colour('0'));
    EXPECT_EQ(t.pixel(glyph_left(337, "120100", 1) + 1, 254), fixture::glyph_colour('2'));
    EXPECT_EQ(t.pixel(206, 294), fixture::glyph_colour('E')) << "ENTER GALLERY";
    EXPECT_EQ(t.pixel(196, 334), fixture::glyph_colour('R')) << "RECORD HISCORE";
    EXPECT_EQ(t.pixel(320, 240), fixture::cell_colour(12, 0));
}

TEST_F(TallyScene, ANothingTotalOffersOnlyTheGallery) {
    enter(0, 0, 0);
    t.pass();
    EXPECT_EQ(t.pixel(206, 294), fixture::glyph_colour('E'));
    // A total of 0 draws only the gallery offer, and the click below on the record area leaves the
    // scene on Tally.
    EXPECT_NE(t.pixel(196, 334), fixture::glyph_colour('R'));
    press(300, 340);  // on the record offer, which has nothing to record
    EXPECT_EQ(g.current_scene, Tally);
}

TEST_F(TallyScene, OfferAreasExcludeTheirEdges) {
    enter(5000, 0, 0);
    t.pass();
    struct Case {
        int x, y;
        bool gallery, record;
    };
    // The gallery area takes x 226 to 414 and y 294 to 315, and the record area y 334 to 355 up to
    // x 414. Each pair of cases puts one point on an inside edge and one a pixel past it.
    for (const Case& c :
         {Case{225, 300, false, false}, Case{226, 300, true, false}, Case{414, 300, true, false},
          Case{415, 300, false, false}, Case{300, 293, false, false}, Case{300, 294, true, false},
          Case{300, 315, true, false}, Case{300, 316, false, false}, Case{300, 333, false, false},
          Case{300, 334, false, true}, Case{300, 355, false, true}, Case{300, 356, false, false},
          Case{414, 340, false, true}, Case{415, 340, false, false}}) {
        t.move(c.x, c.y);
        EXPECT_EQ(g.pointer.lit == kGalleryOffer, c.gallery) << c.x << "," << c.y;
        EXPECT_EQ(g.pointer.lit == kRecordOffer, c.record) << c.x << "," << c.y;
    }
}

// The last game's offer is not lit on the next game's tally, where no move has been made yet.
TEST_F(TallyScene, EntryLightsNoOffer) {
    enter(400, 40, 3);
    // Moving before the counting lights the gallery offer for this visit; after the trip to
    // Gallery, re-entering Tally must clear it.
    t.move(300, 300);
    count_to_the_end();
    press(300, 300);
    ASSERT_EQ(g.current_scene, Gallery);
    app::change_scene(g, Tally);
    EXPECT_EQ(g.pointer.lit, kNoControl);
}

TEST_F(TallyScene, AClickBeforeAllThreeCountersAreDoneDoesNothing) {
    enter(40, 3, 30);  // score and time bonus land at once; the chain bonus takes 60 frames
    t.pass();
    t.move(300, 300);
    ASSERT_TRUE(s.score_done && s.time_bonus_done && !s.chain_bonus_done);
    press(300, 300);
    EXPECT_EQ(g.current_scene, Tally);
    count_to_the_end();
    // 40 score + 3 × 10 time bonus + 30 × 100 chain bonus.
    EXPECT_EQ(s.total, 40 + 30 + 3000);
}

TEST_F(TallyScene, HoverSetBeforeCountingEndsMakesTheClickWorkWithoutAMove) {
    enter(400, 40, 3);
    t.move(300, 300);
    EXPECT_EQ(g.pointer.lit, kGalleryOffer);
    count_to_the_end();
    press(300, 300);
    EXPECT_EQ(g.current_scene, Gallery);
    // The hover recorded during counting is enough: 400 + 40 × 10 + 3 × 100 is counted and the
    // click goes straight to Gallery.
    EXPECT_EQ(s.total, 400 + 400 + 300);
}

TEST_F(TallyScene, RecordHiscoreOpensNameEntryWithTheWholeTotal) {
    enter(2000, 10, 5);
    count_to_the_end();
    t.move(300, 340);
    press(300, 340);
    EXPECT_EQ(g.current_scene, NameEntry);
    EXPECT_EQ(s.total, 2000 + 100 + 500);
    // Name entry starts with no characters typed and '-' in the first slot of the name buffer.
    EXPECT_EQ(g.own<scores::NameEntryState>().entry_length, 0);
    EXPECT_EQ(g.own<scores::NameEntryState>().entry_name[0], '-');
}

TEST_F(TallyScene, EveryFrameStopsAllSound) {
    enter(1000, 10, 0);
    for (int frame = 0; frame < 3; ++frame) {
        // The log is cleared before each pass, so every frame must add its own "stop -3" entry.
        t.platform.headless_audio().clear_log();
        t.pass();
        const auto& log = t.platform.headless_audio().log();
        EXPECT_NE(std::find(log.begin(), log.end(), "stop -3"), log.end());
    }
}

TEST_F(TallyScene, ALostDisplayReloadsPictureFourteenAndTheCommonSheets) {
    enter(1000, 10, 0);
    // Both sheets are unloaded before the display is lost, so the pixel checks pass only if the
    // scene reloads them itself.
    g.sheets.screen_picture.unload();
    g.sheets.font_sheet.unload();
    lose_display(t);
    EXPECT_EQ(t.pixel(630, 470), fixture::picture_pixel(14, 630, 470));
    EXPECT_EQ(t.pixel(226, 179), fixture::glyph_colour('S'));
}

}  // namespace
