/*
 * Makes clips in one format, interleaved 16-bit stereo at 44.1 kHz, from WAV bytes or from a JSON
 * tone description. DecodeWav lets SDL parse and convert the bytes; Generate checks the
 * description and has Synthesize append one note after another to the same sample vector.
 * Placeholder runs a fixed description through Generate and marks the result differently. Get and
 * Exists hand the name to the engine's AudioSystem, so they need a running engine, while the other
 * three do not use it.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Bounds a single note as well as the whole tone, which keeps the sample vector's size limited.
constexpr double kMaxSeconds = 60;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Names match exactly, in lower case; on failure the caller's wave is left untouched.
bool ReadWave(std::string_view text, Wave* wave) {
    if (text == "sine")
        *wave = Wave::Sine;
    else if (text == "square")
        *wave = Wave::Square;
    else if (text == "triangle")
        *wave = Wave::Triangle;
    else if (text == "saw")
        *wave = Wave::Saw;
    else if (text == "noise")
        *wave = Wave::Noise;
    else
        return false;
    return true;
}

// One note of a tone, with short fades at both ends so notes do not click.
void Synthesize(std::vector<int16_t>& out, Wave wave, double frequency, double seconds, double volume,
                uint32_t& noise) {
    const int64_t frames = static_cast<int64_t>(std::llround(seconds * AudioClip::kSampleRate));
    // The quarter limit keeps the two fades from meeting in a very short note: 0.1 s has 4410
    // frames and fades over 220, while 0.001 s has 44 frames and fades over 11.
    const int64_t fade = std::min<int64_t>(frames / 4, AudioClip::kSampleRate / 200);  // up to 5 ms
    for (int64_t i = 0; i < frames; ++i) {
        double s = 0;
        // A frequency of 0 skips the wave, so a rest still appends its full length of silent
        // frames.
        if (frequency > 0) {
            // The position within the current cycle, 0 up to 1. It starts from 0 in each note, and
            // the fades cover the jump at the joints.
            double phase = std::fmod(static_cast<double>(i) * frequency / AudioClip::kSampleRate, 1.0);
            switch (wave) {
                case Wave::Sine:
                    s = std::sin(2 * kPi * phase);
                    break;
                case Wave::Square:
                    s = phase < 0.5 ? 1 : -1;
                    break;
                case Wave::Triangle:
                    // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back towards -1.
                    s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                    break;
                case Wave::Saw:
                    s = 2 * phase - 1;
                    break;
                case Wave::Noise:
                    noise = noise * 1664525u + 1013904223u;  // fixed seed: the same noise every run
                    // The top 24 bits give 0 to 2^24 - 1, which this maps to -1 up to just under
                    // 1. The frequency only decides whether there is noise at all, not how it
                    // sounds.
                    s = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1;
                    break;
            }
        }
        double env = 1;
        if (fade > 0 && i < fade) env = static_cast<double>(i) / fade;
        // Mirrors the fade-in so that the last frame is exactly 0; the smaller of the two factors
        // applies.
        if (fade > 0 && frames - 1 - i < fade)
            env = std::min(env, static_cast<double>(frames - 1 - i) / fade);
        // Clamping before scaling keeps the value within -32767..32767, so the cast cannot
        // overflow. A square wave at volume 0.5 peaks at 16384.
        auto v = static_cast<int16_t>(std::lround(std::clamp(s * env * volume, -1.0, 1.0) * 32767));
        // The same value goes to left and right, as the samples are interleaved pairs.
        out.push_back(v);
        out.push_back(v);
    }
}

}  // namespace

AudioClipPtr AudioClips::Get(std::string_view name) {
    return Engine::Get().System<AudioSystem>().Clip(name);
}

bool AudioClips::Exists(std::string_view name) {
    return Engine::Get().System<AudioSystem>().ClipExists(name);
}

AudioClipPtr AudioClips::DecodeWav(std::string_view name, const std::vector<uint8_t>& bytes,
                                   std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw whether or not loading succeeds, so it must not be closed here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                  AudioClip::kChannels, AudioClip::kSampleRate);
    // Negative means the conversion is unsupported, 0 that the data already has the target format,
    // and positive that SDL_ConvertAudio has to run.
    if (built < 0) {
        if (error) *error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place and may need more room than the source takes, hence len_mult times the
    // length.
    std::vector<uint8_t> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    int converted = static_cast<int>(length);
    if (built > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        converted = cvt.len_cvt;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    // Dividing and multiplying by the channel count drops an incomplete last frame: 10 bytes are 5
    // samples, of which 4 are kept.
    clip->samples.resize(static_cast<size_t>(converted) / sizeof(int16_t) / AudioClip::kChannels *
                         AudioClip::kChannels);
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(int16_t));
    return clip;
}

AudioClipPtr AudioClips::Generate(std::string_view name, const nlohmann::ordered_json& entry,
                                  std::string* error) {
    auto fail = [&](const std::string& why) -> AudioClipPtr {
        if (error) *error = why;
        return nullptr;
    };
    if (!entry.is_object()) return fail("the entry is not an object");
    Wave wave = Wave::Sine;
    if (auto w = entry.find("wave"); w != entry.end())
        if (!w->is_string() || !ReadWave(w->get<std::string>(), &wave))
            return fail("\"wave\" is not one of sine, square, triangle, saw, noise");
    // A missing key takes the fallback and succeeds; a present one must be a finite number within
    // lo..hi, both ends included.
    auto number = [&](const char* key, double fallback, double lo, double hi, double* out) {
        auto it = entry.find(key);
        if (it == entry.end()) {
            *out = fallback;
            return true;
        }
        if (!it->is_number()) return false;
        *out = it->get<double>();
        return std::isfinite(*out) && *out >= lo && *out <= hi;
    };
    double note = 0, volume = 0;
    if (!number("note", 0.1, 0.001, kMaxSeconds, &note)) return fail("\"note\" is not a number of seconds");
    if (!number("volume", 0.5, 0, 1, &volume)) return fail("\"volume\" is not a number from 0 to 1");
    auto notes = entry.find("notes");
    if (notes == entry.end() || !notes->is_array() || notes->empty())
        return fail("\"notes\" is not a list of frequencies");
    // Checked before any synthesis: 700 notes of 0.1 s would make 70 s and are refused.
    if (note * static_cast<double>(notes->size()) > kMaxSeconds) return fail("the tone is longer than 60 s");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->generated = true;
    // Shared by all notes of the tone, so a second noise note continues the sequence instead of
    // repeating the first.
    uint32_t noise = 0x5eed;
    for (const auto& n : *notes) {
        if (!n.is_number() || !std::isfinite(n.get<double>()) || n.get<double>() < 0 ||
            n.get<double>() > 20000)
            return fail("\"notes\" holds something that is not a frequency from 0 to 20000 Hz");
        Synthesize(clip->samples, wave, n.get<double>(), note, volume, noise);
    }
    return clip;
}

AudioClipPtr AudioClips::Placeholder(std::string_view name) {
    nlohmann::ordered_json buzz = {
        {"wave", "square"}, {"notes", {110, 0, 110}}, {"note", 0.08}, {"volume", 0.25}};
    // Casting const away is allowed because Generate creates the clip as a non-const object. The
    // fixed entry passes its checks, so the result is not null: two 110 Hz notes around a rest,
    // 0.24 s in all.
    auto clip = std::const_pointer_cast<AudioClip>(Generate(name, buzz, nullptr));
    clip->generated = false;
    clip->placeholder = true;
    return clip;
}

}  // namespace engine
