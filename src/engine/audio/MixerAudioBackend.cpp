/*
 * Plays voices on SDL2_mixer channels, with each clip converted beforehand to the device's format.
 * Start gets a chunk from ChunkFor, lets the mixer pick a channel and notes the voice number for
 * it in channelVoice_; the other calls find the channel again through ChannelOf. Converted chunks
 * are cached by clip and pitch until the backend is destroyed.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
bool gOpen = false;  // SDL2_mixer has one device per process

}  // namespace

// Each failure after SDL_InitSubSystem undoes that call, as SDL counts them. gOpen is set last, so
// a failed attempt does not block the next one.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
    if (gOpen) {
        *error = "the sound device is in use by another engine";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, 1024) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    // The device may run at another rate or channel count than was asked for, so ChunkFor converts
    // to what is reported here.
    Mix_QuerySpec(&backend->frequency_, &backend->format_, &backend->channels_);
    backend->channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    gOpen = true;
    return backend;
}

// Channels are halted before their chunks are freed, and chunks are freed while the mixer is still
// open.
MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

// Pitch p plays the clip as if it had been recorded at p times its rate, so converting from that
// rate to the device's makes it p times faster and higher.
Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClipPtr& clip, float pitch) {
    // Pitch is rounded to hundredths, so 1.5 and 1.504 both give 150 and share one chunk.
    int cents = static_cast<int>(std::lround(pitch * 100));
    auto key = std::make_pair(clip.get(), cents);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
    int sourceRate = std::max(1, static_cast<int>(std::lround(AudioClip::kSampleRate * cents / 100.0)));
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, AudioClip::kChannels, sourceRate, format_, channels_,
                                  frequency_);
    if (built < 0) return nullptr;
    Chunk c;
    c.clip = clip;
    size_t bytes = clip->samples.size() * sizeof(int16_t);
    // SDL converts in place and may need len_mult times the input size while it works. The minimum
    // of 4 bytes gives an empty clip a valid buffer.
    c.data.resize(std::max<size_t>(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 4));
    std::memcpy(c.data.data(), clip->samples.data(), bytes);
    size_t length = bytes;
    if (built > 0 && bytes > 0) {
        cvt.buf = c.data.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        length = static_cast<size_t>(cvt.len_cvt);
    }
    c.data.resize(std::max<size_t>(length, 4));
    // The chunk points into c.data without copying it, so this comes after the last resize. Moving
    // c into the map keeps the vector's buffer at the same address.
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(length));
    if (!c.chunk) return nullptr;
    return chunks_.emplace(key, std::move(c)).first->second.chunk;
}

// A channel remembers its voice after the sound ends, until it is reused or stopped; a voice whose
// channel was taken over gives -1.
int MixerAudioBackend::ChannelOf(int voice) const {
    for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] == voice) return static_cast<int>(ch);
    return -1;
}

bool MixerAudioBackend::Start(int voice, const AudioClipPtr& clip, bool loop, float pitch, float volume) {
    if (!clip) return false;
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return false;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // No free channel: double the count (32, 64, 128, 256) and try again. New entries hold 0,
    // which no voice uses.
    while (channel < 0 && static_cast<int>(channelVoice_.size()) < kMaxChannels) {
        channelVoice_.resize(
            static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(channelVoice_.size()) * 2)), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return false;
    // A channel keeps the volume of its previous voice, so it is set at every start; 0.5 becomes
    // half of MIX_MAX_VOLUME.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    channelVoice_[static_cast<size_t>(channel)] = voice;
    return true;
}

void MixerAudioBackend::Stop(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = 0;
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

// Mix_Playing counts paused channels as well, so a paused voice is still playing.
bool MixerAudioBackend::IsPlaying(int voice) {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudioBackend::SetPaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
