#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "frontend_helpers.h"
#include "scenes/gallery_scene.h"
#include "scenes/name_entry_scene.h"
#include "support/fixture_pack.h"
#include "support/test_game.h"

namespace {

constexpr int kThumbPiece = 5;

// Enters the gallery as the tally and name entry do: total first, then the loader.
void enter_gallery(TestGame& t, int total) {
    t.start();
    t.game->handover.gallery_score = total;
    app::change_scene(*t.game, Gallery);
    t.move(620, 460);
}

int thumb_left(int k) {
    return 40 + 160 * (k % 4);
}
int thumb_top(int k) {
    return 110 + 160 * (k / 4);
}

// The colour of thumbnail k's tile in the fixture's thumbnail sheet: hot rows 0 and 1, plain
// rows 2 and 3, the lock tile at the left of row 4.
uint32_t tile(int k, bool open, bool hot) {
    if (!open) return fixture::cell_colour(kThumbPiece, 16);
    return fixture::cell_colour(kThumbPiece, (k / 4 + (hot ? 0 : 2)) * 4 + k % 4);
}

// A pixel of thumbnail k away from the pointer and the sheet's marker corners.
uint32_t shown(TestGame& t, int k) {
    return t.pixel(thumb_left(k) + 70, thumb_top(k) + 70);
}

// A valid table (default entries, rank 0 holding best) with its two check values.
std::string score_table(int best, bool valid = true) {
    const int h = (10 * (3 * 'A' + 500) - 500 + best) & 0xFFFF;
    const int sum0 = valid ? h * 16787 % 16223 : 10057;
    const int sum1 = valid ? h * 15241 % 15907 : 237;
    std::string text =
        "[score]\nsum0=" + std::to_string(sum0) + "\nsum1=" + std::to_string(sum1) + "\n";
    for (int i = 0; i < 10; ++i) {
        text += "nam" + std::to_string(i) + "=AAA\nsco" + std::to_string(i) + "=" +
                std::to_string(i == 0 ? best : 500) + "\n";
    }
    return text;
}

}  // namespace

TEST(GalleryScene, ThumbnailsOpenAtTheirThresholds) {
    struct Case {
        int total;
        int open;  // thumbnails 0 .. open-1 are open
    };
    const Case cases[] = {{500, 0},   {9999, 0},  {10000, 1}, {14999, 1}, {15000, 2},
                          {30000, 4}, {64999, 7}, {65000, 8}, {-5, 0},    {1000000, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        TestGame t;
        enter_gallery(t, c.total);
        EXPECT_EQ(t.pixel(300, 60), fixture::picture_pixel(12, 300, 60));
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(t.game->own<scenes::GalleryState>().open[static_cast<size_t>(k)], k < c.open)
                << k;
            EXPECT_EQ(shown(t, k), tile(k, k < c.open, false)) << k;
        }
    }
}

TEST(GalleryScene, PointerChoosesOnlyStrictlyInsideAThumbnail) {
    struct Case {
        int x, y;
        int choice;
    };
    const Case cases[] = {
        {40, 150, 0},  {41, 150, 1},  {119, 150, 1}, {120, 150, 0},  // left and right edges
        {80, 110, 0},  {80, 111, 1},  {80, 189, 1},  {80, 190, 0},   // top and bottom edges
        {160, 150, 0}, {201, 111, 2}, {599, 150, 4},                 // the gap between columns
        {80, 230, 0},  {80, 271, 5},  {599, 349, 8}, {600, 350, 0},  // the gap between rows
        {20, 20, 0},
    };
    TestGame t;
    enter_gallery(t, 65000);
    for (const Case& c : cases) {
        t.move(c.x, c.y);
        EXPECT_EQ(t.game->own<scenes::GalleryState>().choice, c.choice) << c.x << "," << c.y;
        const int lit = c.choice                        ? c.choice
                        : app::on_back_button(c.x, c.y) ? kBackControl
                                                        : kNoControl;
        EXPECT_EQ(t.game->pointer.lit, lit) << c.x << "," << c.y;
        for (int k = 0; k < 8; ++k) {
            const bool hot = c.choice == k + 1;
            EXPECT_EQ(shown(t, k), tile(k, true, hot)) << c.x << "," << c.y << " thumb " << k;
        }
    }
}

// A closed thumbnail turns hot and is chosen, but keeps its lock tile and opens nothing.
TEST(GalleryScene, ClosedThumbnailTurnsHotButDoesNotOpen) {
    TestGame t;
    enter_gallery(t, 9999);
    t.click(80, 150);
    EXPECT_EQ(t.game->pointer.lit, 1);
    EXPECT_EQ(t.game->own<scenes::GalleryState>().choice, 1);
    EXPECT_EQ(shown(t, 0), tile(0, false, true));
    EXPECT_EQ(t.game->current_scene, Gallery);
    EXPECT_EQ(t.pixel(300, 60), fixture::picture_pixel(12, 300, 60));
}

TEST(GalleryScene, ClickOnAGapAfterAThumbnailOpensNothing) {
    TestGame t;
    enter_gallery(t, 65000);
    t.move(80, 150);
    t.click(160, 150);
    EXPECT_EQ(t.game->current_scene, Gallery);
}

