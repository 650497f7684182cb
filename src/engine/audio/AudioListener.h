#pragma once
// The one listener: a global volume over every source, and a global pause (while an ad shows).
namespace engine {

class AudioListener {
  public:
    static float volume();
    // Clamped to 0..1; reaches playing voices at once.
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
