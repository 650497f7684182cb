#pragma once
// The app's bootstrap component in the engine scene "Play", alive for the whole run. Created: sets
// the engine up, chooses the level data set, starts the platform and loads the level data.
// Started: quests, the time service's clock offset, advertising, an unfinished level's clear log
// and the first page. While the app runs it reacts to wallet changes, relays analytics event names
// and records the last visit at every pause and at quit.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "metagame/PackSaleHelper.h"

namespace Larkspire {
struct InventoryItem;
}
namespace engine {
class GameObject;
}

class Director : public engine::Component {
  public:
    static constexpr const char* kBeginnerBundleShowKey = PackSaleHelper::BEGINNER_BUNDLE_SHOW;
    static constexpr const char* kClearInfoLogKey = "CLEAR_INFO_LOG_KEY";
    static constexpr const char* kTimeServicePath = "/api/time.php";

    static const std::array<const char*, 17> PUSHABLE_BUNDLE_ITEMS;
    // Calendar times without zone: 2020-05-01 00:00 and 2020-06-01 00:00.
    static engine::SystemTime anniversaryEventStartTime();
    static engine::SystemTime anniversaryEventEndTime();
    // Server UTC minus device UTC; 0 until the time service answers.
    static inline double gapTotalSeconds = 0;
    static constexpr bool IsNotchDevice = false;

    // Set by `--level N`: the first page is "PlayScene" on that level of the first theme (0-based),
    // with no booster and no life spent.
    static inline std::optional<int> firstLevelIndex;
    // Set by `--editor N`: the first page is the level editor "LevelEditorScene" on that level.
    static inline std::optional<int> firstEditorIndex;

    // The second analytics service's object: kept across scene loads.
    engine::Ref<engine::GameObject> gameStats;

    // Splits the clear-info record at "#" and logs "Clearinfo" with ten values; a record of fewer
    // than seven fields is not logged.
    static void ClearInfoLog(int cleared, const std::string& info);
    // Device UTC now plus the offset.
    static engine::SystemTime GetServerTime();
    // Strictly inside the anniversary window, by calendar values.
    static bool IsAnniversaryEventTime();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // GETs the time service once; an error, an unreadable body or a year outside 2000-2100
    // changes nothing. Started on start and at every resume.
    engine::Routine CoGetServerTime();
    // Waits a second, then up to nine more while the analytics check runs; runs the action when
    // the service is usable.
    engine::Routine CoWaitAnalyticsInit(std::function<void()> action);

    void OnChangeItem(const Larkspire::InventoryItem* item, int change);
    void HandleOnChangedItem(const Larkspire::InventoryItem* item, int change);
    void OnLogEventToAnalytics(const std::string& eventName);

    // "LAST_VISIT_DATE": today's local date at midnight in the culture's date-time form.
    static void StoreLastVisitDate();

    // Back to no offset (tests).
    static void Reset() { gapTotalSeconds = 0; }

    std::string TypeName() const override { return "Director"; }

  private:
    void EnterFirstPage();

    engine::Subscription changeItem, logEventToAnalytics, pushedItems;
};
