#include "app/game.h"

#include "pictures/picture_folder.h"
#include "settings/settings.h"

Game::Game(platform::Platform& p, const std::filesystem::path& dir)
    : Game(p, std::make_shared<platform::FileDataSource>(dir), dir / "vasul.ini") {}

Game::Game(platform::Platform& p, std::shared_ptr<const platform::DataSource> source,
           const std::filesystem::path& settings_file)
    : platform(p),
      data(std::move(source)),
      profile(settings_file),
      context{platform,    *data, sheets, profile,       settings, sound, music_test,
              state,       random, high_scores, handover, pointer, picture_drops, scenes,
              *this} {
    scenes.make_all(context);
}

namespace app {

std::filesystem::path Context::picture_folder() const {
    return pictures::picture_folder(profile.path());
}

void SceneStates::make_all(Context& context) {
    for (size_t s = 0; s < kSceneTable.size(); ++s) {
        if (kSceneTable[s].make_state) slots_[s] = kSceneTable[s].make_state(context);
    }
}

}  // namespace app

namespace app {

// The left arrow of the options chooses the game's pictures, the right one the player's own;
// a first drop of pictures chooses them too.
void choose_pictures(Context& context, bool yours) {
    context.settings.your_pictures = yours;
    settings::write_setting(context.profile, settings::kYourPictures, yours ? 1 : 0);
}

}  // namespace app
