/*
 * Tests the settings layer over one ini file: turning stored text into numbers, the default top
 * score, writing values back as decimal text, reporting a save that fails, reading every key at
 * start-up, and clamping values into each setting's range. The Settings fixture makes a fresh
 * temporary folder for each test and a ProfileStore over vasul.ini inside it. put replaces the
 * file's whole text and then polls the store, so the next read sees the new text.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scores/high_score_table.h"
#include "settings/profile.h"
#include "support/fixture_pack.h"

namespace fs = std::filesystem;

namespace {

class Settings : public testing::Test {
  protected:
    // The error_code overload of remove_all reports failure through ec instead of throwing, so
    // cleanup cannot throw out of the destructor.
    ~Settings() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Writes vasul.ini and lets the store see it, as the main loop's poll would.
    void put(const std::string& text) {
        std::ofstream(dir / "vasul.ini", std::ios::binary | std::ios::trunc) << text;
        profile.poll();
    }

    std::string slurp() const { return fixture::file_text(dir / "vasul.ini"); }

    // dir is declared before profile, so it is already set when profile's initializer uses it;
    // swapping these two members would make the store read dir before it is initialized.
    fs::path dir = fixture::make_temp_dir("settings");
    settings::ProfileStore profile{dir / "vasul.ini"};
};

// Leading spaces are skipped, the digits end at the first non-digit, no hex prefix is understood,
// and the surrounding double quotes do not stop the 42 from being read. For the 20-character
// value, the first 19 characters are "0000000000000000001", which gives 1.
TEST_F(Settings, ReadSettingConvertsLikeAtoi) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"12abc", 12}, {"abc", 0},
        {"-3", -3},    {"+7", 7},
        {"", 0},       {"\"42\"", 42},
        {"- 5", 0},    {"0x1F", 0},
        {"  9 9", 9},  {"00000000000000000012", 1},  // only 19 characters are read
    };
    for (const auto& c : cases) {
        put(std::string("[mode]\nlevel=") + c.value + "\n");
        EXPECT_EQ(settings::read_setting(profile, settings::kDifficulty), c.expected) << c.value;
    }
    // A key that only begins with level, such as levels, is not level, so the missing key reads as
    // 0.
    put("[mode]\nlevels=4\n");
    EXPECT_EQ(settings::read_setting(profile, settings::kDifficulty), 0) << "missing";
}

// A missing key and an unrelated key in the right section both give 500. The last case shows that
// section and key names match regardless of case, and that spaces around the equals sign are
// ignored.
TEST_F(Settings, TopScoreDefaultsTo500) {
    EXPECT_EQ(scores::read_top_score(profile), 500);
    put("[score]\nsum0=1\n");
    EXPECT_EQ(scores::read_top_score(profile), 500);
    put("[SCORE]\nSco0 = 1234\n");
    EXPECT_EQ(scores::read_top_score(profile), 1234);
}

// One set: the value as the run keeps it, in the field it feeds and in the file alike.
TEST_F(Settings, SetChangesTheLiveValueAndTheFileTogether) {
    sound::SoundState sound;
    sound::MusicTestState music_test;
    settings::RunSettings run;
    const settings::SettingFields fields{sound, music_test, run};
    struct Case {
        settings::Setting setting;
        int value;
        const char* line;
    };
    // Most of these values are out of range, so the expected lines hold the clamped number: 5
    // becomes 1, 12 becomes 9 and -1 becomes 0, in the live field and in the file alike.
    const Case cases[] = {
        {settings::kEffectOn, 5, "seon=1"},      {settings::kMusicLevel, 12, "bgm=9"},
        {settings::kDifficulty, -1, "level=0"},  {settings::kTestVolume, 4, "vol=4"},
        {settings::kYourPictures, 1, "yours=1"},
    };
    for (const Case& c : cases) settings::set(profile, fields, c.setting, c.value);
    EXPECT_TRUE(sound.enabled[sound::kEffectChannel]);
    EXPECT_EQ(sound.level[sound::kMusicChannel], 9);
    EXPECT_EQ(run.difficulty, 0);
    EXPECT_EQ(music_test.volume, 4);
    EXPECT_TRUE(run.your_pictures);
    const std::string text = slurp();
    for (const Case& c : cases) EXPECT_NE(text.find(c.line), std::string::npos) << c.line;
    settings::ProfileStore again(dir / "vasul.ini");
    sound::SoundState sound2;
    sound::MusicTestState music_test2;
    settings::RunSettings run2;
    settings::load_settings(again, {sound2, music_test2, run2});
    EXPECT_EQ(sound2.level, sound.level);
    EXPECT_EQ(music_test2.volume, 4);
    EXPECT_TRUE(run2.your_pictures) << "what set wrote loads back the same";
}

// The file's CRLF endings are kept, and a key whose section is absent gets that section appended
// at the end with the same endings.
TEST_F(Settings, WriteSettingStoresDecimalText) {
    put("[mode]\r\nlevel=7\r\n");
    ASSERT_TRUE(settings::write_setting(profile, settings::kDifficulty, -5));
    ASSERT_TRUE(settings::write_setting(profile, settings::kMusicLevel, 9));
    EXPECT_EQ(slurp(), "[mode]\r\nlevel=-5\r\n[music]\r\nbgm=9\r\n");
    EXPECT_EQ(settings::read_setting(profile, settings::kDifficulty), -5);
}

// dir/file is a plain file, so no folder can be made under it and the write fails; the failure is
// printed to stderr and also returned as an error whose reason names the file.
TEST_F(Settings, AFileThatCannotBeSavedIsReported) {
    // A missing folder would be made by the write; one under a plain file cannot be.
    std::ofstream(dir / "file") << "x";
    settings::ProfileStore nowhere(dir / "file" / "folder" / "vasul.ini");
    testing::internal::CaptureStderr();
    const platform::Result<void> written = settings::write_setting(nowhere, settings::kShowFps, 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("vasul.ini"), std::string::npos);
    ASSERT_FALSE(written.ok()) << "a write that did not happen is not reported as done";
    EXPECT_NE(written.error().reason.find("vasul.ini"), std::string::npos);
}

// read_settings hands back stored numbers as they are, including out-of-range ones; clamping is
// left to in_range.
TEST_F(Settings, StartUpReadsEveryKeyUnclamped) {
    put("[cg]\nfps=3\n[music]\nbgmon=5\nseon=0\nbgm=-3\nse=12\n"
        "[mode]\nlevel=7\n[sound]\nloop=-1\nvol=11\n");
    const std::string before = slurp();
    const settings::SavedSettings s = settings::read_settings(profile);
    // In the table's order; the window's choice is missing, so a new player's full screen.
    EXPECT_EQ(s.values,
              (std::array<int, settings::kSettingCount>{3, 5, 0, -3, 12, 7, -1, 11, 1, 0}));
    // Reading writes nothing: the file keeps its 7 until the player changes it.
    EXPECT_EQ(slurp(), before);
}

TEST_F(Settings, StartUpWithoutAFileGivesTheFallbacks) {
    const settings::SavedSettings s = settings::read_settings(profile);
    EXPECT_EQ(s.values, (std::array<int, settings::kSettingCount>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_FALSE(fs::exists(dir / "vasul.ini"));
}

// For the run, a switch is on for any number but 0 and a number stays within its range.
TEST(SettingsRange, SwitchesAndNumbersComeIntoRange) {
    using namespace settings;
    struct Case {
        Setting setting;
        int saved, run;
    };
    // Every non-zero value turns a switch on. MusicLevel, EffectLevel and TestVolume stay within 0
    // to 9, and Difficulty within 0 to 2, so 7 gives 2 and 11 gives 9.
    for (const Case& c :
         {Case{kShowFps, 3, 1}, Case{kMusicOn, -1, 1}, Case{kEffectOn, 0, 0},
          Case{kMusicLevel, -3, 0}, Case{kEffectLevel, 12, 9}, Case{kEffectLevel, 9, 9},
          Case{kDifficulty, 7, 2}, Case{kDifficulty, -1, 0}, Case{kDifficulty, 1, 1},
          Case{kTestVolume, 11, 9}, Case{kFullscreen, 0, 0}})
        EXPECT_EQ(in_range(c.setting, c.saved), c.run) << spec(c.setting).key << "=" << c.saved;
}

}  // namespace
