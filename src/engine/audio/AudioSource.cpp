/*
 * Keeps one sound source's settings and the number of its current voice, while the AudioSystem
 * does the playing. Play starts a voice, volume and mute changes are passed on to it, and Stop
 * gives it up; voice_ is 0 when there is none.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
AudioSystem& Audio() {
    return Engine::Get().System<AudioSystem>();
}
}  // namespace

void AudioSource::SetClip(std::string_view name) {
    clip_ = AudioClips::Get(name);
}

void AudioSource::SetVolume(float volume) {
    // NaN and infinity become 0, since clamp would let NaN through.
    float v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (v == volume_) return;
    volume_ = v;
    Audio().UpdateVoiceVolume(voice_, *this, AudioEvent::Kind::Volume);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 3.f) : 1.f;
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    Audio().UpdateVoiceVolume(voice_, *this, AudioEvent::Kind::Mute);
}

float AudioSource::effectiveVolume() const {
    // The listener scales the source: 0.5 under a listener volume of 0.5 gives 0.25.
    return mute_ ? 0.f : volume_ * AudioListener::volume();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('" + gameObject().name() + "')");
        return;
    }
    if (!clip_) {
        Log::Warning("Audio source '" + gameObject().name() + "' has no clip to play");
        return;
    }
    AudioSystem& audio = Audio();
    // A source holds one voice, so playing again ends the previous one first.
    if (voice_) audio.StopVoice(voice_, *this);
    voice_ = audio.StartVoice(*this);
}

void AudioSource::Stop() {
    if (!voice_) return;
    int voice = voice_;
    // Cleared before the engine check, so the source forgets its voice even when no engine is left
    // to tell.
    voice_ = 0;
    if (Engine::Exists()) Audio().StopVoice(voice, *this);
}

bool AudioSource::isPlaying() const {
    return voice_ && Audio().IsVoicePlaying(voice_);
}

}  // namespace engine
