#pragma once
#include <memory>

#include "app/scene.h"
#include "platform/messages.h"

namespace app {
struct Context;
}

namespace puzzle {

// Where the play screen draws its read-outs: SCORE, TIME and RENSA, each label and its count.
inline constexpr int kLabelX = 450;
inline constexpr int kValueX = 556;
inline constexpr int kScoreY = 4, kTimeY = 29, kChainY = 54;

// The next stage of the rules, then its picture cut into tiles, its music and its pieces.
void begin_stage(app::Context& ctx);
// A new game, from the title's first item: the play sheets, silence, the rules reset, stage 1.
void play_enter(app::Context& ctx);
// The play sheets, then the stage picture cut again and every piece drawn where it was. It
// brings the game back after a lost display and after the pause.
void play_restore(app::Context& ctx);
void play_handle(app::Context& ctx, const platform::Message& message);
void play_update(app::Context& ctx);
// The pointer's cell: 1 from picking a piece up until the button is let go, else 0.
int play_pointer_cell(app::Context& ctx);
std::unique_ptr<SceneState> make_play_view(app::Context& ctx);

}  // namespace puzzle
