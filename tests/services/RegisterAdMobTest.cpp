// The module registered as the game registers it, under the ad manager with the shipped
// configuration, over the desktop network: a rewarded video plays through the card, and a unit
// that never fills asks again 30 s after each failure.
#include "services/RegisterAdMob.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "platform/Debugger.h"
#include "sdk/ads/AdCard.h"
#include "sdk/ads/SimAdNetwork.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "services/AdManager.h"
#include "services/AdMobVideoImpl.h"
#include "support/LevelData.h"
#include "support/Services.h"

namespace {

// Drives the registered ad module end to end and judges it by the ad log, the audio pause flag and
// the recover point. The fixture installs a scripted remote config and registers the module; each
// test then calls Network() before Make(), and Frames() moves the simulated load, card countdown
// and retry delay forward. Lines() reads back what the network logged for one format, and Events()
// drops the frame numbers where only the order matters. Card, network, remote config and audio
// pause are global, so the destructor closes or resets them for the next test.
class RegisterAdMobTest : public support::ServicesTest {
  protected:
    RegisterAdMobTest() {
        remote->script.outcome = sdk::RecordingRemoteConfig::Outcome::Pending;
        sdk::RemoteConfig::Install(remote);
        Larkspire::Promotion::RegisterAdMob();
    }
    ~RegisterAdMobTest() override {
        if (auto* card = sdk::AdCard::Current()) card->Close();
        Larkspire::Promotion::UnregisterAdMob();
        sdk::AdNetwork::Install(nullptr);
        remote->Join();
        sdk::RemoteConfig::Install(nullptr);
        engine::AudioListener::SetPause(false);
    }
    void Network() { sdk::AdNetwork::Install(std::make_shared<sdk::SimAdNetwork>()); }
    AdManager* Make() { return engine::GameObject::Create("AdManager")->AddComponent<AdManager>(); }
    // ads.log as "frame event format" lines of one format.
    std::vector<std::string> Lines(const std::string& format) {
        // A log entry without a "format" key reads as "" and is passed over when a real format is
        // asked for.
        std::vector<std::string> out;
        std::ifstream in(dir.Path() / "data" / "ads.log");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j.value("format", "") != format) continue;
            out.push_back(std::to_string(j["frame"].get<int64_t>()) + " " + j["event"].get<std::string>());
        }
        return out;
    }
    static std::vector<std::string> Events(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (auto& l : lines) out.push_back(l.substr(l.find(' ') + 1));
        return out;
    }

    std::shared_ptr<sdk::RecordingRemoteConfig> remote = std::make_shared<sdk::RecordingRemoteConfig>();
};

TEST_F(RegisterAdMobTest, ARewardedVideoPlaysThroughTheCardAndReloads) {
    Network();
    AdManager* manager = Make();
    ASSERT_NE(manager->VideoInst, nullptr);
    EXPECT_NE(dynamic_cast<Larkspire::Promotion::AdMobVideoImpl*>(manager->VideoInst.get()), nullptr)
        << "the registered factory made our front";
    EXPECT_FALSE(manager->IsPossibleToShowVideo());
    // The no-fill test below measures 60 frames between a request and its answer, so 61 leaves one
    // to spare.
    Frames(61);
    ASSERT_TRUE(manager->IsPossibleToShowVideo());

    std::vector<bool> results;
    manager->ShowVideo("video", [&](bool rewarded) { results.push_back(rewarded); });
    ASSERT_NE(sdk::AdCard::Current(), nullptr);
    EXPECT_TRUE(engine::AudioListener::pause());
    Frames(1);
    EXPECT_EQ(Larkspire::Platform::RecoverPoint(), "rewardvideoads");
    // 300 frames are 5 s at 60 frames a second, by which time the countdown has to be over.
    Frames(300);
    ASSERT_TRUE(sdk::AdCard::Current()->CountdownDone());
    sdk::AdCard::Current()->Close();
    Frames(2);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(Larkspire::Platform::RecoverPoint(), "");
    EXPECT_EQ(manager->ImpressionCount(), 1);
    // The trailing "request" is the reload that follows the destroyed ad; it has to be logged
    // within the two frames after Close(), which is why 60 more frames are enough below.
    EXPECT_EQ(Events(Lines("rewarded")), (std::vector<std::string>{"request", "loaded", "show", "opening", "paid",
                                                                   "reward", "closed", "destroy", "request"}));
    Frames(60);
    EXPECT_TRUE(manager->IsPossibleToShowVideo()) << "the next video is loaded";
}

TEST_F(RegisterAdMobTest, ANoFillUnitAsksAgainThirtySecondsAfterEachFailure) {
    // One scripted outcome serves every load: the three requests below all fail with it. The file
    // is written before the network and the manager exist, so both start with it in place.
    support::WriteFile(dir.Path() / "data" / "settings" / "SimAdNetwork.json",
                       R"({"units":{"*":{"loads":["nofill:No fill"]}}})");
    Network();
    Make();
    // Two full rounds of 60 frames to fail and 1800 to wait, then 61 for the third failure: 3781
    // frames in all.
    Frames(2 * (60 + 1800) + 61);
    auto lines = Lines("rewarded");
    // Each new request first destroys the ad that failed.
    EXPECT_EQ(std::erase_if(lines, [](const std::string& l) { return l.ends_with(" destroy"); }), 2);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(Events(lines), (std::vector<std::string>{"request", "failed", "request", "failed", "request", "failed"}));
    // stoll stops at the blank, so "1860 request" gives 1860.
    auto frame = [&](size_t i) { return std::stoll(lines[i]); };
    EXPECT_EQ(frame(1) - frame(0), 60);
    EXPECT_EQ(frame(2) - frame(1), 1800);
    EXPECT_EQ(frame(4) - frame(3), 1800);
}

}  // namespace
