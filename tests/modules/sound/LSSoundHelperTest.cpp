/*
 * Exercises the static sound helper from its stored settings through to what the audio system
 * really did. Tests call LSSoundHelper, step frames where a fade or a clip's end matters, and then
 * read the recorded audio events, the log or the preferences. Music tests rely on 60 frames making
 * one second, which turns frame counts into places on the fade's timeline. Preferences that should
 * count as stored from an earlier run have to be written before the first helper call.
 */
#include "modules/sound/LSSoundHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Value.h"
#include "engine/storage/Preferences.h"
#include "modules/sound/LSSound.h"
#include "sdk/device/Vibrator.h"
#include "support/Services.h"

namespace {

using engine::AudioEvent;
using engine::Preferences;
using OrvModule::LSSound::ClipInfo;
using OrvModule::LSSound::LSSound;
using OrvModule::LSSound::LSSoundHelper;
using OrvModule::LSSound::Vibration;

class LSSoundHelperTest : public support::ServicesTest {
  protected:
    // The recorder replaces the device's vibrator for the whole test. The member's initialiser has
    // already run when this body executes, so the pointer is not null here; the destructor
    // uninstalls it again because the installation is static.
    LSSoundHelperTest() { sdk::Vibrator::Install(vibrator); }
    ~LSSoundHelperTest() override { sdk::Vibrator::Install(nullptr); }

    engine::AudioSystem& Audio() { return Engine().System<engine::AudioSystem>(); }
    // "<kind> <source> <clip> <volume>" of what was recorded, frames left out.
    std::vector<std::string> Events(AudioEvent::Kind kind) {
        std::vector<std::string> out;
        for (auto& e : Audio().record())
            if (e.kind == kind) out.push_back(e.source + " " + e.clip + " " + engine::FormatFloat(e.volume));
        return out;
    }
    // The unscaled time at which the first event of that kind for that clip was recorded.
    double TimeOf(AudioEvent::Kind kind, const std::string& clip) {
        for (auto& e : Audio().record())
            if (e.kind == kind && e.clip == clip) return e.time;
        return -1;
    }

