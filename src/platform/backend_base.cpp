/*
 * Holds the queue and drop steps every backend shares.
 */
#include "platform/backend_base.h"

namespace platform {

bool BackendBase::peek_message(Message& out) {
    take_input();
    return queue_.pop(out);
}

void BackendBase::hand_over_drop(std::vector<std::filesystem::path> files) {
    const auto count = static_cast<uint32_t>(files.size());
    // A second drop before the game takes the first replaces that drop's files.
    dropped_ = std::move(files);
    post_message({kMsgDropFiles, count, 0});
}

}  // namespace platform
