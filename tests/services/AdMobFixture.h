#pragma once
// The ad network fronts' tests: the platform's services over SQLite in the test's data folder,
// the recording ad network (its events from its own thread), attribution and game-analytics
// fakes, and helpers that read what reached each sink.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "platform/PlatformFixture.h"
#include "sdk/ads/RecordingAdNetwork.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/gameanalytics/GameAnalyticsSdk.h"

namespace admob_test {

class AdMobTest : public platform_test::PlatformTest {
  protected:
    AdMobTest() {
        sdk::AdNetwork::Install(network);
        sdk::Attribution::Install(attribution);
        sdk::GameAnalyticsSdk::Install(analytics);
        engine::AudioListener::SetPause(false);
    }
    ~AdMobTest() override {
        sdk::AdNetwork::Install(nullptr);
        sdk::Attribution::Install(nullptr);
        sdk::GameAnalyticsSdk::Install(nullptr);
        engine::AudioListener::SetPause(false);
    }

    // The event log's "impression" values, one text per line ("chance|video|RecordingAdapter|3").
    std::vector<std::string> Impressions() const {
        std::vector<std::string> out;
        for (auto& line : EventLog("impression")) {
            std::string text;
            for (auto& v : line["values"]) text += (text.empty() ? "" : "|") + v.get<std::string>();
            out.push_back(text);
        }
        return out;
    }
    // Attribution events as "name k=v k=v".
    std::vector<std::string> Attributions() const {
        std::vector<std::string> out;
        for (auto& e : attribution->Events()) {
            std::string text = e.name;
            for (auto& [k, v] : e.values) text += " " + k + "=" + v;
            out.push_back(text);
        }
        return out;
    }
    // Game-analytics ad events as "Action AdType sdk placement".
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (auto& e : analytics->AdEvents())
            out.push_back(std::string(sdk::GAAdActionName(e.action)) + " " + sdk::GAAdTypeName(e.type) + " " +
                          e.sdkName + " " + e.placement);
        return out;
    }
    // Asserts (non-fatal) raised so far, by their message.
    bool Asserted(const std::string& message) const {
        std::string underscored = message;
        for (char& c : underscored)
            if (c == ' ') c = '_';
        return env.log.ContainsSubstring("[ASSERT]_" + underscored);
    }

    std::shared_ptr<sdk::RecordingAdNetwork> network = std::make_shared<sdk::RecordingAdNetwork>();
    std::shared_ptr<sdk::RecordingAttribution> attribution = std::make_shared<sdk::RecordingAttribution>();
    std::shared_ptr<sdk::RecordingGameAnalytics> analytics = std::make_shared<sdk::RecordingGameAnalytics>();
};

}  // namespace admob_test
