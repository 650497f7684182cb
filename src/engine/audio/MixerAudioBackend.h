#pragma once
// Voices on SDL2_mixer channels. Effects and music alike are chunks on channels (not the mixer's
// single music stream), so two music tracks can overlap during a fade. Pitch is applied when a
// voice starts, by resampling the clip; channels are added when every one is busy.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
  public:
    // Opens the device; none, with the reason, when there is no sound device (or one is already
    // open for another engine).
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error);
    ~MixerAudioBackend() override;

    std::string_view name() const override { return "SDL2_mixer"; }
    bool Start(int voice, const AudioClipPtr& clip, bool loop, float pitch, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) override;
    void SetPaused(bool paused) override;

  private:
    MixerAudioBackend() = default;
    struct Chunk {
        AudioClipPtr clip;  // keeps the key's clip alive
        std::vector<uint8_t> data;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
    int ChannelOf(int voice) const;

    int frequency_ = 0;
    uint16_t format_ = 0;
    int channels_ = 0;
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
    std::vector<int> channelVoice_;  // the voice each mixer channel last started
};

}  // namespace engine
