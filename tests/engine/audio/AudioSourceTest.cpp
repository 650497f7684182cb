/*
 * Drives audio sources frame by frame, at 1/60 s a frame, and checks what the audio system
 * records. Calls on a source or on the listener leave events in the shared record, and Record()
 * turns them into lines that begin with the frame number, so a test can compare the whole sequence
 * at once. The tone lengths in the fixture are chosen so that the frame in which a voice ends can
 * be worked out by hand.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using engine::AudioSource;
using engine::GameObject;

namespace {

using Lines = std::vector<std::string>;

// An assets folder with three tones: a 0.11 s effect and two 1 s music tracks.
struct AudioFixture : ::testing::Test {
    support::TempDir assets;
    floe_test::TestEngine t;
    // Declared after the test engine, so the system is looked up once that engine has been
    // constructed.
    engine::AudioSystem& audio = engine::Engine::Get().System<engine::AudioSystem>();

    AudioFixture() {
        std::filesystem::create_directories(assets.Path() / "sounds");
        std::ofstream(assets.Path() / "sounds" / "sounds.json") << R"({"clips": {
            "pop": {"notes": [440], "note": 0.11},
            "bgm_a": {"notes": [220, 330], "note": 0.5},
            "bgm_b": {"notes": [262, 392], "note": 0.5}}})";
        engine::Resources::SetRoot(assets.Path());
    }
    ~AudioFixture() override { engine::Resources::ResetRoot(); }

    AudioSource* Source(const std::string& name, const std::string& clip) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }
    // A source's line gives frame, kind of event, object name, clip and volume, as in "1 play
    // bgm_a_0 bgm_a 1".
    Lines Record() {
        Lines out;
        for (const auto& e : audio.record()) out.push_back(e.Text());
        return out;
    }
};

TEST_F(AudioFixture, TwoOverlappingMusicSourcesAreRecordedPlayByPlay) {
    AudioSource* a = Source("bgm_a_0", "bgm_a");
    AudioSource* b = Source("bgm_b_0", "bgm_b");
    a->loop = b->loop = true;
    t.Frames(1);
    a->Play();
    t.Frames(1);
    // Setting the volume before Play makes the second track start silent. The volume change is
    // recorded even though the source is not playing yet.
    b->SetVolume(0);
    b->Play();
    for (int i = 1; i <= 2; ++i) {  // a cross-fade, one step a frame
        t.Frames(1);
        // In frame 3 both volumes are 0.5; in frame 4 the first is 0 and the second 1. The first
        // source still counts as playing at volume 0 until Stop is called.
        a->SetVolume(1 - 0.5f * i);
        b->SetVolume(0.5f * i);
    }
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    t.Frames(1);
    a->Stop();
    a->Stop();  // stopping a silent source records nothing
    // 120 frames are 2 s, twice the length of the track, so a voice that did not loop would be
    // over by now.
    t.Frames(120);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());  // looping
    EXPECT_EQ(Record(),
              (Lines{"1 play bgm_a_0 bgm_a 1", "2 volume bgm_b_0 bgm_b 0", "2 play bgm_b_0 bgm_b 0",
                     "3 volume bgm_a_0 bgm_a 0.5", "3 volume bgm_b_0 bgm_b 0.5", "4 volume bgm_a_0 bgm_a 0",
                     "4 volume bgm_b_0 bgm_b 1", "5 stop bgm_a_0 bgm_a 0"}));
    EXPECT_EQ(audio.PlayedClips(), (Lines{"bgm_a", "bgm_b"}));
    EXPECT_NEAR(audio.record()[0].time, 1.0 / 60, 1e-6);
    EXPECT_TRUE(audio.record()[0].loop);
}

TEST_F(AudioFixture, AnEffectPlaysForItsLengthOverItsPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // 0.11 s is 6.6 frames of 1/60 s
    };
    // Length over pitch is rounded up to whole frames: 6.6 gives 7, 6.6 / 2 = 3.3 gives 4, and 6.6
    // / 0.5 = 13.2 gives 14.
    for (Case c : {Case{1, 7}, Case{2, 4}, Case{0.5f, 14}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = Source("pop_0", "pop");
        s->SetPitch(c.pitch);
        t.Frames(1);
        s->Play();
        int frames = 0;
        // The limit of 100 frames turns a voice that never ends into a failed check instead of a
        // hanging test.
        while (s->isPlaying() && frames < 100) {
            t.Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesPlaying);
        s->Stop();  // already over: nothing to record
        // The last event is still the play, so neither the natural end of a voice nor a Stop after
        // it is recorded.
        EXPECT_EQ(audio.record().back().kind, engine::AudioEvent::Kind::Play);
        GameObject::Destroy(&s->gameObject());
        t.Frames(1);
    }
}

TEST_F(AudioFixture, PlayRestartsAndManyVoicesOfOneClipOverlap) {
    AudioSource* first = Source("pop_0", "pop");
    AudioSource* second = Source("pop_1", "pop");
    first->Play();
    t.Frames(3);
    second->Play();
    first->Play();  // restart: the running voice stops first
    // This is frame 7, when the voice started in frame 0 would have ended after its 6.6 frames.
    // The first source is still playing because its restart in frame 3 began the clip again.
    t.Frames(4);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(Record(), (Lines{"0 play pop_0 pop 1", "3 play pop_1 pop 1", "3 stop pop_0 pop 1",
                               "3 play pop_0 pop 1"}));
}

TEST_F(AudioFixture, ListenerVolumeAndMuteScaleWhatIsHeard) {
    AudioSource* s = Source("bgm_a_0", "bgm_a");
    s->SetVolume(0.5f);
    engine::AudioListener::SetVolume(0.5f);
    // The source's volume times the listener's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.25f);
    s->SetMute(true);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0);
    s->SetMute(false);
    engine::AudioListener::SetVolume(7);  // clamped
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    s->SetVolume(-1);
    EXPECT_FLOAT_EQ(s->volume(), 0);
    // Mute events carry the source's own volume, 0 while muted and 0.5 afterwards, without the
    // listener's share. Clamped values are recorded as applied, so 7 appears as 1 and -1 as 0.
    EXPECT_EQ(Record(), (Lines{"0 volume bgm_a_0 bgm_a 0.5", "0 listener 0.5", "0 mute bgm_a_0 bgm_a 0",
                               "0 mute bgm_a_0 bgm_a 0.5", "0 listener 1", "0 volume bgm_a_0 bgm_a 0"}));
}

TEST_F(AudioFixture, ADisabledSourceDoesNotPlayAndDisablingOneStopsIt) {
    AudioSource* s = Source("pop_0", "pop");
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(t.log.Contains(engine::LogType::Warning, "Can not play a disabled audio source ('pop_0')"));
    s->SetEnabled(true);
    s->Play();
    // Deactivating the object stops the voice and records a stop, although Stop was not called.
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    auto* none = GameObject::Create("silent")->AddComponent<AudioSource>();
    none->Play();
    EXPECT_TRUE(t.log.Contains(engine::LogType::Warning, "Audio source 'silent' has no clip to play"));
    // The two refused plays, one on a disabled source and one without a clip, leave a warning in
    // the log but no event in the record.
    EXPECT_EQ(Record(), (Lines{"0 play pop_0 pop 1", "0 stop pop_0 pop 1"}));
}

TEST_F(AudioFixture, APausedListenerHoldsVoicesInPlace) {
    AudioSource* s = Source("pop_0", "pop");
    s->Play();
    t.Frames(3);
    engine::AudioListener::SetPause(true);
    t.Frames(30);
    // A held voice still counts as playing. The 30 paused frames are far longer than the clip, so
    // it would have ended if its time had gone on.
    EXPECT_TRUE(s->isPlaying());
    engine::AudioListener::SetPause(false);
    t.Frames(3);  // 0.05 s played before the pause, 0.05 s after it: 0.01 s to go
    EXPECT_TRUE(s->isPlaying());
    // The seventh unpaused frame brings the time played to about 0.117 s, past the 0.11 s of the
    // clip.
    t.Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Record(), (Lines{"0 play pop_0 pop 1", "3 pause", "33 resume"}));
}

}  // namespace
