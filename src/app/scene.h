#pragma once
#include <array>
#include <memory>
#include <span>

#include "base/surface.h"
#include "platform/messages.h"

namespace app {
struct Context;
}

// The twelve scenes; the id selects the routines that get every message and frame.
enum Scene : int {
    Title = 0,
    Play = 1,
    Tally = 2,
    Gallery = 3,
    PictureView = 4,
    GameOver = 5,
    ScriptViewer = 6,
    Options = 7,
    Pause = 8,
    HighScores = 9,
    NameEntry = 10,
    MusicTest = 11,
    kSceneCount  // a new scene's id goes above, and its row at the same place in the registry
};

// No control under the pointer.
inline constexpr int kNoControl = -1;
// On a screen with a back button, the button is its control 0.
inline constexpr int kBackControl = 0;

// Where a scene's way back leads, and what may take it. The shell draws the back button at
// (10, 10), lights it, takes the click on it or the right click, runs the scene's own leaving
// steps and hands over; the scene never sees that message.
struct WayBack {
    bool button = false;       // the back button is drawn and clicked
    bool right_click = false;  // a right click anywhere goes back
    Scene to = Title;
    void (*leave)(app::Context&) = nullptr;  // what the scene does before it hands over
};

// What a scene keeps for itself between frames, made once for the game by the scene's row.
struct SceneState {
    virtual ~SceneState() = default;
};

// A scene is plain routines in its row. The entry runs as the scene becomes current and loads
// what it draws; the update draws the scene's part of a frame (the shell adds the back button
// and the pointer); the restore reloads the scene's own pictures after the display was lost
// (the shell then reloads the common sheets). The shell lights the control under the pointer
// and hands each left click to `click`, with that control or kNoControl; every other message
// it does not take goes to the handler. Resume, for the one scene that can be paused, takes the
// game back in without starting it over.
struct SceneRoutines {
    const char* name;  // in reports and tools: "title", "game over"
    void (*enter)(app::Context&);
    void (*update)(app::Context&);
    void (*restore)(app::Context&);
    WayBack back{};
    // The screen's controls in the order the pointer is tested against them, the back button
    // first where there is one.
    std::span<const gfx::Rect> controls{};
    void (*click)(app::Context&, int control) = nullptr;
    void (*handler)(app::Context&, const platform::Message&) = nullptr;
    void (*resume)(app::Context&) = nullptr;
    // The pointer's cell in the cursor sheet; without one the arrow, cell 0.
    int (*pointer_cell)(app::Context&) = nullptr;
    // The scene's own state; without one the scene keeps nothing.
    std::unique_ptr<SceneState> (*make_state)(app::Context&) = nullptr;
};

// What one scene hands to the next, through the shell rather than each other's state.
struct Handover {
    int gallery_score = 0;   // the score that opens the gallery's pictures
    int gallery_choice = 0;  // the thumbnail chosen, 1 to 8; the picture view shows it
};

// The rows, indexed by Scene id (scene_registry.cpp, the one file of app/ that knows them).
extern const std::array<SceneRoutines, kSceneCount> kSceneTable;

namespace app {

// The states of the scenes that keep one. A state type names its scene as kScene.
class SceneStates {
  public:
    void make_all(Context& context);
    template <class S>
    S& get() {
        return static_cast<S&>(*slots_[static_cast<size_t>(S::kScene)]);
    }

  private:
    std::array<std::unique_ptr<SceneState>, kSceneCount> slots_;
};

// A row's state maker for a state that starts as its type's defaults.
template <class S>
std::unique_ptr<SceneState> make_state(Context&) {
    return std::make_unique<S>();
}

}  // namespace app
