/*
 * Checks the music test scene by driving a TestGame through real clicks and then reading game
 * state, the headless audio channel, the settings file and screen pixels. Each test enters the
 * scene from the title with a settings file that turns the options' music off at step 2 and sets
 * the music test's own volume to 6, so the two volume sources can be told apart. playing_track
 * turns the stream on channel 0 back into a track number. The point constants place clicks
 * strictly inside each control.
 */
#include "scenes/music_test_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "frontend_helpers.h"
#include "gfx/text.h"
#include "sound/sound.h"
#include "support/fixture_pack.h"
#include "support/test_game.h"

namespace {

using frontend::read_ini;
using platform::HeadlessAudio;

// Music off at step 2 in the options; the music test at volume 6.
const char* const kMusicTestIni = "[music]\nbgm=2\n[sound]\nvol=6\n";

// A null ini skips writing the settings file, so the game starts from whatever file is already
// there. The ASSERT only returns from this helper, so the calling test runs on even if the scene
// was not entered.
void enter_music_test(TestGame& t, const char* ini = kMusicTestIni) {
    if (ini) frontend::write_ini(t, ini);
    t.start();
    frontend::click_title_item(t, frontend::kMusicTestItem);
    ASSERT_EQ(t.game->current_scene, MusicTest);
}

// Points strictly inside the controls.
constexpr std::pair<int, int> kPrev{130, 120};
constexpr std::pair<int, int> kNext{505, 120};
constexpr std::pair<int, int> kPlay{360, 165};
constexpr std::pair<int, int> kLoop{360, 211};
constexpr std::pair<int, int> kVolDown{335, 257};
constexpr std::pair<int, int> kVolUp{388, 257};

void click(TestGame& t, std::pair<int, int> p) {
    t.click(p.first, p.second);
}

// The fixture's tracks are 100 + track bytes long, so a stream tells which track it is.
int playing_track(HeadlessAudio& audio) {
    // A stream id of 0 means nothing is playing on channel 0 and gives -1. The title track is 100
    // bytes long, so it reads as track 0.
    const int stream = audio.playing_stream(0);
    return stream == 0 ? -1 : static_cast<int>(audio.stream_size(stream)) - 100;
}

}  // namespace

// The fixture has tracks 0 to 5, so Prev from 0 wraps to 5 and Next from 5 wraps to 0. The two
// middle cases check plain steps that do not wrap.
TEST(MusicTestScene, TrackSelectorWrapsAndSwitchesThePlayingTrack) {
    struct Case {
        int from;
        std::pair<int, int> arrow;
        int to;
    };
    const Case cases[] = {{0, kPrev, 5}, {5, kNext, 0}, {2, kNext, 3}, {3, kPrev, 2}};
    // Each pass gets a fresh game. The silent pass proves the arrows never start playback, and the
    // playing pass proves they switch the stream to the new track.
    for (bool playing : {false, true}) {
        TestGame t;
        enter_music_test(t);
        auto& audio = t.platform.headless_audio();
        if (playing) click(t, kPlay);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.from) + (playing ? " playing" : " silent"));
            // Setting the track directly gives each case its own starting point without a chain of
            // arrow clicks.
            t.game->music_test.track = c.from;
            click(t, c.arrow);
            EXPECT_EQ(t.game->music_test.track, c.to);
            EXPECT_EQ(playing_track(audio), playing ? c.to : -1);
            if (playing) {
                // A switched track keeps the music test's volume 6 from the settings file, not the
                // options' music step.
                EXPECT_EQ(audio.volume(0), sound::kVolumeSteps[6]);
            }
            // The point (179,139) lies in the track number, drawn as cell c.to of piece 11.
            EXPECT_EQ(t.pixel(179, 139), fixture::cell_colour(11, c.to)) << "track number";
        }
    }
}

