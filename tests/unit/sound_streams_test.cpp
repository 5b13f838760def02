#include "platform/sound_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::SoundKind;
using platform::StreamTable;

// The numbers a table still holds, among the first `upto`.
std::vector<int> held(StreamTable<std::string>& table, int upto) {
    std::vector<int> ids;
    for (int id = 1; id <= upto; ++id) {
        if (table.find(id)) ids.push_back(id);
    }
    return ids;
}

// What the three sound devices share: a stream stays while it is the newest of its kind or
// what a channel last played, and is let go of exactly once as soon as it is neither.
TEST(StreamTable, KeepsTheNewestOfEachKindAndWhatEachChannelPlays) {
    std::vector<int> released;
    StreamTable<std::string> table([&](int id, std::string&) { released.push_back(id); });
    const int music = table.add(SoundKind::Music, "music a");
    const int effect = table.add(SoundKind::Effect, "effect a");
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effect, 2);
    table.played(0, music);
    table.played(1, effect);
    const int music_b = table.add(SoundKind::Music, "music b");  // a still plays
    const int music_c = table.add(SoundKind::Music, "music c");  // b was never played
    EXPECT_EQ(released, std::vector<int>{music_b});
    EXPECT_EQ(held(table, 4), (std::vector<int>{music, effect, music_c}));
    ASSERT_NE(table.find(music_c), nullptr);
    EXPECT_EQ(*table.find(music_c), "music c");

    table.played(0, music_c);  // a is neither playing nor the newest now
    const int effect_b = table.add(SoundKind::Effect, "effect b");  // the first effect still plays
    EXPECT_EQ(released, (std::vector<int>{music_b, music}));
    EXPECT_EQ(held(table, 5), (std::vector<int>{effect, music_c, effect_b}));
    EXPECT_EQ(table.size(), 3u);

    table.release_all();
    EXPECT_EQ(released, (std::vector<int>{music_b, music, effect, music_c, effect_b}));
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(effect_b), nullptr);
}

// A device whose streams closed with it forgets them without releasing any.
TEST(StreamTable, ClearReleasesNothing) {
    int released = 0;
    StreamTable<SoundKind> table([&](int, SoundKind&) { ++released; });
    table.add(SoundKind::Music, SoundKind::Music);
    table.add(SoundKind::Effect, SoundKind::Effect);
    table.clear();
    EXPECT_EQ(released, 0);
    EXPECT_EQ(table.size(), 0u);
}

}  // namespace
