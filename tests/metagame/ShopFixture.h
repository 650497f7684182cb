#pragma once
// The shop's screens over the recording store: the game's popups, the shipped catalogue with one
// bundle of the test's own ("continue2": 2000 coins, 2 hours of infinite lives and the starter
// marker) and an hour of infinite lives added to the once-only "continue1", the store prepared,
// and a first theme of 35 levels to clear.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/HeartSystem.h"
#include "metagame/StoreFixture.h"
#include "metagame/Wallet.h"
#include "modules/time/TimerManager.h"
#include "screens/popups/PopupsFixture.h"
#include "support/Catalogue.h"

namespace shop_test {

class ShopTest : public support::StoreTestOn<popups_test::PopupsTest> {
  protected:
    static constexpr const char* kHeartBundle = "continue2";

    ShopTest() : StoreTestOn(std::vector<int>{35, 5}) {
        auto catalogue = support::ShippedCatalogue();
        for (auto& entry : catalogue["shopItems"])
            if (entry["id"] == kHeartBundle)
                entry["rewards"] = engine::json::Json::parse(
                    R"([{"itemId": "coin", "count": 2000}, {"itemId": "hearttime", "count": 2},
                        {"itemId": "starter_pkg", "count": 1}])");
            else if (entry["id"] == "continue1")
                entry["rewards"].push_back({{"itemId", "hearttime"}, {"count", 1}});
        UseCatalogue(catalogue.dump());
        Prepare();
    }

    // The first n levels of the first theme cleared.
    void Clear(int n) {
        for (int i = 0; i < 35; ++i) FirstThemeLevel(i)->record().Cleared = i < n;
    }
    // Minutes of infinite lives left; 0 when none run.
    static long long InfiniteMinutes() {
        auto& timers = OrvModule::TimeUtility::TimerManager::Instance();
        const auto end = timers.GetEndTime(TimerTypeImpl::InfiniteHeart);
        if (!end || !timers.IsRunning(TimerTypeImpl::InfiniteHeart)) return 0;
        return std::lround(std::chrono::duration<double>(*end - engine::Time::UtcNow()).count() / 60);
    }
    std::string TextOf(const std::string& path) {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : "<no text at " + path + ">";
    }
    static std::string SpriteOf(const engine::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "";
    }
    bool Active(const std::string& path) {
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
};

}  // namespace shop_test
