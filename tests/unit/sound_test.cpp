/*
 * Tests the sound module against the headless audio device, which records each call it receives as
 * a line of text in a log, such as a volume, play, stop or open entry. Each test builds a Game
 * over a temporary folder of sound files. start chooses whether a device exists, runs sound_init
 * and then clears the log, so checks see only the calls made after init. The tests cover level
 * steps and the volumes they set, opening a file and applying the channel's switch, and the loop
 * checks driven by the platform's tick count. They also cover how missing, unreadable and
 * undecodable files are reported and how far their silence reaches.
 */
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game.h"
#include "platform/headless/headless_platform.h"
#include "support/fixture_pack.h"
#include "support/named_pipe.h"

namespace {

using sound::kEffectChannel;
using sound::kMusicChannel;

// A game over a folder holding the six tracks and the effect, on the headless device.
class SoundTest : public ::testing::Test {
  protected:
    SoundTest() { fixture::write_sounds(dir); }
    ~SoundTest() override { std::filesystem::remove_all(dir); }

    // Defaults to a present device; start(false) makes sound_init find none.
    void start(bool device = true) {
        audio.set_device_missing(!device);
        sound::sound_init(g.speaker());
        audio.clear_log();
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(audio.log().begin(), audio.log().end(), entry));
    }
    // rfind from position 0 matches only at the start of an entry, so this counts the entries that
    // begin with "open".
    int opens() const {
        return static_cast<int>(
            std::count_if(audio.log().begin(), audio.log().end(),
                          [](const std::string& e) { return e.rfind("open", 0) == 0; }));
    }
    // Returns an empty string on an empty log, so checks on the last call never read past the end.
    std::string last() const { return audio.log().empty() ? "" : audio.log().back(); }

    // g is built from p and dir, and audio refers to p's device, so these members must stay
    // declared after the ones they use.
    std::filesystem::path dir = fixture::make_temp_dir("sound");
    platform::HeadlessPlatform p;
    Game g{p, dir};
    platform::HeadlessAudio& audio = p.headless_audio();
};

// Each step clamps the level to 0..9, even an out-of-range start with a zero delta, and sets the
// channel's volume at once. The expected volumes here fit 30 × level − 15, with 0 for level 0:
// starting at 4 and stepping +1 gives level 5 and volume 135.
TEST_F(SoundTest, StepsClampAtBothEndsAndSetTheVolumeAtOnce) {
    struct Case {
        int start, delta, level, volume;
    };
    const Case cases[] = {
        {9, +1, 9, 255}, {0, -1, 0, 0},   {4, +1, 5, 135},
        {1, -1, 0, 0},   {12, 0, 9, 255},  // an out-of-range value read from the settings file
        {-3, 0, 0, 0},
    };
    start();
    for (const Case& c : cases) {
        for (int channel : {kMusicChannel, kEffectChannel}) {
            g.sound.level[channel] = c.start;
            sound::sound_step_level(g.speaker(), channel, c.delta);
            EXPECT_EQ(g.sound.level[channel], c.level) << c.start << " " << c.delta;
            EXPECT_EQ(last(), "volume " + std::to_string(channel) + " " + std::to_string(c.volume));
        }
        // The music test's volume follows the same clamp and volumes, and it writes to channel 0.
        g.music_test.volume = c.start;
        sound::music_test_step_volume(g.speaker(), g.music_test, c.delta);
        EXPECT_EQ(g.music_test.volume, c.level);
        EXPECT_EQ(last(), "volume 0 " + std::to_string(c.volume));
    }
}

// The stream's 102 bytes are the whole file the fixture wrote; level 3 gives volume 75.
TEST_F(SoundTest, OpenReadsTheWholeFileAndTheSwitchDecidesPlayOrStop) {
    start();
    g.sound.level[kMusicChannel] = 3;
    g.sound.enabled[kMusicChannel] = true;
    sound::sound_open_and_apply(g.speaker(), kMusicChannel, sound::kMusicFiles[2]);
    const int stream = g.sound.stream[kMusicChannel];
    EXPECT_EQ(audio.stream_size(stream), 102u);
    EXPECT_EQ(audio.playing_stream(kMusicChannel), stream);
    EXPECT_EQ(audio.volume(kMusicChannel), 75);

    // Switched off, the track is still opened, but the channel is stopped instead.
    g.sound.enabled[kMusicChannel] = false;
    audio.clear_log();
    sound::sound_open_and_apply(g.speaker(), kMusicChannel, sound::kMusicFiles[3]);
    EXPECT_NE(g.sound.stream[kMusicChannel], stream);
    EXPECT_NE(g.sound.stream[kMusicChannel], 0);
    EXPECT_EQ(count("play 0 " + std::to_string(g.sound.stream[kMusicChannel])), 0);
    EXPECT_EQ(last(), "stop 0");
    EXPECT_FALSE(audio.is_playing(kMusicChannel));
}