// Only the right button leaves the picture; the choice survives, so a left click without a
// move opens the same picture again.
TEST(GalleryScene, PictureViewShowsTheChosenPictureUntilRightClick) {
    TestGame t;
    enter_gallery(t, 65000);
    t.click(thumb_left(6) + 10, thumb_top(6) + 10);
    ASSERT_EQ(t.game->current_scene, PictureView);
    EXPECT_EQ(t.pixel(300, 60), fixture::picture_pixel(7, 300, 60));
    t.click(20, 20);
    t.send(platform::key_message(platform::kMsgKeyDown, platform::kVkSpace));
    EXPECT_EQ(t.game->current_scene, PictureView);
    t.right_click(thumb_left(6) + 10, thumb_top(6) + 10);
    ASSERT_EQ(t.game->current_scene, Gallery);
    EXPECT_EQ(t.game->pointer.lit, kNoControl) << "back from the picture, no thumbnail is lit";
    EXPECT_EQ(t.pixel(300, 60), fixture::picture_pixel(12, 300, 60));
    t.send(
        platform::mouse_message(platform::kMsgLButtonDown, thumb_left(6) + 10, thumb_top(6) + 10));
    ASSERT_EQ(t.game->current_scene, PictureView);
    EXPECT_EQ(t.pixel(300, 60), fixture::picture_pixel(7, 300, 60));
}

TEST(GalleryScene, PictureViewRestoreReloadsTheChosenPicture) {
    TestGame t;
    enter_gallery(t, 65000);
    t.click(thumb_left(2) + 10, thumb_top(2) + 10);
    t.game->sheets.screen_picture.unload();
    t.platform.lose_surfaces(1);
    t.pass();
    t.pass();
    EXPECT_EQ(t.pixel(300, 60), fixture::picture_pixel(3, 300, 60));
    t.right_click(300, 300);
    EXPECT_EQ(shown(t, 2), tile(2, true, false)) << "the thumbnail sheet came back too";
}

TEST(GalleryScene, EscapeInThePictureViewQuits) {
    TestGame t;
    enter_gallery(t, 65000);
    t.click(thumb_left(0) + 10, thumb_top(0) + 10);
    t.key(platform::kVkEscape);
    t.passes(2);
    EXPECT_TRUE(t.ended());
}

TEST(GalleryScene, BackButtonLeadsToTheTitleAndRightClickDoesNothing) {
    TestGame t;
    enter_gallery(t, 65000);
    t.right_click(80, 150);
    EXPECT_EQ(t.game->current_scene, Gallery);
    t.click(20, 20);
    EXPECT_EQ(t.game->current_scene, Title);
    EXPECT_NE(t.game->pointer.lit, kBackControl);
    EXPECT_EQ(t.pixel(300, 60), fixture::picture_pixel(0, 300, 60));
}

// From the title the best score of the table decides; a table that fails its check is
// replaced by the default table, whose best is 500.
TEST(GalleryScene, FromTheTitleTheBestScoreOfTheTableDecides) {
    struct Case {
        const char* name;
        std::string ini;
        int total;
    };
    const Case cases[] = {
        {"no file", "", 500},
        {"valid at 10000", score_table(10000), 10000},
        {"valid at 9999", score_table(9999), 9999},
        {"edited by hand", score_table(65000, false), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame t;
        frontend::write_ini(t, c.ini);
        t.start();
        frontend::click_title_item(t, frontend::kGalleryItem);
        ASSERT_EQ(t.game->current_scene, Gallery);
        EXPECT_EQ(t.game->handover.gallery_score, c.total);
        EXPECT_EQ(t.game->own<scenes::GalleryState>().open[0], c.total >= 10000);
        EXPECT_EQ(frontend::read_ini(t.dir)["score/sco0"], std::to_string(c.total));
    }
}

// After a game the total of that game decides, whatever the best score in the table.
TEST(GalleryScene, FromTheTallyTheGamesTotalDecides) {
    TestGame t;
    frontend::write_ini(t, score_table(65000));
    t.start();
    auto& s = t.game->state;
    s.score = 9000;
    s.time_left = 50;
    s.max_chain = 5;
    app::change_scene(*t.game, Tally);
    t.passes(400);
    t.click(300, 300);
    ASSERT_EQ(t.game->current_scene, Gallery);
    EXPECT_EQ(s.total, 10000);
    EXPECT_TRUE(t.game->own<scenes::GalleryState>().open[0]);
    EXPECT_FALSE(t.game->own<scenes::GalleryState>().open[1]);
}

TEST(GalleryScene, FromNameEntryTheRecordedTotalDecides) {
    TestGame t;
    frontend::write_ini(t, score_table(65000));
    t.start();
    t.game->state.total = 15000;
    app::change_scene(*t.game, NameEntry);
    for (int i = 0; i < 3; ++i) t.click(220, 220);
    t.click(300, 410);
    ASSERT_EQ(t.game->current_scene, Gallery);
    EXPECT_EQ(t.game->state.total, 15000);
    EXPECT_TRUE(t.game->own<scenes::GalleryState>().open[1]);
    EXPECT_FALSE(t.game->own<scenes::GalleryState>().open[2]);
}
