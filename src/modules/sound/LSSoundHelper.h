#pragma once
// Every sound of the game, by clip name: effects, looping music on numbered channels with a fade
// when it changes, and vibration. The player's switches and volumes live in the preferences store
// ("Sound.enableSFX", "Sound.enableBGM", "Sound.enableHaptic": on only when exactly 1;
// "Sound.volumeMaster", "Sound.volumeSFX", "Sound.volumeBGM": floats, 1 by default) and are read
// at the first use in each engine.
#include <cstdint>
#include <string>

#include "modules/sound/Vibration.h"

namespace OrvModule::LSSound {

class LSSoundHelper {
  public:
    // Setting stores and saves only a change; switching music off fades every channel out.
    static bool EnableSFX();
    static void EnableSFX(bool value);
    static bool EnableBGM();
    static void EnableBGM(bool value);
    static bool EnableHaptic();
    static void EnableHaptic(bool value);
    static float VolumeMaster();
    static void VolumeMaster(float value);
    static float VolumeSFX();
    static void VolumeSFX(float value);
    static float VolumeBGM();
    static void VolumeBGM(float value);

    // While music is on.
    static void PlayBGM(const std::string& clipName, int channel = 0, bool loop = true, bool useFade = true);
    static void StopBGM(int channel = 0, bool useFade = true, float fadeTime = 0.5f);
    static void StopBGMAll(bool useFade = true);

    // While effects are on: at the effects volume, or that times volume.
    static void Play(const std::string& clipName, bool loop = false, float pitch = 1);
    static void Play(const std::string& clipName, float volume, bool loop = false, float pitch = 1);
    // The same, unless the clip is already playing.
    static void PlayOnce(const std::string& clipName, float volume = 1, bool loop = false, float pitch = 1);
    static bool IsPlaying(const std::string& clipName);
    static void Stop(const std::string& clipName);
    static void StopAll();
    static void SetMaxChannelForClip(const std::string& clipName, int maxChn);

    // When the device can vibrate and vibration is on.
    static void Vibrate(int64_t androidMillisecs, Vibration::IOSVibrationType iosVibrationType);
};

}  // namespace OrvModule::LSSound