// Music is off in the options, yet the music test plays, at its own volume.
TEST(MusicTestScene, PlaySwitchPlaysAtItsOwnVolumeAndStops) {
    TestGame t;
    enter_music_test(t);
    auto& audio = t.platform.headless_audio();
    // Next moves to track 1 first, so the playing stream cannot be confused with the title track,
    // which also reads as 0.
    click(t, kNext);
    click(t, kPlay);
    EXPECT_TRUE(t.game->music_test.playing);
    EXPECT_EQ(playing_track(audio), 1);
    EXPECT_EQ(audio.volume(0), sound::kVolumeSteps[6]);
    click(t, kVolUp);
    // Volume up changes the channel that is already playing, not just the stored value.
    EXPECT_EQ(audio.volume(0), sound::kVolumeSteps[7]) << "heard at once";
    click(t, kPlay);
    EXPECT_FALSE(t.game->music_test.playing);
    EXPECT_EQ(playing_track(audio), -1);
}

// The options' music step and the music test's volume never move each other.
TEST(MusicTestScene, LoopAndVolumeWriteTheirKeysEvenAtTheBounds) {
    struct Case {
        const char* name;
        std::pair<int, int> control;
        bool loop;
        int volume;
        const char* key;
        int written;
    };
    const Case cases[] = {
        {"loop on", kLoop, false, 4, "sound/loop", 1},
        {"loop off", kLoop, true, 4, "sound/loop", 0},
        {"down", kVolDown, false, 4, "sound/vol", 3},
        {"down at 0", kVolDown, false, 0, "sound/vol", 0},
        {"up", kVolUp, false, 4, "sound/vol", 5},
        {"up at 9", kVolUp, false, 9, "sound/vol", 9},
    };
    // A fresh game for each case, with the settings file cleared after entry, so the only key left
    // in it is the one the click wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame t;
        enter_music_test(t);
        t.game->music_test.loop = c.loop;
        t.game->music_test.volume = c.volume;
        frontend::clear_ini(t);
        click(t, c.control);
        EXPECT_EQ(read_ini(t.dir),
                  (std::map<std::string, std::string>{{c.key, std::to_string(c.written)}}));
        // The bound cases ("down at 0", "up at 9") leave the value unchanged, yet the key is still
        // written with that value.
        if (c.control == kLoop) {
            EXPECT_EQ(t.game->music_test.loop, c.written == 1);
        } else {
            EXPECT_EQ(t.game->music_test.volume, c.written);
        }
        // The settings file says bgm=2, and entering the music test raises the step by one, so 3
        // is expected.
        EXPECT_EQ(t.game->sound.level[0], 3) << "the options' music step stays";
    }
}

// A track that ends restarts with LOOP, at the options' music step, or switches PLAY off.
TEST(MusicTestScene, EndedTrackLoopsAtTheMusicStepOrSwitchesPlayOff) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "no loop");
        TestGame t;  // 16 ms a pass
        enter_music_test(t);
        auto& audio = t.platform.headless_audio();
        // A pass lasts 16 ms, so 10 passes cover 160 ms with the 400 ms track still playing. The
        // next 20 passes bring the total to 480 ms, past the track's end.
        audio.set_stream_length_ms(400);
        t.game->music_test.loop = loop;
        click(t, kPlay);
        // Moving the pointer away keeps PLAY from being drawn hot. Cell 0 is the on state and cell
        // 2 the off state.
        t.move(600, 450);
        t.passes(10);
        ASSERT_TRUE(t.game->music_test.playing);
        EXPECT_EQ(t.pixel(387, 178), fixture::cell_colour(1, 0)) << "PLAY shows on";
        t.passes(20);
        EXPECT_EQ(t.game->music_test.playing, loop);
        EXPECT_EQ(audio.is_playing(0), loop);
        EXPECT_EQ(t.pixel(387, 178), fixture::cell_colour(1, loop ? 0 : 2));
        if (loop) {
            EXPECT_EQ(playing_track(audio), 0);
            // The restart uses the options' step 3 (bgm=2 raised by the visit) instead of the
            // music test's volume 6.
            EXPECT_EQ(audio.volume(0), sound::kVolumeSteps[3]) << "the options' step, not 6";
        }
    }
}

