#pragma once
// Where voices play: SDL2_mixer channels on a real device, or the recorder that only keeps time.
// Voices are numbered by the audio system; a backend never calls back into game code.
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    // Starts a voice at an effective volume (0..1); false when it could not be started.
    virtual bool Start(int voice, const AudioClipPtr& clip, bool loop, float pitch, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) = 0;
    // While paused voices keep their place and still count as playing.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
