#pragma once
#include <filesystem>
#include <memory>

#include "app/context.h"
#include "app/notice.h"
#include "app/scene.h"
#include "app/sheets.h"
#include "platform/pack_source.h"
#include "platform/platform.h"
#include "rules/random.h"
#include "rules/score_table.h"
#include "rules/state.h"
#include "settings/profile.h"
#include "sound/sound.h"

// Everything the game keeps for the whole run: the shell's own, and what the scenes share.
// Scenes see it through `context`; their own state lives in their own files.
struct Game {
    // The game as run from a folder: its pack read from there, vasul.ini kept beside it.
    Game(platform::Platform& platform, const std::filesystem::path& dir);
    // The game with its pack from `data` and its settings in `settings_file`.
    Game(platform::Platform& platform, std::shared_ptr<const platform::PackSource> data,
         const std::filesystem::path& settings_file);
    // The same, with the store of vasul.ini already open.
    Game(platform::Platform& platform, std::shared_ptr<const platform::PackSource> data,
         settings::ProfileStore profile);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    platform::Platform& platform;
    // The pictures, sounds and script: files on disk, or bytes in memory in tests.
    std::shared_ptr<const platform::PackSource> data;

    // The shell.
    int current_scene = Title;
    int quit_requested = 0;
    bool surfaces_lost = false;
    app::Pointer pointer;
    app::Notice notice;
    int picture_drops = 0;

    // The run.
    rules::Random random;
    rules::GameState state;
    rules::ScoreTable high_scores;
    Handover handover;

    // Settings.
    settings::ProfileStore profile;
    settings::RunSettings settings;

    // Sound.
    sound::SoundState sound;
    sound::MusicTestState music_test;

    app::Sheets sheets;
    app::SceneStates scenes;
    app::Context context;

    sound::Speaker speaker() { return context.speaker(); }
    gfx::Surface& back_buffer() { return platform.back_buffer(); }
    std::filesystem::path picture_folder() const { return context.picture_folder(); }
    // A scene's own state.
    template <class S>
    S& own() {
        return scenes.get<S>();
    }
};
