#pragma once
#include <filesystem>

#include "app/scene.h"
#include "app/sheets.h"
#include "platform/pack_source.h"
#include "platform/platform.h"
#include "rules/random.h"
#include "rules/score_table.h"
#include "rules/state.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "sound/sound.h"

struct Game;

namespace app {

// Where the pointer is and which control of the screen it lights; the shell keeps it.
struct Pointer {
    int x = 320;
    int y = 240;
    int lit = kNoControl;
    bool hidden = false;  // the player's last pointer was a finger: no arrow is drawn
};

// What a scene's routines see of the game: the platform, the pictures, the sound, the player's
// file and settings, the run's record and what scenes hand each other. Scenes change scenes
// through the shell's functions (app/shell.h), which take this view.
struct Context {
    platform::Platform& platform;
    const platform::PackSource& data;
    Sheets& sheets;
    settings::ProfileStore& profile;
    settings::RunSettings& settings;
    sound::SoundState& sound;
    sound::MusicTestState& music_test;
    rules::GameState& state;
    rules::Random& random;
    rules::ScoreTable& high_scores;
    Handover& handover;
    const Pointer& pointer;
    const int& picture_drops;  // drops taken this run, so screens that count pictures recount
    SceneStates& scenes;
    Game& shell;  // for the shell's own functions; scenes do not reach into it

    // Where each setting's live value is.
    settings::SettingFields setting_fields() const { return {sound, music_test, settings}; }
    // The player changes a setting: the live value and vasul.ini together.
    void set(settings::Setting s, int value) const {
        settings::set(profile, setting_fields(), s, value);
    }
    // The sound layer's view: the device, the pack and the channels.
    sound::Speaker speaker() const { return {platform.audio(), data, sound}; }
    gfx::Surface& back_buffer() const { return platform.back_buffer(); }
    // The player's pictures, beside vasul.ini.
    std::filesystem::path picture_folder() const;
    // Whether control c is the one the pointer lights.
    bool lit(int c) const { return pointer.lit == c; }
    template <class S>
    S& own() const {
        return scenes.get<S>();
    }
};

}  // namespace app
