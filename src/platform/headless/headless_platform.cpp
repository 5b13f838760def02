/*
 * Builds the headless backend and answers flips, each lost while the count lose_surfaces set runs
 * down.
 */
#include "platform/headless/headless_platform.h"

namespace platform {

// Moves are each kept, so a replay hears every move it posts.
HeadlessPlatform::HeadlessPlatform(uint32_t tick_ms)
    : BackendBase(MessageQueue::Moves::EachKept),
      tick_ms_(tick_ms),
      back_buffer_(kScreenWidth, kScreenHeight),
      audio_([this] { return ticks(); }) {}

FlipResult HeadlessPlatform::flip() {
    ++flips_;
    if (lost_flips_ > 0) {
        --lost_flips_;
        return FlipResult::Lost;
    }
    return FlipResult::Ok;
}

}  // namespace platform
