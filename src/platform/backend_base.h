#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/message_queue.h"
#include "platform/platform.h"

namespace platform {

// What every backend does alike: the game's message queue, the clock the game reads (which a
// replay sets from its tick lines) and the files of the last drop on the window. A backend
// adds what is its own: its system's clock, its input turned into messages, its screen and its
// sound.
class BackendBase : public Platform {
  public:
    void begin_pass(uint64_t /*pass*/) override {}
    // Takes in the system's pending input first, then the oldest message.
    bool peek_message(Message& out) final;
    void post_message(const Message& message) final { queue_.push(message); }
    uint32_t ticks() final { return clock_ms() + tick_offset_; }
    void set_ticks(uint32_t ms) final { tick_offset_ = ms - clock_ms(); }
    std::vector<std::filesystem::path> take_dropped_files() final {
        return std::exchange(dropped_, {});
    }

    // How many messages wait in the queue.
    size_t queued() const { return queue_.size(); }

  protected:
    explicit BackendBase(MessageQueue::Moves moves = MessageQueue::Moves::Coalesced)
        : queue_(moves) {}

    // The system's own clock in milliseconds, 32-bit and wrapping; ticks() runs at its pace.
    virtual uint32_t clock_ms() = 0;
    // Turns the system's pending input into messages (post_message); a backend whose messages
    // are all posted to it has none.
    virtual void take_input() {}
    // A drop on the window: its files wait for take_dropped_files, and the game hears of them
    // once, by a kMsgDropFiles with their count.
    void hand_over_drop(std::vector<std::filesystem::path> files);
    // Forgets the files of a drop the game has not taken yet.
    void forget_drop() { dropped_.clear(); }

  private:
    MessageQueue queue_;
    uint32_t tick_offset_ = 0;
    std::vector<std::filesystem::path> dropped_;
};

}  // namespace platform
