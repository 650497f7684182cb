/*
 * Turns requests from audio sources into numbered voices on one backend, and finds or builds the
 * clips they play. StartVoice hands out a number, and the calls that change, stop or query a sound
 * take that number back; 0 means no voice. Playback begins on the recorder, and a successful
 * OpenDevice swaps the backend for the mixer. While recording, events pass through Note into the
 * record, which stays empty on a device.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"

namespace engine {
namespace {

constexpr const char* kTonesPath = "sounds/sounds.json";

const char* KindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play:
            return "play";
        case AudioEvent::Kind::Stop:
            return "stop";
        case AudioEvent::Kind::Volume:
            return "volume";
        case AudioEvent::Kind::Mute:
            return "mute";
        case AudioEvent::Kind::ListenerVolume:
            return "listener";
        case AudioEvent::Kind::Pause:
            return "pause";
        case AudioEvent::Kind::Resume:
            return "resume";
    }
    return "?";
}

}  // namespace

// The parts are joined by single blanks and empty names are left out, so a pause on frame 12 reads
// "12 pause". A muted source prints 0 instead of its own volume, though the volume field keeps the
// real value.
std::string AudioEvent::Text() const {
    std::string out = std::to_string(frame) + " " + KindName(kind);
    if (!source.empty()) out += " " + source;
    if (!clip.empty()) out += " " + clip;
    if (kind != Kind::Pause && kind != Kind::Resume) out += " " + FormatFloat(mute ? 0.f : volume);
    return out;
}

// The recorder is in place from the start, so backend_ is never null and sounds can be played
// before OpenDevice or without it.
AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

// True at once when the device is already open. On failure nothing has been changed yet: the
// recorder, its voices and the record carry on.
bool AudioSystem::OpenDevice() {
    if (!recording_) return true;
    std::string error;
    auto mixer = MixerAudioBackend::Open(&error);
    if (!mixer) {
        Log::Warning("Audio: the sound device could not be opened (" + error +
                     "); sounds are recorded, not heard");
        return false;
    }
    // Voices begun on the recorder have nothing to hear; they end here.
    voices_.clear();
    backend_ = std::move(mixer);
    backend_->SetPaused(paused_);
    recording_ = false;
    record_.clear();
    return true;
}

// Reads the tone table on first use and keeps it.
const nlohmann::ordered_json& AudioSystem::Tones() {
    if (tones_) return *tones_;
    // Set to an empty object before anything can fail, so a missing or broken file is tried and
    // logged once, and later lookups simply find nothing.
    tones_ = nlohmann::ordered_json::object();
    if (!Resources::Exists(kTonesPath)) return *tones_;
    auto text = Resources::ReadText(kTonesPath);
    std::string error;
    auto parsed = text ? json::Parse(*text, &error) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        Log::Error(std::string(kTonesPath) + " could not be read (" + (parsed ? "not an object" : error) +
                   "); every sound without a WAV plays a placeholder");
        return *tones_;
    }
    auto clips = parsed->find("clips");
    if (clips != parsed->end() && clips->is_object()) tones_ = *clips;
    return *tones_;
}

// Tells only that a source for the clip is present; a WAV that exists but cannot be decoded still
// counts, and Clip then gives a placeholder for it.
bool AudioSystem::ClipExists(std::string_view name) {
    if (name.empty()) return false;
    std::string wav = "sounds/" + std::string(name) + ".wav";
    return Resources::Exists(wav) || Tones().contains(std::string(name));
}

// Looks in the cache, then for a WAV, then in the tone table, and ends with a placeholder, so a
// WAV wins over a tone of the same name. A WAV that fails to decode does not fall back to its
// tone.
AudioClipPtr AudioSystem::Clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    AudioClipPtr clip;
    std::string key(name);
    std::string wav = "sounds/" + key + ".wav";
    std::string error;
    if (!name.empty() && Resources::Exists(wav)) {
        auto bytes = Resources::ReadBytes(wav);
        clip = bytes ? AudioClips::DecodeWav(name, *bytes, &error) : nullptr;
        if (!clip)
            Log::Error("Sound " + wav + " could not be read (" + (bytes ? error : "unreadable") +
                       "); playing a placeholder");
    } else if (auto entry = Tones().find(key); !name.empty() && entry != Tones().end()) {
        clip = AudioClips::Generate(name, *entry, &error);
        if (!clip)
            Log::Error(std::string(kTonesPath) + ": clip '" + key + "': " + error +
                       "; playing a placeholder");
    } else {
        Log::Warning("Sound not found: " + key + " (no " + wav + " and no entry in " + kTonesPath +
                     "; playing a placeholder)");
    }
    if (!clip) clip = AudioClips::Placeholder(name);
    // Placeholders are cached too, so a bad or missing name is logged once and not at each play.
    clips_.emplace(key, clip);
    return clip;
}

void AudioSystem::SetListenerVolume(float volume) {
    // NaN and infinities become silence, since clamp would let NaN through.
    float v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (v == listenerVolume_) return;
    listenerVolume_ = v;
    // The backend holds the final volume of each voice, so running voices must be sent the new
    // product; sources that are gone are passed over.
    for (auto& [voice, source] : voices_)
        if (AudioSource* s = source.get_if()) backend_->SetVolume(voice, s->effectiveVolume());
    if (recording_) {
        Note(AudioEvent::Kind::ListenerVolume, nullptr);
        // Note leaves the volume at 0 when there is no source, so it is filled in here. The
        // recording_ check matters: on a device Note adds nothing and back() would have no
        // element.
        record_.back().volume = v;
    }
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->SetPaused(paused);
    Note(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, nullptr);
}

std::vector<std::string> AudioSystem::PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& e : record_)
        if (e.kind == AudioEvent::Kind::Play) out.push_back(e.clip);
    return out;
}

// Copies the source's state as it is now, so later changes to the source do not alter the record.
// A null source marks an event of the listener or the whole system.
void AudioSystem::Note(AudioEvent::Kind kind, const AudioSource* source) {
    if (!recording_) return;
    AudioEvent e;
    e.kind = kind;
    e.frame = Time::frameCount();
    e.time = Time::unscaledTime();
    if (source) {
        e.source = source->gameObject().name();
        e.clip = source->clip() ? source->clip()->name : std::string();
        e.volume = source->volume();
        e.pitch = source->pitch();
        e.loop = source->loop;
        e.mute = source->mute();
    }
    record_.push_back(std::move(e));
}

// Returns the new voice's number, or 0 when the backend refuses the clip; a refused start records
// no play event.
int AudioSystem::StartVoice(AudioSource& source) {
    // Numbers count up from 1 and carry on across OpenDevice, so a number left over from the
    // recorder does not match a newer voice.
    int voice = nextVoice_++;
    if (!backend_->Start(voice, source.clip(), source.loop, source.pitch(), source.effectiveVolume())) {
        Log::Error("Audio: clip '" + source.clip()->name + "' could not be started on " +
                   std::string(backend_->name()));
        return 0;
    }
    voices_[voice] = Ref<AudioSource>(&source);
    Note(AudioEvent::Kind::Play, &source);
    return voice;
}

void AudioSystem::StopVoice(int voice, AudioSource& source) {
    // Asked before the stop, because afterwards the answer would always be no. A sound that had
    // already run out thus records no stop event.
    bool wasPlaying = IsVoicePlaying(voice);
    backend_->Stop(voice);
    voices_.erase(voice);
    if (wasPlaying) Note(AudioEvent::Kind::Stop, &source);
}

// Without a voice there is nothing to adjust in the backend, but the change is still recorded.
void AudioSystem::UpdateVoiceVolume(int voice, AudioSource& source, AudioEvent::Kind why) {
    if (voice) backend_->SetVolume(voice, source.effectiveVolume());
    Note(why, &source);
}

// Also tidies up: a voice found to have ended is dropped from voices_ here, as nothing reports the
// end of a sound.
bool AudioSystem::IsVoicePlaying(int voice) {
    if (!voice) return false;
    if (backend_->IsPlaying(voice)) return true;
    voices_.erase(voice);
    return false;
}

}  // namespace engine
