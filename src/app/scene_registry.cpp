// The scene registry: the one file of app/ that knows the scenes. A new scene is its own file
// and one row here.
#include "app/scene.h"
#include "scenes/gallery_scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/high_score_scene.h"
#include "scenes/music_test_scene.h"
#include "scenes/name_entry_scene.h"
#include "scenes/options_scene.h"
#include "scenes/pause_scene.h"
#include "scenes/picture_view_scene.h"
#include "scenes/play_scene.h"
#include "scenes/tally_scene.h"
#include "scenes/title_scene.h"
#include "scenes/viewer_scene.h"

namespace {

// The screens whose only control is the back button.
constexpr std::array<gfx::Rect, 1> kBackButtonOnly = {app::kBackButton};

}  // namespace

// Indexed by Scene id. A scene whose entry only loads its pictures restores by entering again;
// name entry restores with the tally's routine, so the letters entered so far survive.
const std::array<SceneRoutines, kSceneCount> kSceneTable = {{
    {.name = "title",
     .enter = scenes::title_enter,
     .update = scenes::title_update,
     .restore = scenes::title_restore,
     .controls = scenes::kMenuItems,
     .click = scenes::title_click},
    {.name = "play",
     .enter = puzzle::play_enter,
     .update = puzzle::play_update,
     .restore = puzzle::play_restore,
     .handler = puzzle::play_handle,
     .resume = puzzle::play_restore,
     .pointer_cell = puzzle::play_pointer_cell,
     .make_state = puzzle::make_play_view},
    {.name = "tally",
     .enter = puzzle::tally_enter,
     .update = puzzle::tally_update,
     .restore = puzzle::tally_restore,
     .controls = puzzle::kTallyOffers,
     .click = puzzle::tally_click},
    {.name = "gallery",
     .enter = scenes::gallery_enter,
     .update = scenes::gallery_update,
     .restore = scenes::gallery_restore,
     .back = {.button = true, .right_click = false, .to = Title},
     .controls = scenes::kGalleryControls,
     .click = scenes::gallery_click,
     .handler = scenes::gallery_handle,
     .make_state = app::make_state<scenes::GalleryState>},
    {.name = "picture",
     .enter = scenes::picture_view_enter,
     .update = scenes::picture_view_update,
     .restore = scenes::picture_view_restore,
     .back = {.button = false, .right_click = true, .to = Gallery}},
    {.name = "game over",
     .enter = scenes::game_over_enter,
     .update = scenes::game_over_update,
     .restore = scenes::game_over_enter,
     .back = {.button = true, .right_click = true, .to = Title},
     .controls = kBackButtonOnly},
    {.name = "viewer",
     .enter = viewer::enter_viewer,
     .update = viewer::viewer_update,
     .restore = viewer::enter_viewer,
     .back = {.button = true, .right_click = true, .to = Title},
     .controls = kBackButtonOnly,
     .click = viewer::viewer_click,
     .pointer_cell = viewer::viewer_pointer_cell,
     .make_state = app::make_state<viewer::ViewerScene>},
    {.name = "options",
     .enter = scenes::options_enter,
     .update = scenes::options_update,
     .restore = scenes::options_restore,
     .back = {.button = true, .right_click = true, .to = Title},
     .controls = scenes::kOptionControls,
     .click = scenes::options_click,
     .make_state = app::make_state<scenes::OptionsState>},
    // The pause's right click resumes play, which is its own.
    {.name = "pause",
     .enter = scenes::pause_enter,
     .update = scenes::pause_update,
     .restore = scenes::pause_enter,
     .back = {.button = true, .right_click = false, .to = Title},
     .controls = kBackButtonOnly,
     .handler = scenes::pause_handle},
    {.name = "scores",
     .enter = scores::high_scores_enter,
     .update = scores::high_scores_update,
     .restore = scores::high_scores_enter,
     .back = {.button = true, .right_click = true, .to = Title},
     .controls = kBackButtonOnly},
    {.name = "name",
     .enter = scores::name_entry_enter,
     .update = scores::name_entry_update,
     .restore = puzzle::tally_restore,
     .controls = scores::kNameControls,
     .click = scores::name_entry_click,
     .make_state = app::make_state<scores::NameEntryState>},
    {.name = "music test",
     .enter = scenes::music_test_enter,
     .update = scenes::music_test_update,
     .restore = scenes::music_test_restore,
     .back = {.button = true, .right_click = true, .to = Title, .leave = scenes::music_test_leave},
     .controls = scenes::kMusicControls,
     .click = scenes::music_test_click},
}};
