#pragma once
// A sound player on a scene object: a clip, loop, volume, pitch and mute; Play restarts it.
// Several sources play at once, each on its own channel. The heard volume is the source's volume
// times the listener volume (none while muted). A disabled or destroyed source stops.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    // By name (see AudioClips).
    void SetClip(std::string_view name);

    // Read when Play starts a voice.
    bool loop = false;

    float volume() const { return volume_; }
    // Clamped to 0..1; reaches a playing voice at once (the tween module fades through it).
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Clamped to 0.05..3, and taken at the next Play (the mixer cannot bend a running voice).
    void SetPitch(float pitch);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void Play();
    void Stop();
    bool isPlaying() const;
    // What the listener hears from it, 0..1.
    float effectiveVolume() const;

    void OnDisable() override { Stop(); }

  private:
    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    int voice_ = 0;
};

}  // namespace engine
