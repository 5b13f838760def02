/*
 * Plays sound through SDL_mixer on two channels. Channel 0 is music, decoded during play from
 * bytes the stream keeps. Channel 1 is an effect chunk decoded whole on load and played on mixer
 * channel 1. init opens the device once. Unless init has succeeded and close has not yet run, the
 * other calls do nothing or return 0 or false. Loaded streams sit in a StreamTable that frees
 * their mixer objects through free_stream.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {

namespace {

constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms, short enough for the snap effect

// Wraps the bytes without copying. The int cast is in range because open_stream refuses anything
// over INT32_MAX, and the loaders' second argument of 1 frees the wrapper.
SDL_RWops* reader(const std::vector<uint8_t>& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

bool SdlAudio::init() {
    // Once closed, the device cannot be opened again; a repeated init after success changes
    // nothing.
    if (closed_) return false;
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Mix_Init's result is not checked. An Ogg the mixer then can't decode simply becomes the null
    // stream below.
    Mix_Init(MIX_INIT_OGG);
    // 44100 Hz, two channels and a 1024-frame buffer. On failure, everything started so far is
    // undone.
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    return true;
}

int SdlAudio::open_stream(SoundBytes bytes) {
    // Refuses files larger than INT32_MAX because SDL_RWFromConstMem takes an int size.
    if (!active() || !bytes || bytes->empty() || bytes->size() > static_cast<size_t>(INT32_MAX)) {
        return 0;
    }
    Stream s;
    const SoundKind kind = sound_kind(*bytes);
    if (kind == SoundKind::Music) {
        s.music = Mix_LoadMUS_RW(reader(*bytes), 1);
        // Music keeps reading its source while it plays, so the bytes move into the stream and
        // live as long as it does.
        s.bytes = std::move(bytes);
    } else if (kind == SoundKind::Effect) {
        // A chunk is decoded whole here, so the file's bytes are not needed afterwards.
        s.chunk = Mix_LoadWAV_RW(reader(*bytes), 1);
    }
    if (!s.music && !s.chunk) return 0;  // a file the mixer can't decode is the null stream
    return streams_.add(kind, std::move(s));
}

void SdlAudio::play(int channel, int stream) {
    // Only channel 0 (music) and channel 1 (effects) exist.
    if (!active() || (channel != 0 && channel != 1)) return;
    const Stream* s = streams_.find(stream);
    if (!s) return;
    // A stream of the wrong kind for the channel plays nothing and is not recorded as played.
    if (channel == 0 && s->music) {
        Mix_PlayMusic(s->music, 0);
    } else if (channel == 1 && s->chunk) {
        Mix_PlayChannel(1, s->chunk, 0);
    } else {
        return;
    }
    streams_.played(channel, stream);
}

void SdlAudio::set_volume(int channel, int volume) {
    if (!active()) return;
    // The game's 0..255 onto the mixer's 0..128, rounded so that full stays full.
    const int mixed = (std::clamp(volume, 0, 255) * MIX_MAX_VOLUME + 127) / 255;
    if (channel == 0) {
        Mix_VolumeMusic(mixed);
    } else if (channel == 1) {
        Mix_Volume(1, mixed);
    }
}

bool SdlAudio::is_playing(int channel) {
    if (!active()) return false;
    if (channel == 0) return Mix_PlayingMusic() != 0;
    if (channel == 1) return Mix_Playing(1) != 0;
    return false;
}

void SdlAudio::stop(int channel) {
    if (!active()) return;
    // kAllChannels halts both music and the effect channel.
    if (channel == 0 || channel == kAllChannels) Mix_HaltMusic();
    if (channel == 1 || channel == kAllChannels) Mix_HaltChannel(1);
}

// Safe to call repeatedly. Everything is halted before the streams are freed, so the mixer is not
// using a chunk or music while it is released; the device closes only after that.
void SdlAudio::close() {
    if (closed_) return;
    closed_ = true;
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    streams_.release_all();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

// The pointers are nulled so a stream freed twice frees nothing the second time.
void SdlAudio::free_stream(int /*id*/, Stream& s) {
    if (s.music) Mix_FreeMusic(s.music);
    if (s.chunk) Mix_FreeChunk(s.chunk);
    s.music = nullptr;
    s.chunk = nullptr;
}

}  // namespace platform::sdl
