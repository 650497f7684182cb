#pragma once
// The app context: the app's identity settings (ids, revisions, store type, from
// assets/settings/PlatformContext.json) and its life: the first run, when the game was last
// played and installed, going to the background and coming back, quitting. A return from the
// background is either a resumed session, announced to the platform's listeners, or the expected
// end of a trip the app started itself, marked by the recover point. It also samples the frame
// rate for the profile. One lives on the platform's persistent holder for the whole run.
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class PlatformContext : public engine::Component {
  public:
    enum class StoreType {
        AppleStore = 0,
        GoogleStore = 1,
        Tstore = 2,
        OllehStore = 3,
        AmazonStore = 4,
        BlackBerryStore = 5,
        MacAppStore = 6,
        MetroStore = 7,
        WP8Store = 8,
        FacebookStore = 9,
    };
    static const char* StoreTypeName(StoreType type);

    static constexpr const char* kLastPlayedKey = "lastPlayed";
    static constexpr const char* kInstalledKey = "installed";
    static constexpr double kFpsSamplePeriod = 2.0;

    PlatformContext() = default;
    explicit PlatformContext(const engine::json::Json& settings) { ApplySettings(settings); }

    // The live context; none before the holder is made.
    static PlatformContext* Instance();

    // The editor-set fields from a settings object (unknown or mistyped members keep their
    // defaults, with a warning for the mistyped ones).
    void ApplySettings(const engine::json::Json& settings);

    std::string pubID;
    std::string appID;
    std::string appDisplayName;
    engine::Vector3 prePosition{};
    std::string revision;
    std::string sharedRevision;
    StoreType storeType = StoreType::GoogleStore;
    std::string storeKey;

    // No "lastPlayed" when the context was created; stays so for the run.
    bool isFirstRun = false;
    // The stored times, or now (UTC) when absent or unreadable.
    engine::SystemTime lastPlayed{};
    engine::SystemTime installed{};
    // Why the app is about to leave the foreground (the platform's recover point); empty when the
    // next return is an ordinary resume.
    const std::string& recoverPoint() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    std::string TypeName() const override { return "PlatformContext"; }

  private:
    engine::Routine CoSampleFrameRate();
    static void StoreLastPlayed();

    bool echoInput_ = false;
};