// Turning the effect off stops only channel 1, and the music on channel 0 keeps playing.
TEST_F(SoundTest, EffectWithItsSwitchOffStopsChannelOneAndLeavesTheMusic) {
    start();
    g.sound.enabled = {true, true};
    sound::sound_open_and_apply(g.speaker(), kMusicChannel, sound::kMusicFiles[0]);
    sound::sound_open_and_apply(g.speaker(), kEffectChannel, sound::kEffectFile);
    ASSERT_TRUE(audio.is_playing(kEffectChannel));

    g.sound.enabled[kEffectChannel] = false;
    sound::sound_open_and_apply(g.speaker(), kEffectChannel, sound::kEffectFile);
    EXPECT_FALSE(audio.is_playing(kEffectChannel));
    EXPECT_TRUE(audio.is_playing(kMusicChannel));
    EXPECT_EQ(last(), "stop 1");
}

// The tick count stands in for elapsed time, and the stream length is 1000 ms, so the track is
// still playing at tick 999 and has ended at 1000.
TEST_F(SoundTest, LoopCheckRestartsAnEndedTrackInTheSameCallOnlyWhenMusicIsOn) {
    for (bool music_on : {true, false}) {
        SCOPED_TRACE(music_on);
        start();
        p.set_ticks(0);
        audio.set_stream_length_ms(1000);
        g.sound.enabled[kMusicChannel] = true;
        g.sound.level[kMusicChannel] = 6;
        sound::sound_open_and_apply(g.speaker(), kMusicChannel, sound::kMusicFiles[1]);
        const int stream = g.sound.stream[kMusicChannel];
        // The switch changes only after the open, so both rounds begin with the track playing and
        // differ only at the loop check.
        g.sound.enabled[kMusicChannel] = music_on;

        p.set_ticks(999);
        audio.clear_log();
        sound::music_loop_check(g.speaker());
        EXPECT_TRUE(audio.log().empty());  // still playing: nothing to do

        p.set_ticks(1000);
        sound::music_loop_check(g.speaker());
        EXPECT_EQ(audio.is_playing(kMusicChannel), music_on);
        EXPECT_EQ(count("play 0 " + std::to_string(stream)), music_on ? 1 : 0);
        // The restart replays the stream already held, with no new open, and level 6 sets volume
        // 165.
        EXPECT_EQ(opens(), 0);  // the track in memory starts again, no file is read
        if (music_on) {
            EXPECT_EQ(audio.volume(kMusicChannel), 165);
        }
    }
}

// The music test plays regardless of the music switch and at its own volume, 45 here. When it
// loops it uses the music level instead, so 7 gives 195. Without looping it stops and marks itself
// as not playing.
TEST_F(SoundTest, MusicTestPlaysAtItsOwnVolumeAndLoopsAtTheMusicStep) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        start();
        p.set_ticks(0);
        audio.set_stream_length_ms(500);
        g.sound.enabled[kMusicChannel] = false;  // the music test ignores the music switch
        g.sound.level[kMusicChannel] = 7;
        g.music_test = {4, true, loop, 2};
        sound::music_test_play(g.speaker(), g.music_test, sound::kMusicFiles[4]);
        const int stream = g.sound.stream[kMusicChannel];
        EXPECT_EQ(audio.playing_stream(kMusicChannel), stream);
        EXPECT_EQ(audio.volume(kMusicChannel), 45);

        p.set_ticks(499);
        sound::music_test_loop_check(g.speaker(), g.music_test);
        EXPECT_TRUE(g.music_test.playing);

        p.set_ticks(500);
        sound::music_test_loop_check(g.speaker(), g.music_test);
        EXPECT_EQ(g.music_test.playing, loop);
        EXPECT_EQ(audio.is_playing(kMusicChannel), loop);
        if (loop) {
            EXPECT_EQ(audio.playing_stream(kMusicChannel), stream);
            EXPECT_EQ(audio.volume(kMusicChannel), 195);  // level[0], not the test's own step
        }
    }
}

