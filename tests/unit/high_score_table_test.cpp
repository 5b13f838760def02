/*
 * Tests the high-score table kept in the [score] section of vasul.ini: loading checks sum0 and
 * sum1 against the ten name and score entries, a reset writes the default table, and a save
 * rewrites every rank with fresh check values. The helpers build the file text from a ScoreTable,
 * write it into the test game's folder and poll the profile. Later tests hand the profile other
 * disk calls, to count renames or make writes fail. The last test kills a saving process at random
 * moments and checks that what it leaves on disk is whole.
 */
#include "scores/high_score_table.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "frontend_helpers.h"
#include "platform/headless/headless_platform.h"
#include "settings/settings.h"
#include "support/fixture_pack.h"
#include "support/score_tables.h"
#include "support/test_game.h"

namespace {

using rules::ScoreTable;
using rules_test::falling_score_table;
using rules_test::name_at;

// The table as a settings file, with check values that match unless told otherwise.
std::string table_ini(const ScoreTable& t, bool valid = true) {
    // Adding !valid to the first check value puts sum0 one off when valid is false, so the table
    // fails only on its check value.
    const rules::CheckValues checks = rules::check_values(t);
    std::string text = "[score]\nsum0=" + std::to_string(checks.first + !valid) +
                       "\nsum1=" + std::to_string(checks.second) + "\n";
    // Ranks 0 to 9 go out as nam/sco pairs in rank order, the same order the reset test expects of
    // the game's own writes.
    for (int i = 0; i < 10; ++i) {
        text += "nam" + std::to_string(i) + "=" + name_at(t, i) + "\nsco" + std::to_string(i) +
                "=" + std::to_string(t.scores[static_cast<size_t>(i)]) + "\n";
    }
    return text;
}

void write_ini(TestGame& t, const std::string& text) {
    // Binary and trunc write the text byte for byte over whatever file was there; the poll after
    // it comes before any test reads the table.
    std::ofstream(t.dir / "vasul.ini", std::ios::binary | std::ios::trunc) << text;
    t.game->profile.poll();
}

std::string key(const char* stem, int i) {
    // Builds keys such as "score/nam3", the section/key form that frontend::read_ini returns.
    return std::string("score/") + stem + std::to_string(i);
}

}  // namespace

