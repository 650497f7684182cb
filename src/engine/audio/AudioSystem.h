#pragma once
// The engine-owned audio system: clips by name, the listener volume and pause flag, the voices
// of every audio source, and the backend they play on. It starts on the recorder; OpenDevice
// moves it onto SDL2_mixer when the machine has a sound device. While on the recorder, every
// play, stop and volume change is kept with its frame and time for tests to read.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

struct AudioEvent {
    enum class Kind { Play, Stop, Volume, Mute, ListenerVolume, Pause, Resume };
    Kind kind = Kind::Play;
    int64_t frame = 0;
    double time = 0;     // unscaled seconds at the start of the frame
    std::string source;  // the source's object; empty for the listener
    std::string clip;
    float volume = 0;  // the source's own volume (ListenerVolume: the listener's)
    float pitch = 1;
    bool loop = false;
    bool mute = false;

    // "<frame> <kind> <source> <clip> <volume>": one line for test expectations.
    std::string Text() const;
};

class AudioSystem : public EngineSystem {
  public:
    AudioSystem();
    ~AudioSystem() override;

    // Moves playback onto the sound device. Without one, one log line and the recorder stays.
    bool OpenDevice();
    bool deviceOpen() const { return !recording_; }
    std::string_view backendName() const { return backend_->name(); }

    AudioClipPtr Clip(std::string_view name);
    bool ClipExists(std::string_view name);

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    // What was recorded (empty on a device), in order.
    const std::vector<AudioEvent>& record() const { return record_; }
    void ClearRecord() { record_.clear(); }
    // Clip names of the recorded plays, in order.
    std::vector<std::string> PlayedClips() const;

    // Used by AudioSource.
    int StartVoice(AudioSource& source);
    void StopVoice(int voice, AudioSource& source);
    void UpdateVoiceVolume(int voice, AudioSource& source, AudioEvent::Kind why);
    bool IsVoicePlaying(int voice);

  private:
    void Note(AudioEvent::Kind kind, const AudioSource* source);
    const nlohmann::ordered_json& Tones();

    std::unique_ptr<AudioBackend> backend_;
    bool recording_ = true;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::optional<nlohmann::ordered_json> tones_;
    float listenerVolume_ = 1;
    bool paused_ = false;
    int nextVoice_ = 1;
    std::map<int, Ref<AudioSource>> voices_;
    std::vector<AudioEvent> record_;
};

}  // namespace engine
