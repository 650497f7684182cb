/*
 * Imitates playback by storing when each voice would end and comparing that with the engine's
 * clock.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/core/Time.h"

namespace engine {

// Stands still during a pause, so no voice can run out meanwhile.
double RecordingAudioBackend::Now() const {
    return paused_ ? pausedAt_ : Time::unscaledTime();
}

bool RecordingAudioBackend::Start(int voice, const AudioClipPtr& clip, bool loop, float pitch, float) {
    if (!clip) return false;
    // A 2 second clip at pitch 0.5 ends 4 seconds from now; the pitch must not be 0.
    voices_[voice] = Voice{loop, Now() + clip->length() / pitch};
    return true;
}

bool RecordingAudioBackend::IsPlaying(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (it->second.loop || Now() < it->second.end) return true;
    voices_.erase(it);
    return false;
}

void RecordingAudioBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (paused) {
        pausedAt_ = Time::unscaledTime();
    } else {
        // Ends move by the length of the pause: paused at 8 and resumed at 13, a voice due at 10
        // now ends at 15, with its 2 seconds left.
        double held = Time::unscaledTime() - pausedAt_;
        for (auto& [id, v] : voices_) v.end += held;
    }
    paused_ = paused;
}

}  // namespace engine