// Levels 2 and 8 give volumes 45 and 225 on separate channels. Stepping the effect down to 7
// changes only its own channel, to 195, and stepping the music test's volume touches neither the
// effect channel nor the music level.
TEST_F(SoundTest, ChannelVolumesAreIndependent) {
    start();
    g.sound.enabled = {true, true};
    g.sound.level = {2, 8};
    sound::sound_open_and_apply(g.speaker(), kMusicChannel, sound::kMusicFiles[0]);
    sound::sound_open_and_apply(g.speaker(), kEffectChannel, sound::kEffectFile);
    EXPECT_EQ(audio.volume(kMusicChannel), 45);
    EXPECT_EQ(audio.volume(kEffectChannel), 225);

    sound::sound_step_level(g.speaker(), kEffectChannel, -1);
    EXPECT_EQ(audio.volume(kMusicChannel), 45);
    EXPECT_EQ(audio.volume(kEffectChannel), 195);
    EXPECT_EQ(g.sound.level[kMusicChannel], 2);

    sound::music_test_step_volume(g.speaker(), g.music_test, +1);
    EXPECT_EQ(audio.volume(kEffectChannel), 195);
    EXPECT_EQ(g.sound.level[kMusicChannel], 2);
}

// After the effect alone is stopped the music keeps playing; stop_all then silences both channels,
// and its last logged call is "stop -3".
TEST_F(SoundTest, StopOneChannelOrAll) {
    start();
    g.sound.enabled = {true, true};
    sound::sound_open_and_apply(g.speaker(), kMusicChannel, sound::kMusicFiles[0]);
    sound::sound_open_and_apply(g.speaker(), kEffectChannel, sound::kEffectFile);
    sound::sound_stop_channel(g.speaker(), kEffectChannel);
    EXPECT_TRUE(audio.is_playing(kMusicChannel));
    EXPECT_FALSE(audio.is_playing(kEffectChannel));
    sound::sound_play_channel(g.speaker(), kEffectChannel);
    sound::sound_stop_all(g.speaker());
    EXPECT_EQ(last(), "stop -3");
    EXPECT_FALSE(audio.is_playing(kMusicChannel));
    EXPECT_FALSE(audio.is_playing(kEffectChannel));
}

// With the effect file gone, its open fails. The two attempts print a single line naming
// wave/in.wav and close the device, so the music on channel 0 stops as well. After that, opening a
// track or running the loop check leaves stream 0 and plays nothing.
TEST_F(SoundTest, AMissingFileSilencesTheRestOfTheRunWithOneWarningPerFile) {
    start();
    std::filesystem::remove(dir / sound::kEffectFile);
    g.sound.enabled = {true, true};
    sound::sound_open_and_apply(g.speaker(), kMusicChannel, sound::kMusicFiles[1]);
    ASSERT_TRUE(audio.is_playing(kMusicChannel));

    testing::internal::CaptureStderr();
    sound::sound_open_and_apply(g.speaker(), kEffectChannel, sound::kEffectFile);
    sound::sound_open_and_apply(g.speaker(), kEffectChannel, sound::kEffectFile);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("wave/in.wav"), std::string::npos) << err;

    EXPECT_TRUE(audio.closed());
    EXPECT_EQ(g.sound.stream[kEffectChannel], 0);
    EXPECT_FALSE(audio.is_playing(kMusicChannel));  // the music goes too
    sound::sound_open_and_apply(g.speaker(), kMusicChannel, sound::kMusicFiles[0]);
    sound::music_loop_check(g.speaker());
    EXPECT_EQ(g.sound.stream[kMusicChannel], 0);
    EXPECT_FALSE(audio.is_playing(kMusicChannel));
}

// Without a device, sound_init prints one warning, and later opens and loop checks play nothing.
TEST_F(SoundTest, NoDeviceWarnsOnceAndRunsSilent) {
    testing::internal::CaptureStderr();
    start(false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "vasul: warning: no audio device; the game runs silent\n");
    g.sound.enabled[kMusicChannel] = true;
    sound::sound_open_and_apply(g.speaker(), kMusicChannel, sound::kMusicFiles[0]);
    sound::music_loop_check(g.speaker());
    EXPECT_FALSE(audio.is_playing(kMusicChannel));
}

}  // namespace

