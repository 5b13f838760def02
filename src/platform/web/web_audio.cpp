/*
 * Drives the game's two channels through the page's audio script, by stream number, and only while
 * init has succeeded and close has not run. The table keeps just each stream's kind, and a stream
 * that is neither the newest of its kind nor a channel's last play is freed on the page through
 * free_stream.
 */
#include "platform/web/web_audio.h"

#include <algorithm>

#include "platform/web/web_bridge.h"

namespace platform::web {

namespace {

bool is_channel(int channel) {
    return channel == 0 || channel == 1;
}

}  // namespace

bool WebAudio::init() {
    if (closed_) return false;
    // Once the page has opened audio, later calls keep it open without asking the page again.
    open_ = open_ || vasul_web_audio_init() != 0;
    return open_;
}

int WebAudio::open_stream(SoundBytes bytes) {
    if (!active() || !bytes || bytes->empty()) return 0;
    const SoundKind kind = sound_kind(*bytes);
    if (kind == SoundKind::Unknown) return 0;
    // Adding first lets the table free older unneeded streams before the page gets this one.
    const int id = streams_.add(kind, kind);
    vasul_web_audio_open(id, bytes->data(), bytes->size());
    return id;
}

void WebAudio::play(int channel, int stream) {
    if (!active() || !is_channel(channel)) return;
    const SoundKind* kind = streams_.find(stream);
    // Music plays on channel 0 and the effect on channel 1, as the mixer would have it.
    if (!kind || (*kind == SoundKind::Music) != (channel == 0)) return;
    vasul_web_audio_play(channel, stream);
    // Recording the play may free the stream this channel played before.
    streams_.played(channel, stream);
}

void WebAudio::set_volume(int channel, int volume) {
    if (active() && is_channel(channel))
        vasul_web_audio_volume(channel, std::clamp(volume, 0, 255));
}

bool WebAudio::is_playing(int channel) {
    return active() && is_channel(channel) && vasul_web_audio_playing(channel) != 0;
}

void WebAudio::stop(int channel) {
    if (!active()) return;
    if (channel == 0 || channel == kAllChannels) vasul_web_audio_stop(0);
    if (channel == 1 || channel == kAllChannels) vasul_web_audio_stop(1);
}

void WebAudio::close() {
    if (closed_) return;
    closed_ = true;
    if (open_) vasul_web_audio_close();
    streams_.clear();  // the page's closing let go of their sounds
    open_ = false;
}

void WebAudio::free_stream(int id, SoundKind& /*kind*/) {
    vasul_web_audio_free(id);
}

}  // namespace platform::web