    std::shared_ptr<sdk::RecordingVibrator> vibrator = std::make_shared<sdk::RecordingVibrator>();
};

TEST_F(LSSoundHelperTest, FreshInstallHasEverythingOnAtFullVolume) {
    EXPECT_TRUE(LSSoundHelper::EnableSFX());
    EXPECT_TRUE(LSSoundHelper::EnableBGM());
    EXPECT_TRUE(LSSoundHelper::EnableHaptic());
    EXPECT_EQ(LSSoundHelper::VolumeMaster(), 1.f);
    EXPECT_EQ(LSSoundHelper::VolumeSFX(), 1.f);
    EXPECT_EQ(LSSoundHelper::VolumeBGM(), 1.f);
    EXPECT_FALSE(Preferences::HasKey("Sound.enableSFX"));  // reading stores nothing
}

TEST_F(LSSoundHelperTest, SwitchTable) {
    struct Switch {
        const char* key;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    const std::vector<Switch> switches = {
        {"Sound.enableSFX", [] { return LSSoundHelper::EnableSFX(); },
         [](bool v) { LSSoundHelper::EnableSFX(v); }},
        {"Sound.enableBGM", [] { return LSSoundHelper::EnableBGM(); },
         [](bool v) { LSSoundHelper::EnableBGM(v); }},
        {"Sound.enableHaptic", [] { return LSSoundHelper::EnableHaptic(); },
         [](bool v) { LSSoundHelper::EnableHaptic(v); }},
    };
    // One pass per switch takes the value through on, off, off and on again, looking at the
    // preference after each set. The fallback of -1 tells a missing key from a stored 0.
    for (const auto& s : switches) {
        s.set(true);  // unchanged: nothing stored
        EXPECT_FALSE(Preferences::HasKey(s.key)) << s.key;
        s.set(false);
        EXPECT_EQ(Preferences::GetInt(s.key, -1), 0) << s.key;
        EXPECT_FALSE(s.get());
        // Removing the key shows what the setter compares with: the value held in memory is still
        // false, so the next set(false) writes nothing although the preference is gone.
        Preferences::DeleteKey(s.key);
        s.set(false);  // unchanged again: still nothing stored
        EXPECT_FALSE(Preferences::HasKey(s.key)) << s.key;
        s.set(true);
        EXPECT_EQ(Preferences::GetInt(s.key, -1), 1) << s.key;
    }
}

TEST_F(LSSoundHelperTest, StoredSwitchesAreOnOnlyWhenExactlyOne) {
    // Written before the first helper call, since the stored values are picked up at set-up. A
    // value of 2 is neither on nor off as written by the setters and reads as off.
    Preferences::SetInt("Sound.enableSFX", 2);
    Preferences::SetInt("Sound.enableBGM", 0);
    Preferences::SetInt("Sound.enableHaptic", 1);
    Preferences::SetFloat("Sound.volumeSFX", 0.5f);
    Preferences::SetFloat("Sound.volumeMaster", 0.25f);
    EXPECT_FALSE(LSSoundHelper::EnableSFX());
    EXPECT_FALSE(LSSoundHelper::EnableBGM());
    EXPECT_TRUE(LSSoundHelper::EnableHaptic());
    EXPECT_EQ(LSSoundHelper::VolumeSFX(), 0.5f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.25f);  // applied at set-up
}

TEST_F(LSSoundHelperTest, EffectsPlayAtTheEffectsVolumeOnlyWhileOn) {
    LSSoundHelper::VolumeSFX(0.5f);
    LSSoundHelper::Play("match_default");
    // The call's own volume multiplies the effects volume: 0.5 * 0.5 = 0.25.
    LSSoundHelper::Play("match_down", 0.5f);
    EXPECT_EQ(Events(AudioEvent::Kind::Play), (std::vector<std::string>{"match_default_0 match_default 0.5",
                                                                        "match_down_0 match_down 0.25"}));
    LSSoundHelper::EnableSFX(false);
    LSSoundHelper::Play("match_default");
    LSSoundHelper::PlayOnce("combo1");
    // Still the two events from before the switch went off, so neither Play nor PlayOnce got
    // through.
    EXPECT_EQ(Events(AudioEvent::Kind::Play).size(), 2u);
}

TEST_F(LSSoundHelperTest, UncappedClipsGrowSourcesAndCappedOnesSkip) {
    // All three calls fall in one frame, so no earlier source has ended and each call needs a new
    // one, numbered 0 to 2.
    for (int i = 0; i < 3; ++i) LSSoundHelper::Play("special");
    EXPECT_EQ(
        Events(AudioEvent::Kind::Play),
        (std::vector<std::string>{"special_0 special 1", "special_1 special 1", "special_2 special 1"}));

    // With a cap of 2 the third call finds both sources busy, logs the warning and is dropped.
    // That leaves 3 + 2 = 5 play events in total.
    LSSoundHelper::SetMaxChannelForClip("special_stripe01", 2);
    for (int i = 0; i < 3; ++i) LSSoundHelper::Play("special_stripe01");
    EXPECT_EQ(LSSound::Instance().FindClipInfoByName("special_stripe01")->SourceCount(), 2u);
    EXPECT_TRUE(
        Log().Contains(engine::LogType::Warning,
                       "LSSoundHelper : ChannelCount(2) for clip[special_stripe01] exceeded. skipping.."));
    EXPECT_EQ(Events(AudioEvent::Kind::Play).size(), 5u);
    Frames(60);  // the short effects have ended: a source is free again
    LSSoundHelper::Play("special_stripe01");
    EXPECT_EQ(Events(AudioEvent::Kind::Play).size(), 6u);
}

TEST_F(LSSoundHelperTest, PlayOnceWaitsForTheClipToEnd) {
    LSSoundHelper::PlayOnce("combo1");
    // The clip is still playing from the line above, so this call adds no event. After Stop the
    // same call plays again.
    LSSoundHelper::PlayOnce("combo1");
    EXPECT_EQ(Events(AudioEvent::Kind::Play).size(), 1u);
    EXPECT_TRUE(LSSoundHelper::IsPlaying("combo1"));
    LSSoundHelper::Stop("combo1");
    EXPECT_FALSE(LSSoundHelper::IsPlaying("combo1"));
    LSSoundHelper::PlayOnce("combo1");
    EXPECT_EQ(Events(AudioEvent::Kind::Play).size(), 2u);
}

TEST_F(LSSoundHelperTest, AnUnknownClipIsReportedAndNothingPlays) {
    LSSoundHelper::Play("no_such_clip");
    EXPECT_FALSE(LSSoundHelper::IsPlaying("no_such_clip"));
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Can't_found_audio_clip_-_no_such_clip"));
    EXPECT_TRUE(Audio().record().empty());
    LSSoundHelper::PlayBGM("no_such_music");
    EXPECT_TRUE(
        Log().Contains(engine::LogType::Error, "LSSound.PlayBGM fail : clip not found no_such_music"));
    // The failed music request has not even created the channel it was meant for.
    EXPECT_EQ(LSSound::Instance().Channel(0), nullptr);
}

TEST_F(LSSoundHelperTest, MusicCrossFadeTimeline) {
    LSSoundHelper::PlayBGM("bgm_play");
    Frames();  // the fade's first update: nothing was audible, so the new music starts at once
    EXPECT_EQ(Events(AudioEvent::Kind::Play), std::vector<std::string>{"bgm_play_0 bgm_play 1"});
    Frames(60);
    // Taken after a full second of audible music, so this change has something to fade out, unlike
    // the first one.
    const double changed = engine::Time::unscaledTime();
    LSSoundHelper::PlayBGM("bgm_main");
    Frames(120);
    const double step = 1.0 / 60;
    // 0.5 s out, 0.3 s of silence, the new music at full volume, the old one stopped 0.5 s later.
    const double started = TimeOf(AudioEvent::Kind::Play, "bgm_main");
    const double stopped = TimeOf(AudioEvent::Kind::Stop, "bgm_play");
    // The expected gap is 0.5 s of fade plus 0.3 s of silence. Steps happen on frame boundaries,
    // so anything from 0.8 s to two frames more (about 0.833 s) is accepted.
    EXPECT_NEAR(started - changed, 0.8 + step, step + 1e-6);
    EXPECT_NEAR(stopped - started, 0.5, step + 1e-6);
    EXPECT_EQ(Events(AudioEvent::Kind::Play).back(), "bgm_main_0 bgm_main 1");
    // Finds the first moment the old music reached volume 0. The check on silentFrom keeps later
    // zero-volume events from overwriting it, and -1 stands for not found yet.
    double silentFrom = -1;
    for (auto& e : Audio().record())
        if (e.kind == AudioEvent::Kind::Volume && e.clip == "bgm_play" && e.volume == 0 && silentFrom < 0)
            silentFrom = e.time;
    EXPECT_NEAR(silentFrom - changed, 0.5 + step, step + 1e-6);
    EXPECT_TRUE(LSSoundHelper::IsPlaying("bgm_main"));
    EXPECT_FALSE(LSSoundHelper::IsPlaying("bgm_play"));
}

TEST_F(LSSoundHelperTest, AskingForTheMusicAlreadyPlayingKeepsIt) {
    LSSoundHelper::PlayBGM("bgm_main");
    Frames(10);
    LSSoundHelper::PlayBGM("bgm_main");  // the level map asks again on every visit
    // Two seconds is longer than a whole cross-fade (0.5 + 0.3 + 0.5 = 1.3 s), so a restart or a
    // delayed stop would have shown up in the record by now.
    Frames(120);
    EXPECT_TRUE(LSSoundHelper::IsPlaying("bgm_main"));
    EXPECT_TRUE(Events(AudioEvent::Kind::Stop).empty());
    EXPECT_EQ(Events(AudioEvent::Kind::Play).size(), 1u);
}

TEST_F(LSSoundHelperTest, ANewChangeDuringAFadeDropsTheOldFadesPendingSteps) {
    LSSoundHelper::PlayBGM("bgm_play", 0, true, false);
    Frames();
    LSSoundHelper::PlayBGM("bgm_main");
    Frames(10);  // bgm_play is fading out; bgm_main's start is still ahead
    // Ten frames are about 0.17 s, well inside the 0.5 s fade-out. The last argument is false, so
    // this start does not go through a fade of its own.
    LSSoundHelper::PlayBGM("bgm_play", 0, true, false);
    // Long enough to pass the moment 0.8 s after the request at which bgm_main would have started
    // had its pending step survived.
    Frames(120);
    // The first fade jumped to its end: bgm_main never started and bgm_play was not stopped by it.
    EXPECT_EQ(TimeOf(AudioEvent::Kind::Play, "bgm_main"), -1);
    EXPECT_TRUE(LSSoundHelper::IsPlaying("bgm_play"));
    // Exactly one voice of bgm_play is heard.
    EXPECT_EQ(Events(AudioEvent::Kind::Play),
              (std::vector<std::string>{"bgm_play_0 bgm_play 1", "bgm_play_0 bgm_play 1"}));
}

TEST_F(LSSoundHelperTest, SwitchingMusicOffFadesEveryChannelOut) {
    LSSoundHelper::PlayBGM("bgm_main", 0, true, false);
    LSSoundHelper::PlayBGM("bgm_play", 1, true, false);
    Frames();
    // Two channels are playing, and switching off has to reach both, not just channel 0.
    LSSoundHelper::EnableBGM(false);
    EXPECT_EQ(Preferences::GetInt("Sound.enableBGM", -1), 0);
    Frames(20);
    EXPECT_TRUE(Events(AudioEvent::Kind::Stop).empty());  // still fading
    // The first 20 frames are about 0.33 s and the 40 together about 0.67 s, so the stops must
    // fall between the two checks, which fits a 0.5 s fade.
    Frames(20);
    EXPECT_EQ(Events(AudioEvent::Kind::Stop).size(), 2u);
    LSSoundHelper::PlayBGM("bgm_main");  // music off: nothing starts
    Frames(60);
    EXPECT_FALSE(LSSoundHelper::IsPlaying("bgm_main"));
}

TEST_F(LSSoundHelperTest, TheMusicVolumeIsReadAtTheNextStart) {
    LSSoundHelper::VolumeBGM(0.4f);
    EXPECT_EQ(Preferences::GetFloat("Sound.volumeBGM", -1), 0.4f);
    LSSoundHelper::PlayBGM("bgm_main", 0, true, false);
    // With the last argument false the play event is there without stepping a frame, and it
    // carries the stored music volume.
    EXPECT_EQ(Events(AudioEvent::Kind::Play), std::vector<std::string>{"bgm_main_0 bgm_main 0.4"});
    LSSoundHelper::VolumeMaster(0.5f);
    // The master volume goes straight to the listener and not into the volume of the sources.
    EXPECT_EQ(engine::AudioListener::volume(), 0.5f);
}

TEST_F(LSSoundHelperTest, StoppingAnEmptyChannelIsReported) {
    LSSoundHelper::StopBGM(3);  // no such channel: nothing
    LSSound::Instance().PlayBGM("bgm_main", 1, 1, true, false);
    LSSoundHelper::StopBGM(0);  // channel 0 exists now, without an entry
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_"));
    // The report about channel 0 must leave the music that plays on the other channel alone.
    EXPECT_TRUE(LSSoundHelper::IsPlaying("bgm_main"));
}

TEST_F(LSSoundHelperTest, VibrationNeedsTheDeviceAndTheSwitch) {
    LSSoundHelper::Vibrate(20, Vibration::IOSVibrationType::HEAVY);
    LSSoundHelper::Vibrate(1, Vibration::IOSVibrationType::LIGHT);
    EXPECT_EQ(vibrator->Calls(), (std::vector<int64_t>{20, 1}));
    LSSoundHelper::EnableHaptic(false);
    LSSoundHelper::Vibrate(20, Vibration::IOSVibrationType::HEAVY);
    EXPECT_EQ(vibrator->Calls().size(), 2u);
}

TEST_F(LSSoundHelperTest, ADeviceThatCannotVibrateIsNeverAsked) {
    // The argument false makes this recorder a device that cannot vibrate. The haptic switch stays
    // on, so an empty call list is due to the device alone.
    auto still = std::make_shared<sdk::RecordingVibrator>(false);
    sdk::Vibrator::Install(still);
    LSSoundHelper::Vibrate(20, Vibration::IOSVibrationType::HEAVY);
    EXPECT_TRUE(still->Calls().empty());
}

TEST_F(LSSoundHelperTest, SourcesLiveUnderThePersistentSoundObject) {
    LSSoundHelper::Play("btn_default");
    engine::GameObject* parent = Engine().Find("+LSSound");
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->scene()->persistent());
    // The source is looked up below the parent itself, so a source of that name elsewhere would
    // not do.
    EXPECT_NE(parent->transform().Find("btn_default_0"), nullptr);
}

// Every clip the board, the specials and the obstacles play, found by grepping src/ for the play
// calls; the names built at run time are spelled out (combo steps, lava cake crashes 1-3, the
// special pieces' birth sounds, the rainbow's chain clears, the cage's ice or bars).
TEST_F(LSSoundHelperTest, EveryClipTheBoardPlaysIsRegisteredWithATone) {
    static constexpr const char* kPlayed[] = {
        // board
        "match_move", "match_default", "match_down", "match_combo01", "match_combo02", "match_combo03",
        "match_lampclear", "special_make", "special_stripe01", "special_stripe02", "make_item", "shuffle",
        "bonus_special", "level_complete02",
        // specials
        "special", "special_make_bomb", "special_make_rainbow", "special_bomb01", "special_bomb02",
        "special_stripe03", "special_rainbow01_1", "special_rainbow01_2", "special_rainbow02", "rainbow",
        "line", "generator_release",
        // obstacles
        "match_lampon", "match_mystery", "combo1", "box_break", "cage_break", "tire_break", "shade_break",
        "jelly_break", "jelly_increase", "ice_break01", "ice_break02", "metalbrick", "curtain",
        "dounut_destroy", "timebomb_ticking", "timebomb_break", "timebomb_explode", "blocker_spreader01",
        "blocker_spreader02", "blocker_spreader03", "fish_move", "fish_goal", "sinker_goal", "butterfly"};
    // No frame is stepped in this loop, and each name is played once. The trace names the clip in
    // a failure message, since the assertions themselves look the same for all of them.
    for (const char* name : kPlayed) {
        SCOPED_TRACE(name);
        LSSoundHelper::Play(name);
        ClipInfo* info = LSSound::Instance().FindClipInfoByName(name);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->clip(), nullptr);
        EXPECT_TRUE(info->clip()->generated);  // a tone of its own, not the missing-sound placeholder
    }
    EXPECT_FALSE(Log().ContainsSubstring("Can't_found_audio_clip"));
    // One play event per listed name, so a clip that is registered but silently skipped would be
    // noticed here.
    EXPECT_EQ(Events(AudioEvent::Kind::Play).size(), std::size(kPlayed));
}

}  // namespace
