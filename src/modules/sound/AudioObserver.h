#pragma once
// Mutes or scales the audio source on its own object by two process-wide switches (effects,
// music) and a volume rate. Nothing in the game changes the switches yet, so an observer only
// re-applies its own volume when it is made.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class AudioObserver : public engine::Component {
  public:
    float _volume = 1;  // its own volume, taken from its source when made
    bool sfx = true;    // an effect; false: music

    static engine::Event<>& onChangeVolumeRate();
    static engine::Event<bool>& onChangeSFX();
    static engine::Event<bool>& onChangeBGM();

    // Raises onChangeVolumeRate only when the rate changes.
    static void SetVolume(float volumeRate = 1);
    // Raise their event every time.
    static void SetSFX(bool on);
    static void SetBGM(bool on);
    static float VolumeRate() { return _volumeRate; }

    void OnMsgChangeVolumeRate();
    void OnMsgChangeSFX(bool on);
    void OnMsgChangeBGM(bool on);

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline float _volumeRate = 1;
    static inline bool _sfx = true;
    static inline bool _bgm = true;
    engine::Subscription rateSub_, sfxSub_, bgmSub_;
};
