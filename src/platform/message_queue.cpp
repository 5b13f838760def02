/*
 * Keeps messages in arrival order, merging back-to-back pointer moves.
 */
#include "platform/message_queue.h"

namespace platform {

void MessageQueue::push(const Message& message) {
    // Only the newest queued message is checked, so a move after a press queues behind it.
    if (moves_ == Moves::Coalesced && message.id == kMsgMouseMove && !queue_.empty() &&
        queue_.back().id == kMsgMouseMove) {
        queue_.back() = message;
        return;
    }
    queue_.push_back(message);
}

bool MessageQueue::pop(Message& out) {
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    return true;
}

}  // namespace platform
