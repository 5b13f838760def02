#pragma once
#include <array>
#include <string_view>
#include <variant>

#include "base/result.h"
#include "rules/difficulty.h"
#include "sound/sound.h"

namespace settings {

class ProfileStore;

// Every value vasul.ini keeps for the player, by its place in the table below.
enum Setting : int {
    kShowFps,
    kMusicOn,
    kEffectOn,
    kMusicLevel,
    kEffectLevel,
    kDifficulty,
    kTestLoop,
    kTestVolume,
    kFullscreen,
    kYourPictures,
    kSettingCount,
};

// The settings a run plays with that no other module keeps, as read from vasul.ini.
struct RunSettings {
    int difficulty = 0;
    bool show_fps = false;
    bool your_pictures = false;  // the stages take the player's pictures when there are any
    bool fullscreen = true;      // as the player last switched it; the window acts on it
};

// Where the settings' live values are: the sound's channels, the music test, and the rest.
struct SettingFields {
    sound::SoundState& sound;
    sound::MusicTestState& music_test;
    RunSettings& run;
};
// One setting's live value, a switch or a number.
using Field = std::variant<bool*, int*>;

// A setting's line in vasul.ini, what a missing line reads as, the range the game keeps the
// value in for a run, and the live value it feeds. A switch is on for any number but 0.
struct SettingSpec {
    const char* section;
    const char* key;
    int fallback;
    bool is_switch;
    int low;
    int high;
    Field (*field)(const SettingFields&);
};

inline constexpr int kLastVolumeStep = static_cast<int>(sound::kVolumeSteps.size()) - 1;
inline constexpr int kLastDifficulty = static_cast<int>(rules::kDifficultyNames.size()) - 1;

inline constexpr std::array<SettingSpec, kSettingCount> kSettingTable = {{
    {"cg", "fps", 0, true, 0, 1, [](const SettingFields& f) -> Field { return &f.run.show_fps; }},
    {"music", "bgmon", 0, true, 0, 1,
     [](const SettingFields& f) -> Field { return &f.sound.enabled[sound::kMusicChannel]; }},
    {"music", "seon", 0, true, 0, 1,
     [](const SettingFields& f) -> Field { return &f.sound.enabled[sound::kEffectChannel]; }},
    {"music", "bgm", 0, false, 0, kLastVolumeStep,
     [](const SettingFields& f) -> Field { return &f.sound.level[sound::kMusicChannel]; }},
    {"music", "se", 0, false, 0, kLastVolumeStep,
     [](const SettingFields& f) -> Field { return &f.sound.level[sound::kEffectChannel]; }},
    {"mode", "level", 0, false, 0, kLastDifficulty,
     [](const SettingFields& f) -> Field { return &f.run.difficulty; }},
    {"sound", "loop", 0, true, 0, 1,
     [](const SettingFields& f) -> Field { return &f.music_test.loop; }},
    {"sound", "vol", 0, false, 0, kLastVolumeStep,
     [](const SettingFields& f) -> Field { return &f.music_test.volume; }},
    // The window's own choice, switched with Alt+Enter or F11: a section of its own, so that
    // the game's settings above keep their meaning. A new player starts full screen.
    {"display", "fullscreen", 1, true, 0, 1,
     [](const SettingFields& f) -> Field { return &f.run.fullscreen; }},
    // The stages take the player's own pictures instead of the game's.
    {"pictures", "yours", 0, true, 0, 1,
     [](const SettingFields& f) -> Field { return &f.run.your_pictures; }},
}};

// How the options name the pictures' setting, and its value for the player's own pictures; a
// first drop's notice names them alike.
inline constexpr const char* kPicturesLabel = "PICTURES:";
inline constexpr const char* kYoursValue = "YOURS";

inline constexpr const SettingSpec& spec(Setting s) {
    return kSettingTable[static_cast<size_t>(s)];
}

// What vasul.ini holds, read once at start-up as the game always has: each number like atoi,
// the fallback for a missing key. Nothing is clamped here; the file keeps what it holds.
struct SavedSettings {
    std::array<int, kSettingCount> values{};
    int operator[](Setting s) const { return values[static_cast<size_t>(s)]; }
};
SavedSettings read_settings(const ProfileStore& profile);

// The value as the game uses it for a run: a switch 0 or 1, a number within its range.
int in_range(Setting s, int value);

// One key's value read like atoi (at most 19 characters), its fallback when missing.
int read_setting(const ProfileStore& profile, Setting s);
// Writes the value as decimal text. A file that cannot be saved is an error, which the store
// has warned of.
platform::Result<void> write_setting(ProfileStore& profile, Setting s, int value);
// Whether the game opens full screen, as the player last chose.
inline bool read_fullscreen(const ProfileStore& profile) {
    return read_setting(profile, kFullscreen) != 0;
}

// Every setting read into its live value, brought into range for this run; the file keeps
// what it holds until the player changes a value.
void load_settings(const ProfileStore& profile, const SettingFields& fields);
// The one way the player changes a setting: the live value and vasul.ini together, both
// brought into range.
void set(ProfileStore& profile, const SettingFields& fields, Setting s, int value);

}  // namespace settings
