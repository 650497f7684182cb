#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "support/TestEngine.h"

using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

  private:
    const char* name_;
    std::string old_;
};

TEST(AudioSystem, WithoutASoundDeviceItWarnsOnceAndKeepsRecording) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    floe_test::TestEngine t;
    auto& audio = t.engine.System<AudioSystem>();
    EXPECT_FALSE(audio.OpenDevice());
    EXPECT_EQ(t.log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(t.log.ContainsSubstring("Audio: the sound device could not be opened ("));
    EXPECT_EQ(audio.backendName(), "recorder");
    auto* s = GameObject::Create("match_move_0")->AddComponent<AudioSource>();
    s->SetClip("match_move");
    s->Play();
    EXPECT_EQ(audio.PlayedClips(), (std::vector<std::string>{"match_move"}));
}

// The dummy driver is a real SDL device that plays into nothing: the mixer path runs end to end.
TEST(AudioSystem, OnADeviceSeveralSourcesPlayOnTheirOwnChannels) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    floe_test::TestEngine t;
    auto& audio = t.engine.System<AudioSystem>();
    ASSERT_TRUE(audio.OpenDevice()) << t.log.Messages(engine::LogType::Warning).at(0);
    EXPECT_EQ(audio.backendName(), "SDL2_mixer");
    EXPECT_TRUE(audio.OpenDevice());  // already open
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {  // more than the first 32 channels
        auto* s = GameObject::Create("s" + std::to_string(i))->AddComponent<AudioSource>();
        s->SetClip(i % 2 ? "bgm_main" : "bgm_play");
        s->loop = true;
        s->SetPitch(i % 3 ? 1.f : 1.5f);
        s->Play();
        sources.push_back(s);
    }
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying()) << s->gameObject().name();
    sources[0]->SetVolume(0.2f);
    sources[0]->Stop();
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[1]->isPlaying());
    EXPECT_TRUE(audio.record().empty());  // nothing is recorded on a device
    EXPECT_EQ(t.log.Count(engine::LogType::Error), 0u);
}

}  // namespace
