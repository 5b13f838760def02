#pragma once
#include "app/scene.h"
#include "platform/messages.h"
#include "viewer/script.h"

namespace app {
struct Context;
}

namespace viewer {

inline constexpr const char* kScriptFile = "vasul.spt";
// The caption panel at (0, 328) and caption line k (1 to 5) at (14, 340 + 23 (k - 1)).
inline constexpr int kPanelY = 328;
inline constexpr int kCaptionX = 14;
inline constexpr int kCaptionY = 340;
inline constexpr int kCaptionStep = 23;
inline constexpr int kViewerCursorCell = 2;

// The script as read, and where its run stands: its pictures, captions and next page.
struct ViewerScene : SceneState {
    static constexpr Scene kScene = ScriptViewer;
    Script script;
    ViewerState view;
};

// The viewer's entry: its pictures, and the script's first page run before the first frame.
// It is the restore too: after a lost display the script starts over at the top.
void enter_viewer(app::Context& ctx);
void viewer_update(app::Context& ctx);
// A click anywhere but on the back button turns the page.
void viewer_click(app::Context& ctx, int control);
int viewer_pointer_cell(app::Context& ctx);

}  // namespace viewer