namespace {

// What a data folder may hold in place of a sound file.
enum class Broken { Directory, NamedPipe, TooLarge };

// Replaces the file with something that still exists under its name but cannot be read as a sound:
// a folder, a named pipe, or a file one byte over kMaxSoundFileBytes.
void break_file(const std::filesystem::path& file, Broken how) {
    std::filesystem::remove(file);
    switch (how) {
        case Broken::Directory:
            std::filesystem::create_directories(file / "inside");
            break;
        case Broken::NamedPipe:
            fixture::make_named_pipe(file);
            break;
        case Broken::TooLarge:  // sparse, so the test costs no disk
            std::ofstream(file, std::ios::binary).put('R');
            std::filesystem::resize_file(file, sound::kMaxSoundFileBytes + 1);
            break;
    }
}

int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A sound file that cannot be read is a missing one: the device shuts down, the file is named
// once however often it is read, and nothing escapes as an exception.
TEST_F(SoundTest, AnUnreadableFileIsTreatedAsAMissingOne) {
    // Each kind of breakage gets a fresh platform and Game, so a device closed in one case does
    // not carry into the next.
    for (Broken how : {Broken::Directory, Broken::NamedPipe, Broken::TooLarge}) {
        SCOPED_TRACE(static_cast<int>(how));
        platform::HeadlessPlatform fresh;
        Game game{fresh, dir};
        // The Directory case leaves a non-empty folder at this path, which remove in break_file
        // could not delete; remove_all clears it before write_sounds puts the regular files back.
        std::filesystem::remove_all(dir / sound::kEffectFile);
        fixture::write_sounds(dir);
        break_file(dir / sound::kEffectFile, how);
        sound::sound_init(game.speaker());
        game.sound.enabled = {true, true};
        sound::sound_open_and_apply(game.speaker(), kMusicChannel, sound::kMusicFiles[0]);
        ASSERT_TRUE(fresh.headless_audio().is_playing(kMusicChannel));

        testing::internal::CaptureStderr();
        fixture::without_waiting_on(dir / sound::kEffectFile, [&] {
            for (int snap = 0; snap < 3; ++snap) {
                sound::sound_open_and_apply(game.speaker(), kEffectChannel, sound::kEffectFile);
            }
        });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines(err), 1) << err;
        EXPECT_NE(err.find("wave/in.wav"), std::string::npos) << err;
        // As with a missing file, the whole device is closed and the effect channel keeps stream
        // 0.
        EXPECT_TRUE(fresh.headless_audio().closed());
        EXPECT_EQ(game.sound.stream[kEffectChannel], 0);
    }
}

// A file that reads but does not decode leaves only its own channel silent.
TEST_F(SoundTest, AFileTheDeviceCannotDecodeIsNamedOnceAndSilencesOnlyItsChannel) {
    // Includes an empty file; each case overwrites only one music track.
    for (const std::string bytes : {"not a sound at all", "", "Ogg"}) {
        SCOPED_TRACE(bytes);
        platform::HeadlessPlatform fresh;
        Game game{fresh, dir};
        fixture::write_sounds(dir);
        std::ofstream(dir / sound::kMusicFiles[2], std::ios::binary | std::ios::trunc) << bytes;
        sound::sound_init(game.speaker());
        game.sound.enabled = {true, true};

        testing::internal::CaptureStderr();
        sound::sound_open_and_apply(game.speaker(), kMusicChannel, sound::kMusicFiles[2]);
        sound::sound_open_and_apply(game.speaker(), kMusicChannel, sound::kMusicFiles[2]);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines(err), 1) << err;
        EXPECT_NE(err.find(sound::kMusicFiles[2]), std::string::npos) << err;

        // Unlike an unreadable file, an undecodable one leaves the device open: the effect still
        // plays, and so does a different track on the same music channel.
        EXPECT_EQ(game.sound.stream[kMusicChannel], 0);
        EXPECT_FALSE(fresh.headless_audio().closed());
        sound::sound_open_and_apply(game.speaker(), kEffectChannel, sound::kEffectFile);
        EXPECT_TRUE(fresh.headless_audio().is_playing(kEffectChannel));
        sound::sound_open_and_apply(game.speaker(), kMusicChannel, sound::kMusicFiles[3]);
        EXPECT_TRUE(fresh.headless_audio().is_playing(kMusicChannel));
    }
}

}  // namespace
