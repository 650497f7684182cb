#pragma once
// Sound clips by name. A name loads assets/sounds/NAME.wav when present, else a tone generated
// from its entry in assets/sounds/sounds.json; a name with neither (or a WAV that cannot be read)
// is logged once and plays a placeholder buzz, so a missing sound is heard as missing, never a
// crash. Samples are kept as signed 16-bit stereo at 44.1 kHz; backends convert from there.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    std::string name;
    std::vector<int16_t> samples;  // interleaved left, right
    bool generated = false;        // a tone from sounds.json, not a recording
    bool placeholder = false;      // stands in for a missing or broken sound

    int64_t frames() const { return static_cast<int64_t>(samples.size()) / kChannels; }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(frames()) / kSampleRate; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
  public:
    // Cached per engine; never none (see the header comment).
    static AudioClipPtr Get(std::string_view name);
    // Whether a name has a WAV or a tone entry (a quiet probe).
    static bool Exists(std::string_view name);

    // Decodes a WAV image to the clip format; none (and the reason) when it is not a WAV SDL reads.
    static AudioClipPtr DecodeWav(std::string_view name, const std::vector<uint8_t>& bytes,
                                  std::string* error);
    // A tone from one sounds.json entry: {"wave": "sine|square|triangle|saw|noise", "notes": [Hz,
    // 0 for a rest, ...], "note": seconds per note, "volume": 0..1}; none (and the reason) when
    // the entry is malformed.
    static AudioClipPtr Generate(std::string_view name, const nlohmann::ordered_json& entry,
                                 std::string* error);
    // The stand-in for a missing sound: a short low buzz.
    static AudioClipPtr Placeholder(std::string_view name);
};

}  // namespace engine