TEST(MusicTestScene, LeavingStopsTheTrackAndTheNextVisitKeepsTheTrackWithPlayOff) {
    enum class Way { RightClickOnPlay, BackButton };
    for (Way way : {Way::RightClickOnPlay, Way::BackButton}) {
        TestGame t;
        // Music is on in the options here, so leaving must bring back the title music.
        frontend::write_ini(t, "[music]\nbgmon=1\n");
        t.start();
        frontend::click_title_item(t, frontend::kMusicTestItem);
        auto& audio = t.platform.headless_audio();
        // Prev from the starting track 0 wraps to 5, which shows the track is kept on the next
        // visit.
        click(t, kPrev);
        click(t, kPlay);
        ASSERT_EQ(playing_track(audio), 5);
        if (way == Way::RightClickOnPlay) {
            // A right click over PLAY leaves the scene instead of toggling it, and (20,20) lies
            // inside the back button.
            t.right_click(kPlay.first, kPlay.second);
        } else {
            t.click(20, 20);
        }
        EXPECT_EQ(t.game->current_scene, Title);
        EXPECT_FALSE(t.game->music_test.playing);
        EXPECT_NE(t.game->pointer.lit, kBackControl);
        EXPECT_EQ(playing_track(audio), 0) << "the title music, as music is on";
        frontend::click_title_item(t, frontend::kMusicTestItem);
        // The second visit must start with no control lit, even though the pointer last rested on
        // a control.
        EXPECT_EQ(t.game->pointer.lit, kNoControl) << "a control stayed lit from the last visit";
        EXPECT_EQ(t.game->music_test.track, 5);
        EXPECT_FALSE(t.game->music_test.playing);
        EXPECT_EQ(playing_track(audio), -1);
    }
}

// Each visit raises the options' music step by one up to 9 and never writes it.
TEST(MusicTestScene, EachVisitRaisesTheMusicStepWithoutWritingIt) {
    TestGame t;
    // bgm=7 becomes 8 on the first visit and 9 on the second, then stays at 9 on the third. Each
    // visit is left with a right click away from every control.
    frontend::write_ini(t, "[music]\nbgm=7\n");
    t.start();
    for (int expected : {8, 9, 9}) {
        frontend::click_title_item(t, frontend::kMusicTestItem);
        EXPECT_EQ(t.game->sound.level[0], expected);
        t.right_click(600, 450);
    }
    frontend::click_title_item(t, frontend::kOptionsItem);
    // The options screen shows the raised step 9, while the file still holds 7.
    EXPECT_EQ(t.pixel(357, 156), fixture::cell_colour(9, gfx::glyph_index('9')));
    EXPECT_EQ(read_ini(t.dir)["music/bgm"], "7");
}

TEST(MusicTestScene, DrawsItsControlsAndHotCells) {
    struct Control {
        int left, top, width, height, piece, cell;
    };
    const Control controls[] = {
        {120, 110, 23, 23, 2, 0}, {497, 110, 23, 23, 2, 2}, {341, 156, 47, 23, 1, 2},
        {341, 202, 47, 23, 1, 2}, {327, 248, 23, 23, 2, 0}, {380, 248, 23, 23, 2, 2},
    };
    TestGame t;
    enter_music_test(t);
    t.move(600, 450);
    EXPECT_EQ(t.pixel(5, 60), fixture::picture_pixel(17, 5, 60));
    EXPECT_EQ(t.pixel(357, 248), fixture::cell_colour(9, gfx::glyph_index('6')));
    EXPECT_EQ(t.pixel(240, 156), fixture::cell_colour(9, gfx::glyph_index('P')));
    for (const Control& c : controls) {
        // The bottom-right pixel is the last one inside the control. Under the pointer the control
        // is drawn with the next cell of its piece (cell + 1), and the pointer is moved away again
        // before the next control.
        const int x = c.left + c.width - 1, y = c.top + c.height - 1;
        EXPECT_EQ(t.pixel(x, y), fixture::cell_colour(c.piece, c.cell)) << c.left << "," << c.top;
        t.move(c.left + 1, c.top + 1);
        EXPECT_EQ(t.pixel(x, y), fixture::cell_colour(c.piece, c.cell + 1))
            << c.left << "," << c.top;
        t.move(600, 450);
    }
}