TEST(HighScoreTable, LoadChecksTheStoredValues) {
    struct Case {
        const char* what;
        std::string ini;
        bool valid;
    };
    ScoreTable edited = falling_score_table();
    const std::string valid = table_ini(edited);
    std::string score_edited = valid;
    // Changes exactly the eight characters "sco3=700" into "sco3=701", so the table differs from
    // its check values by one point at rank 3.
    score_edited.replace(score_edited.find("sco3=700"), 8, "sco3=701");
    std::string name_edited = valid;
    name_edited.replace(name_edited.find("nam5=RA5"), 8, "nam5=RB5");
    const Case cases[] = {
        {"no file", "", false},
        {"the default table", table_ini(rules::default_score_table()), true},
        {"a valid table", valid, true},
        {"a score edited by hand", score_edited, false},
        {"a name edited by hand", name_edited, false},
        {"a check value edited by hand", table_ini(edited, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(false);
        // An empty text writes no file at all, which is the "no file" case.
        if (!c.ini.empty()) write_ini(t, c.ini);
        EXPECT_EQ(scores::load_high_scores(t.game->profile, t.game->high_scores), c.valid);
    }
}

TEST(HighScoreTable, ResetWritesTheDefaultTableInOrder) {
    TestGame t(false);
    // A fresh game folder has no file yet, so the load fails before the reset.
    EXPECT_FALSE(scores::load_high_scores(t.game->profile, t.game->high_scores));
    ASSERT_TRUE(scores::reset_high_scores(t.game->profile));
    EXPECT_TRUE(scores::load_high_scores(t.game->profile, t.game->high_scores));
    std::ifstream in(t.dir / "vasul.ini");
    std::string line, keys;
    while (std::getline(in, line)) keys += line.substr(0, line.find('=')) + " ";
    EXPECT_EQ(keys,
              "[score] sum0 sum1 nam0 sco0 nam1 sco1 nam2 sco2 nam3 sco3 nam4 sco4 nam5 sco5 "
              "nam6 sco6 nam7 sco7 nam8 sco8 nam9 sco9 ");
}

TEST(HighScoreTable, SaveRewritesTheWholeTableWithFreshCheckValues) {
    struct Case {
        const char* what;
        std::string ini;
        int score;
        std::map<std::string, std::string> expect;
    };
    const std::string falling = table_ini(falling_score_table());
    // In the falling table rank i holds 1000 - 100 * i; a score of 700 ties rank 3, goes in ahead
    // of RA3, pushes RA3 to rank 4 and every rank below it down one, so rank 9 becomes the old
    // rank 8's 200.
    const Case cases[] = {
        {"equal to rank 3",
         falling,
         700,
         {{"nam3", "NEW"}, {"sco3", "700"}, {"nam4", "RA3"}, {"sco9", "200"}}},
        {"below rank 9: every key still written", falling, 5, {{"nam9", "RA9"}, {"sco9", "100"}}},
        // The first game ever, or a table edited by hand: the default table takes the entry.
        {"no table yet", "", 600, {{"nam0", "NEW"}, {"sco0", "600"}, {"nam1", "AAA"}}},
        {"a table that fails its check",
         table_ini(falling_score_table(), false),
         5,
         {{"nam0", "AAA"}, {"sco0", "500"}, {"nam9", "AAA"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(false);
        // The extra [other] section shows that a save rewrites only the score keys and keeps the
        // rest of the file.
        write_ini(t, c.ini + "[other]\nkept=1\n");
        ASSERT_TRUE(scores::save_high_score(t.game->profile, t.game->high_scores, "NEW", c.score));
        auto ini = frontend::read_ini(t.dir);
        for (int i = 0; i < 10; ++i) {
            // Every rank is written, even when the new score lands below rank 9 and nothing moves.
            EXPECT_TRUE(ini.count(key("nam", i)) && ini.count(key("sco", i))) << i;
        }
        for (const auto& [k, v] : c.expect) EXPECT_EQ(ini["score/" + k], v) << k;
        EXPECT_EQ(ini["other/kept"], "1");
        // A successful load after the save shows the check values were rewritten to match the new
        // entries.
        EXPECT_TRUE(scores::load_high_scores(t.game->profile, t.game->high_scores));
    }
}

TEST(HighScoreTable, SavedNameEndsAtItsZeroByte) {
    TestGame t(false);
    ASSERT_TRUE(scores::reset_high_scores(t.game->profile));
    ASSERT_TRUE(
        scores::save_high_score(t.game->profile, t.game->high_scores, std::string("A\0B", 3), 900));
    EXPECT_EQ(frontend::read_ini(t.dir)["score/nam0"], "A");
    EXPECT_TRUE(scores::load_high_scores(t.game->profile, t.game->high_scores));
}

TEST(HighScoreTable, ReadEntryDefaultsAndLimits) {
    TestGame t(false);
    // nam0 is longer than a name holds, sco1 has trailing letters, and rank 2 is missing, so each
    // row of the cases below tests one limit or default.
    write_ini(t, "[score]\nnam0=ABCDEF\nsco0=65000\nnam1=Z\nsco1=12xy\n");
    struct Case {
        int rank;
        const char* name;  // what the buffer holds afterwards
        int score;
    };
    // Ranks 10 and -1 are out of range: they return 500 and leave the buffer as it was.
    const Case cases[] = {
        {0, "ABC", 65000},      {1, "Z", 12},           {2, "AAA", 500},
        {10, "untouched", 500}, {-1, "untouched", 500},
    };
    for (const Case& c : cases) {
        std::string name = "untouched";
        EXPECT_EQ(scores::read_high_score_entry(t.game->profile, c.rank, name), c.score) << c.rank;
        EXPECT_EQ(name, c.name) << c.rank;
    }
}

// A name edited by hand into quotes, blanks and all, passes its check; a save must write it
// so that it reads back the same, or the next look at the table throws every rank away.
TEST(HighScoreTable, AQuotedHandEditedNameSurvivesASave) {
    struct Case {
        const char* in_file;
        const char* name;
    };
    const Case cases[] = {
        {"\" AB\"", " AB"}, {"\"AB \"", "AB "}, {"\"'A'\"", "'A'"}, {"'\"A\"'", "\"A\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_file);
        ScoreTable table = falling_score_table();
        // The check values are computed from the unquoted name, and only then is the name in the
        // file text swapped for its quoted spelling.
        std::memcpy(table.names[0].data(), c.name, std::strlen(c.name));
        std::string ini = table_ini(table);
        ini.replace(ini.find("nam0=") + 5, std::strlen(c.name), c.in_file);
        TestGame t(false);
        write_ini(t, ini);
        ASSERT_TRUE(scores::load_high_scores(t.game->profile, t.game->high_scores));
        // 650 lies between rank 3's 700 and rank 4's 600, so NEW lands at rank 4 and the quoted
        // name stays at rank 0.
        ASSERT_TRUE(scores::save_high_score(t.game->profile, t.game->high_scores, "NEW", 650));
        // The poll picks up the file the save wrote before it is loaded again.
        t.game->profile.poll();
        ASSERT_TRUE(scores::load_high_scores(t.game->profile, t.game->high_scores));
        EXPECT_EQ(name_at(t.game->high_scores, 0), c.name);
        EXPECT_EQ(name_at(t.game->high_scores, 4), "NEW");
    }
}

// A name the file cannot hold (a carriage return edited in) stops the save before any key
// is written, rather than leaving new check values over old names.
TEST(HighScoreTable, ATableThatCannotBeStoredIsNotWrittenInPart) {
    ScoreTable table = falling_score_table();
    // The carriage return is inside the name, so the loaded table passes its check but cannot be
    // written back one key per line.
    std::memcpy(table.names[3].data(), "A\rB", 3);
    std::string ini = table_ini(table);
    TestGame t(false);
    write_ini(t, ini);
    ASSERT_TRUE(scores::load_high_scores(t.game->profile, t.game->high_scores));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scores::save_high_score(t.game->profile, t.game->high_scores, "NEW", 950));
    const std::string err = testing::internal::GetCapturedStderr();
    // Exactly one line on stderr: one warning for the refused save.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The file must be byte for byte what was written before the save.
    EXPECT_EQ(fixture::file_text(t.dir / "vasul.ini"), ini);
}

namespace {

// The disk that counts the replacements of the file.
int ini_replacements = 0;
// The rename lambda cannot capture, so the count lives in a namespace-level variable.
platform::DiskCalls counting_disk() {
    platform::DiskCalls disk = platform::real_disk();
    disk.rename = [](const char* from, const char* to) {
        ++ini_replacements;
        return ::rename(from, to);
    };
    return disk;
}

}  // namespace

TEST(HighScoreTable, SaveAndResetReplaceTheFileOnce) {
    TestGame t(false);
    std::string big = "[pad]\n";
    // About 2000 padding keys make the file large, so writing it in several pieces would show up
    // as more than one rename.
    for (int i = 0; i < 2000; ++i)
        big += "k" + std::to_string(i) + "=" + std::string(40, 'x') + "\n";
    write_ini(t, big);
    static const platform::DiskCalls disk = counting_disk();
    t.game->profile.use_disk(disk);
    ini_replacements = 0;
    ASSERT_TRUE(scores::reset_high_scores(t.game->profile));
    EXPECT_EQ(ini_replacements, 1);
    ASSERT_TRUE(scores::save_high_score(t.game->profile, t.game->high_scores, "NEW", 900));
    EXPECT_EQ(ini_replacements, 2);
    EXPECT_TRUE(scores::load_high_scores(t.game->profile, t.game->high_scores));
}

// A full disk while the table is saved: the old table stays whole, one warning for the
// whole table and none for the settings written after it, and the game plays on.
TEST(HighScoreTable, AFullDiskKeepsTheOldTableWarnsOnceAndPlaysOn) {
    TestGame t(false);
    t.start();
    ASSERT_TRUE(scores::reset_high_scores(t.game->profile));
    const std::string before = fixture::file_text(t.dir / "vasul.ini");
    platform::DiskCalls full = platform::real_disk();
    // Every write fails with ENOSPC, as on a full disk.
    full.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    t.game->profile.use_disk(full);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scores::save_high_score(t.game->profile, t.game->high_scores, "NEW", 900));
    // The settings write after the failed save also fails, yet the count below allows only the one
    // warning from the save.
    EXPECT_FALSE(settings::write_setting(t.game->profile, settings::kDifficulty, 2));
    t.passes(10);
    const std::string err = testing::internal::GetCapturedStderr();
    // One warning line in all, and it names the file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("vasul.ini"), std::string::npos) << err;
    EXPECT_EQ(fixture::file_text(t.dir / "vasul.ini"), before);
    EXPECT_FALSE(t.ended());
    EXPECT_TRUE(scores::load_high_scores(t.game->profile, t.game->high_scores));

    // With the real disk back the same save succeeds, so the failure left nothing that blocks
    // later saves.
    t.game->profile.use_disk(platform::real_disk());
    ASSERT_TRUE(scores::save_high_score(t.game->profile, t.game->high_scores, "NEW", 900));
    EXPECT_EQ(frontend::read_ini(t.dir)["score/nam0"], "NEW");
}

// The game saving scores and settings in a loop is killed at random moments: vasul.ini is
// always one whole version the loop writes, and what a killed writer leaves behind is one
// hidden temporary file, which the next writer removes.
TEST(HighScoreTable, KillDuringSavesLeavesOneWholeVersion) {
    const std::filesystem::path dir = fixture::make_temp_dir("kill");
    const std::filesystem::path ini = dir / "vasul.ini";
    // Each step of the loop, so that every version it writes can be taken down.
    auto save_step = [](Game& game, int n) {
        // The steps go reset, save 900, write difficulty; the difficulty written at step n is n /
        // 3 % 2, so steps 2, 5 and 8 write 0, 1 and 0.
        switch (n % 3) {
            case 0:
                (void)scores::reset_high_scores(game.profile);
                break;
            case 1:
                (void)scores::save_high_score(game.profile, game.high_scores, "NEW", 900);
                break;
            default:
                (void)settings::write_setting(game.profile, settings::kDifficulty, n / 3 % 2);
                break;
        }
    };
    std::set<std::string> versions;
    {
        platform::HeadlessPlatform platform;
        Game game(platform, dir);
        // Nine steps cover both difficulties after a reset and after a save; each text the file
        // holds after a step goes into versions.
        for (int n = 0; n < 9; ++n) {
            save_step(game, n);
            versions.insert(fixture::file_text(ini));
        }
    }
    auto strays = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path() != ini) names.push_back(e.path().filename());
        }
        return names;
    };

    // The fixed seed makes the kill delays the same on every run.
    std::mt19937 random(7);
    constexpr int kRounds = 250;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves in an endless loop until it is killed; it never returns to the test
        // code.
        if (child == 0) {
            ::alarm(30);  // never outlive a test run that went wrong
            platform::HeadlessPlatform platform;
            Game game(platform, dir);
            // Every other round writes the other difficulty.
            for (int n = 3 * (round % 2);; ++n) save_step(game, n);
        }
        // From before the first write to a few cycles in.
        const auto delay = random() % 12000;
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // After each kill the file must equal one of the recorded versions, never a mix of two or
        // a cut-off text.
        ASSERT_EQ(versions.count(fixture::file_text(ini)), 1u) << "round " << round << ":\n"
                                                               << fixture::file_text(ini);
        const auto left = strays();
        // At most one stray file may remain, and only with the hidden temporary name.
        ASSERT_LE(left.size(), 1u) << "round " << round;
        if (!left.empty()) {
            EXPECT_TRUE(left[0].starts_with(".vasul.ini.")) << left[0];
        }
    }
    platform::HeadlessPlatform platform;
    Game game(platform, dir);
    EXPECT_TRUE(scores::load_high_scores(game.profile, game.high_scores));
    // One save step by a fresh game must remove any temporary file left by the last killed writer.
    save_step(game, 1);
    EXPECT_TRUE(strays().empty());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
