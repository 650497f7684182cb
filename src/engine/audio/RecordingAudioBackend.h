#pragma once
// The backend without a device (headless runs, tests, machines without a sound card): a voice
// plays for its clip's length divided by its pitch on the engine's unscaled clock, so whether a
// sound is still playing is decided by frames, the same on every run.
#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
  public:
    std::string_view name() const override { return "recorder"; }
    bool Start(int voice, const AudioClipPtr& clip, bool loop, float pitch, float volume) override;
    void Stop(int voice) override { voices_.erase(voice); }
    void SetVolume(int, float) override {}
    bool IsPlaying(int voice) override;
    void SetPaused(bool paused) override;

  private:
    struct Voice {
        bool loop = false;
        double end = 0;  // unscaled seconds
    };
    double Now() const;
    std::map<int, Voice> voices_;
    bool paused_ = false;
    double pausedAt_ = 0;
};

}  // namespace engine
