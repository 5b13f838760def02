/*
 * Builds a Game. The folder form reads the pack from that folder and keeps vasul.ini beside it.
 * The two shorter constructors lead to the one taking an open ProfileStore.
 */
#include "app/game.h"

#include "pictures/picture_folder.h"

Game::Game(platform::Platform& p, const std::filesystem::path& dir)
    : Game(p, std::make_shared<platform::FolderPackSource>(dir), dir / "vasul.ini") {}

Game::Game(platform::Platform& p, std::shared_ptr<const platform::PackSource> source,
           const std::filesystem::path& settings_file)
    : Game(p, std::move(source), settings::ProfileStore(settings_file)) {}

Game::Game(platform::Platform& p, std::shared_ptr<const platform::PackSource> source,
           settings::ProfileStore store)
    : platform(p),
      data(std::move(source)),
      profile(std::move(store)),
      context{platform, *data,       sheets,   profile, settings,      sound,  music_test, state,
              random,   high_scores, handover, pointer, picture_drops, scenes, *this} {
    // context is declared after every member it refers to, so all of them exist here. Each scene
    // that has a maker is then given this finished context.
    scenes.make_all(context);
}

namespace app {

std::filesystem::path Context::picture_folder() const {
    return pictures::picture_folder(profile.path());
}

void SceneStates::make_all(Context& context) {
    for (size_t s = 0; s < kSceneTable.size(); ++s) {
        // A scene whose table entry has no make_state keeps its slot untouched.
        if (kSceneTable[s].make_state) slots_[s] = kSceneTable[s].make_state(context);
    }
}

}  // namespace app
