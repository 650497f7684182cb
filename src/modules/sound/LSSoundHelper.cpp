/*
 * Checks the player's switches and volumes before passing a sound request on to LSSound or
 * Vibration. Each public method goes through State(), which on its first call in an engine loads
 * the preferences and starts both of them, so callers need no set-up step. A setter acts only when
 * the value differs: it changes the field, saves the preference and, for a volume, updates the
 * running sound. Starting a sound depends on a switch, while stopping or querying one does not.
 */
#include "modules/sound/LSSoundHelper.h"

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"
#include "modules/sound/LSSound.h"

namespace OrvModule::LSSound {
namespace {

// These names are the link to values saved in earlier sessions; after a rename the old value is no
// longer found and the default applies.
constexpr const char* kSFX = "Sound.enableSFX";
constexpr const char* kBGM = "Sound.enableBGM";
constexpr const char* kHaptic = "Sound.enableHaptic";
constexpr const char* kMaster = "Sound.volumeMaster";
constexpr const char* kVolumeSFX = "Sound.volumeSFX";
constexpr const char* kVolumeBGM = "Sound.volumeBGM";

struct Switches {
    bool enableSFX = true, enableBGM = true, enableHaptic = true;
    float volumeMaster = 1, volumeSFX = 1, volumeBGM = 1;
};

// The facade's state, set up once per engine before its first operation.
struct HelperState : engine::EngineSystem {
    std::unique_ptr<Switches> switches;
};

Switches& State() {
    auto& holder = engine::Engine::Get().System<HelperState>();
    if (!holder.switches) {
        auto s = std::make_unique<Switches>();
        s->enableSFX = engine::Preferences::GetInt(kSFX, 1) == 1;
        s->enableBGM = engine::Preferences::GetInt(kBGM, 1) == 1;
        s->enableHaptic = engine::Preferences::GetInt(kHaptic, 1) == 1;
        s->volumeMaster = engine::Preferences::GetFloat(kMaster, 1);
        s->volumeSFX = engine::Preferences::GetFloat(kVolumeSFX, 1);
        s->volumeBGM = engine::Preferences::GetFloat(kVolumeBGM, 1);
        // Stored before the start-up calls below, so a nested State() finds the switches and
        // returns instead of starting the set-up again.
        Switches& ready = *(holder.switches = std::move(s));
        LSSound& sound = LSSound::Instance();
        sound.Initialize();
        Vibration::Instance().Initialize();
        // The loaded volumes must be applied here: the setters skip a value equal to the field, so
        // setting the same volume later would not reach the engine.
        sound.SetVolumeSFX(ready.volumeSFX);
        sound.SetVolumeBGM(ready.volumeBGM);
        engine::AudioListener::SetVolume(ready.volumeMaster);
    }
    return *holder.switches;
}

void StoreSwitch(bool& field, const char* key, bool value) {
    if (field == value) return;
    field = value;
    engine::Preferences::SetInt(key, value ? 1 : 0);
    engine::Preferences::Save();
}

// Answers whether the value changed, so that the callers touch the running sound only then.
bool StoreVolume(float& field, const char* key, float value) {
    if (field == value) return false;
    field = value;
    engine::Preferences::SetFloat(key, value);
    engine::Preferences::Save();
    return true;
}

}  // namespace

bool LSSoundHelper::EnableSFX() {
    return State().enableSFX;
}
void LSSoundHelper::EnableSFX(bool value) {
    StoreSwitch(State().enableSFX, kSFX, value);
}

bool LSSoundHelper::EnableBGM() {
    return State().enableBGM;
}
void LSSoundHelper::EnableBGM(bool value) {
    Switches& s = State();
    // StoreSwitch does not tell whether it changed anything, so the check is made here too;
    // without it, each repeated "off" would start the fade-out again.
    if (s.enableBGM == value) return;
    StoreSwitch(s.enableBGM, kBGM, value);
    if (!value) StopBGMAll(true);
}

bool LSSoundHelper::EnableHaptic() {
    return State().enableHaptic;
}
void LSSoundHelper::EnableHaptic(bool value) {
    StoreSwitch(State().enableHaptic, kHaptic, value);
}

float LSSoundHelper::VolumeMaster() {
    return State().volumeMaster;
}
void LSSoundHelper::VolumeMaster(float value) {
    if (StoreVolume(State().volumeMaster, kMaster, value)) engine::AudioListener::SetVolume(value);
}

float LSSoundHelper::VolumeSFX() {
    return State().volumeSFX;
}
void LSSoundHelper::VolumeSFX(float value) {
    if (StoreVolume(State().volumeSFX, kVolumeSFX, value)) LSSound::Instance().SetVolumeSFX(value);
}

float LSSoundHelper::VolumeBGM() {
    return State().volumeBGM;
}
void LSSoundHelper::VolumeBGM(float value) {
    if (StoreVolume(State().volumeBGM, kVolumeBGM, value)) LSSound::Instance().SetVolumeBGM(value);
}

void LSSoundHelper::PlayBGM(const std::string& clipName, int channel, bool loop, bool useFade) {
    Switches& s = State();
    if (s.enableBGM) LSSound::Instance().PlayBGM(clipName, s.volumeBGM, channel, loop, useFade);
}

void LSSoundHelper::StopBGM(int channel, bool useFade, float fadeTime) {
    // Called for its side effect: if this is the first use of the facade, LSSound is initialized
    // before it is asked for anything. The other methods that ignore the result do the same.
    State();
    LSSound::Instance().StopBGM(channel, useFade, fadeTime);
}

void LSSoundHelper::StopBGMAll(bool useFade) {
    State();
    LSSound::Instance().StopBGMAll(useFade);
}

void LSSoundHelper::Play(const std::string& clipName, bool loop, float pitch) {
    Switches& s = State();
    if (s.enableSFX) LSSound::Instance().Play(clipName, s.volumeSFX, loop, pitch);
}

void LSSoundHelper::Play(const std::string& clipName, float volume, bool loop, float pitch) {
    Switches& s = State();
    // The two factors multiply: an effects volume of 0.5 and a volume of 0.4 play the clip at 0.2.
    if (s.enableSFX) LSSound::Instance().Play(clipName, s.volumeSFX * volume, loop, pitch);
}

void LSSoundHelper::PlayOnce(const std::string& clipName, float volume, bool loop, float pitch) {
    Switches& s = State();
    if (s.enableSFX && !IsPlaying(clipName))
        LSSound::Instance().Play(clipName, s.volumeSFX * volume, loop, pitch);
}

bool LSSoundHelper::IsPlaying(const std::string& clipName) {
    State();
    return LSSound::Instance().IsPlaying(clipName);
}

void LSSoundHelper::Stop(const std::string& clipName) {
    State();
    LSSound::Instance().Stop(clipName);
}

void LSSoundHelper::StopAll() {
    State();
    LSSound::Instance().StopAll();
}

void LSSoundHelper::SetMaxChannelForClip(const std::string& clipName, int maxChn) {
    State();
    LSSound::Instance().SetMaxChannelForClip(clipName, maxChn);
}

void LSSoundHelper::Vibrate(int64_t androidMillisecs, Vibration::IOSVibrationType iosVibrationType) {
    // Must come before the support check, because State() runs the Initialize() that fills in the
    // support flag.
    Switches& s = State();
    Vibration& vibration = Vibration::Instance();
    if (vibration.IsHapticSupported() && s.enableHaptic)
        vibration.Vibrate(androidMillisecs, iosVibrationType);
}

}  // namespace OrvModule::LSSound
