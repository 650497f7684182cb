/*
 * Drives the static sound switches and the volume rate of AudioObserver and reads the outcome from
 * the audio sources that share an object with an observer. A test builds its objects, changes a
 * static setting, then looks at volume and mute or at the listener count. The settings outlive a
 * single test, so the fixture puts them back both before and after each one.
 */
#include "modules/sound/AudioObserver.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "support/Services.h"

namespace {

class AudioObserverTest : public support::ServicesTest {
  protected:
    AudioObserverTest() { ResetSwitches(); }
    ~AudioObserverTest() override { ResetSwitches(); }
    static void ResetSwitches() {
        AudioObserver::SetSFX(true);
        AudioObserver::SetBGM(true);
        AudioObserver::SetVolume(1);
    }
    engine::AudioSource* Observed(const char* name, float volume, bool sfx) {
        auto obj = engine::GameObject::Create(name);
        obj->SetActive(false);  // set up before it wakes, as a template would be
        auto* source = obj->AddComponent<engine::AudioSource>();
        source->SetVolume(volume);
        // The kind is set while the object is still inactive, so the observer already has it when
        // SetActive(true) wakes it.
        obj->AddComponent<AudioObserver>()->sfx = sfx;
        obj->SetActive(true);
        return source;
    }
};

TEST_F(AudioObserverTest, SwitchesMuteTheirKindAndRestoreItsOwnVolume) {
    auto* effect = Observed("effect", 0.8f, true);
    auto* music = Observed("music", 0.6f, false);
    AudioObserver::SetSFX(false);
    EXPECT_EQ(effect->volume(), 0.f);
    EXPECT_TRUE(effect->mute());
    EXPECT_EQ(music->volume(), 0.6f);
    AudioObserver::SetSFX(true);
    EXPECT_EQ(effect->volume(), 0.8f);
    EXPECT_FALSE(effect->mute());
    AudioObserver::SetBGM(false);
    EXPECT_TRUE(music->mute());
}

TEST_F(AudioObserverTest, TheRateScalesEveryObserverAndIsAnnouncedOnChangeOnly) {
    auto* effect = Observed("effect", 0.8f, true);
    auto* music = Observed("music", 0.8f, false);
    int announced = 0;
    auto sub = AudioObserver::onChangeVolumeRate().Subscribe([&] { ++announced; });
    AudioObserver::SetVolume(0.5f);
    AudioObserver::SetVolume(0.5f);
    // The second call repeats 0.5, so two calls give one announcement. The rate multiplies each
    // source's own volume whatever its kind: 0.8 * 0.5 = 0.4.
    EXPECT_EQ(announced, 1);
    EXPECT_FLOAT_EQ(effect->volume(), 0.4f);
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
}

TEST_F(AudioObserverTest, WithoutASourceItIsInertAndADestroyedOneUnsubscribes) {
    auto bare = engine::GameObject::Create("bare");
    bare->AddComponent<AudioObserver>();
    AudioObserver::SetSFX(false);  // nothing to mute, nothing fails
    // Counted while the object still lives, so the count must be exactly one lower once a frame
    // has run after Destroy.
    size_t listeners = AudioObserver::onChangeSFX().ListenerCount();
    engine::GameObject::Destroy(bare);
    Frames();
    EXPECT_EQ(AudioObserver::onChangeSFX().ListenerCount(), listeners - 1);
    EXPECT_EQ(Log().Count(engine::LogType::Exception), 0u);
}

}  // namespace
