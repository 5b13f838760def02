#pragma once
#include <cstddef>
#include <deque>

#include "platform/messages.h"

namespace platform {

// The window's input queue, with pointer moves coalesced as Windows does: a move that arrives
// while the newest queued message is a move replaces it, so a fast mouse leaves one pending
// position instead of a backlog. Every other message keeps its place and order, and a move
// queued before a press still comes out before it.
class MessageQueue {
  public:
    // Whether pointer moves are coalesced as a window's are, or each kept, as for a queue fed
    // only by replays and tests, which must hear every message they post.
    enum class Moves { Coalesced, EachKept };
    explicit MessageQueue(Moves moves = Moves::Coalesced) : moves_(moves) {}

    void push(const Message& message);
    // Takes the oldest message; false when the queue is empty.
    bool pop(Message& out);
    bool empty() const { return queue_.empty(); }
    size_t size() const { return queue_.size(); }

  private:
    Moves moves_;
    std::deque<Message> queue_;
};

}  // namespace platform
