/*
 * Sets the volume and mute of an object's audio source from switches and a rate shared by all
 * observers. The static setters store the new value and raise an event; each subscribed observer
 * answers by recomputing its own source.
 */
#include "modules/sound/AudioObserver.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

engine::Event<>& AudioObserver::onChangeVolumeRate() {
    static engine::Event<> event;
    return event;
}
engine::Event<bool>& AudioObserver::onChangeSFX() {
    static engine::Event<bool> event;
    return event;
}
engine::Event<bool>& AudioObserver::onChangeBGM() {
    static engine::Event<bool> event;
    return event;
}

void AudioObserver::SetVolume(float volumeRate) {
    if (volumeRate == _volumeRate) return;
    _volumeRate = volumeRate;
    onChangeVolumeRate().Raise();
}

void AudioObserver::SetSFX(bool on) {
    _sfx = on;
    onChangeSFX().Raise(on);
}

void AudioObserver::SetBGM(bool on) {
    _bgm = on;
    onChangeBGM().Raise(on);
}

void AudioObserver::OnMsgChangeVolumeRate() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    if ((sfx && !_sfx) || (!sfx && !_bgm)) {
        source->SetVolume(0);
        source->SetMute(true);
    } else {
        source->SetVolume(_volume * _volumeRate);
        source->SetMute(false);
    }
}

void AudioObserver::OnMsgChangeSFX(bool on) {
    _sfx = on;
    OnMsgChangeVolumeRate();
}

void AudioObserver::OnMsgChangeBGM(bool on) {
    _bgm = on;
    OnMsgChangeVolumeRate();
}

void AudioObserver::Awake() {
    rateSub_ = onChangeVolumeRate().Subscribe([this] { OnMsgChangeVolumeRate(); });
    sfxSub_ = onChangeSFX().Subscribe([this](bool on) { OnMsgChangeSFX(on); });
    bgmSub_ = onChangeBGM().Subscribe([this](bool on) { OnMsgChangeBGM(on); });
    // Read before the first apply, which overwrites the source's volume. A source at 0.5 under a
    // rate of 0.4 then plays at 0.2, and later rates still scale 0.5.
    if (auto* source = GetComponent<engine::AudioSource>()) _volume = source->volume();
    OnMsgChangeVolumeRate();
}

// The handlers capture this, so they must be gone before the object is.
void AudioObserver::OnDestroy() {
    rateSub_.Reset();
    sfxSub_.Reset();
    bgmSub_.Reset();
}
