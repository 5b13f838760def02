#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace platform {

// What a sound file is by its first bytes: music is an Ogg stream, an effect a RIFF wave.
enum class SoundKind { Unknown, Music, Effect };
SoundKind sound_kind(const std::vector<uint8_t>& bytes);

// The stream numbers of a device with the game's two channels, and which of its streams it
// must still hold: the newest of each kind, which the game may yet start, and what each
// channel last played. Any other stream can be freed.
class StreamIds {
  public:
    // A new stream of kind Music or Effect, now the newest of its kind.
    int open(SoundKind kind);
    // Channel 0 or 1 started the stream.
    void played(int channel, int stream);
    bool needed(int stream) const;

  private:
    int next_ = 1;
    int newest_music_ = 0;
    int newest_effect_ = 0;
    std::array<int, 2> last_played_{};
};

// The open streams of a device, by number: what the device keeps of each (its decoded sound,
// or no more than its kind), and the bookkeeping of StreamIds. A stream no longer needed is
// released and forgotten as soon as an open or a play leaves it behind.
template <typename Stream>
class StreamTable {
  public:
    // What the device does to let go of a stream, such as freeing the mixer's copy.
    using Release = std::function<void(int id, Stream& stream)>;

    explicit StreamTable(Release release = {}) : release_(std::move(release)) {}
    StreamTable(const StreamTable&) = delete;
    StreamTable& operator=(const StreamTable&) = delete;

    // Keeps a newly opened stream of kind Music or Effect under a new number, which it returns.
    int add(SoundKind kind, Stream stream) {
        const int id = ids_.open(kind);
        streams_.emplace(id, std::move(stream));
        forget_unused();
        return id;
    }
    // The stream of that number, or null for one never opened or forgotten.
    Stream* find(int id) {
        const auto it = streams_.find(id);
        return it == streams_.end() ? nullptr : &it->second;
    }
    // Channel 0 or 1 started the stream.
    void played(int channel, int id) {
        ids_.played(channel, id);
        forget_unused();
    }
    // Releases every stream, as the device closes.
    void release_all() {
        for (auto& [id, stream] : streams_) release(id, stream);
        streams_.clear();
    }
    // Forgets every stream without releasing it: the device's streams went with the device.
    void clear() { streams_.clear(); }
    size_t size() const { return streams_.size(); }

  private:
    void release(int id, Stream& stream) {
        if (release_) release_(id, stream);
    }
    void forget_unused() {
        for (auto it = streams_.begin(); it != streams_.end();) {
            if (ids_.needed(it->first)) {
                ++it;
            } else {
                release(it->first, it->second);
                it = streams_.erase(it);
            }
        }
    }

    Release release_;
    StreamIds ids_;
    std::map<int, Stream> streams_;
};

}  // namespace platform
