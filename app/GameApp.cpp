#include "app/GameApp.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DateFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/UniformRandom.h"
#include "engine/core/ValueJson.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/net/NetWorkers.h"
#include "engine/render/Camera.h"
#include "engine/render/GameWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "metagame/IAPHelper.h"
#include "metagame/ItemManager.h"
#include "metagame/Tillbox.h"
#include "metagame/TillboxContext.h"
#include "modules/LSTool.h"
#include "modules/locator/DependencyResolverManager.h"
#include "modules/network/NetworkChecker.h"
#include "modules/security/PlayerSecurePrefs.h"
#include "modules/time/ServerTime.h"
#include "platform/Alarm.h"
#include "platform/Context.h"
#include "platform/ControlCenter.h"
#include "platform/DebuggerInstance.h"
#include "platform/PlatformStartup.h"
#include "platform/SystemAlertDemo.h"
#include "platform/consent/LSConsent.h"
#include "screenfw/EscapeButtonHandler.h"
#include "screenfw/PageManager.h"
#include "screenfw/PopupManager.h"
#include "screenfw/ScreenTrace.h"
#include "screenfw/demo/DirectorDemo.h"
#include "screenfw/demo/PagerDemo.h"
#include "screenfw/demo/UiDemo.h"
#include "screenfw/director/Scene.h"
#include "screenfw/spritekit/LSTool.h"
#include "screenfw/widgets/OrientationObserver.h"
#include "screenfw/widgets/WidgetTemplates.h"
#include "screens/Director.h"
#include "screens/Function.h"
#include "screens/GameScene.h"
#include "screens/LoadingHandler.h"
#include "screens/PlayLineCheck.h"
#include "screens/PlayScene.h"
#include "screens/demo/AnniversaryDemo.h"
#include "screens/demo/ScrollDemo.h"
#include "screens/map/LobbyAutoplay.h"
#include "sdk/ads/AdNetworkDemo.h"
#include "services/AdManager.h"
#include "services/AppsFlyerCustomSender.h"
#include "services/AppsFlyerManager.h"
#include "services/HelpShiftManager.h"
#include "services/InitializeGooglePlayGames.h"
#include "services/RegisterAdMob.h"
#include "services/demo/MatchDemo.h"
#include "services/promotion/Banner.h"
#include "services/promotion/Interstitial.h"
#include "services/promotion/Video.h"

namespace floe {
namespace {

// Paces headless frames to the wall clock when asked: frame i ends no earlier than i/60 s after
// the first, so loopback servers see the game's timing as a player's device would.
class FramePacer {
  public:
    explicit FramePacer(bool realtime) : realtime_(realtime), start_(std::chrono::steady_clock::now()) {}
    void AfterFrame() {
        if (!realtime_) return;
        ++frames_;
        std::this_thread::sleep_until(start_ + std::chrono::microseconds(frames_ * 1000000 / 60));
    }

  private:
    bool realtime_;
    std::chrono::steady_clock::time_point start_;
    int64_t frames_ = 0;
};

// --server-time: the server time made after the first scene, one JSON line per state it takes.
void StartServerTime(const std::string& source) {
    using OrvModule::TimeUtility::ServerTime;
    ServerTime::onServerTimeStateChangedHandler.Add([](OrvModule::TimeUtility::ServerTimeState state) {
        nlohmann::ordered_json line;
        line["frame"] = engine::Time::frameCount();
        line["state"] = OrvModule::TimeUtility::ServerTimeStateName(state);
        line["serverTime"] = engine::DateFormat::FormatUtc(ServerTime::Instance().GetServerTime(false),
                                                           "yyyy-MM-ddTHH:mm:ss.fffZ");
        std::fputs((line.dump() + "\n").c_str(), stdout);
        std::fflush(stdout);
    });
    ServerTime& serverTime = ServerTime::Instance();
    if (source == "larkspire") serverTime.SwitchToLarkspire();
}

// A level played headless ends by itself; this many frames (an hour of play) is a hang.
constexpr int kPlayFrameCap = 60 * 60 * 60;

// The chosen level of the first theme as a copy for play; none (with the reason printed) otherwise.
std::shared_ptr<Data::Level> ChooseLevel(const std::shared_ptr<Data::Root>& root, int index,
                                         const char* flag = "--level") {
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    if (!theme) {
        std::fprintf(stderr, "floe: %s: the level data has no theme\n", flag);
        return nullptr;
    }
    Data::Level* level = theme->LevelAt(index);
    if (!level) {
        std::fprintf(stderr, "floe: %s wants 0..%d (the first theme's levels), not %d\n", flag,
                     theme->LevelCount() - 1, index);
        return nullptr;
    }
    return std::make_shared<Data::Level>(level->CopyForPlay());
}

// The level's driver from the flags.
PlayScene::Setup PlaySetup(const AppOptions& options, std::shared_ptr<Data::Level> level,
                           std::shared_ptr<PlayLineCheck> check) {
    PlayScene::Setup setup;
    setup.level = std::move(level);
    // The boot has seeded the engine's source already; the page draws the level's seed from it.
    setup.onPage = true;
    setup.continues = options.continues;
    if (options.autoplay) {
        setup.mode = PlayDriver::Mode::Autoplay;
    } else if (!options.moves.empty()) {
        setup.mode = PlayDriver::Mode::Moves;
        setup.moves = *ParsePlayMoves(options.moves, nullptr);
    }
    setup.output = [check](const std::string& line) {
        if (check) check->Line(line);
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    return setup;
}

// Headless play of the level: until its fail or clear popup opens, its moves are made, or its script
// has played and the board settled. Answers the exit code.
int RunLevelHeadless(engine::Engine& engine, const AppOptions& options, const engine::InputScript* script) {
    const bool scripted = script != nullptr;
    bool scriptStarted = false;
    const int cap = options.frames >= 0 ? options.frames : kPlayFrameCap;
    FramePacer pacer(options.realtime);
    for (int i = 0; i < cap && !engine.QuitRequested(); ++i) {
        engine.StepFrames(1);
        pacer.AfterFrame();
        // The driver comes with the "Play" scene, after the loading screen.
        PlayDriver* driver = PlayScene::Driver();
        if (!driver) continue;
        if (scripted && !scriptStarted) {
            if (!driver->Playing()) continue;
            script->Play();
            scriptStarted = true;
            continue;
        }
        if (scripted && !driver->Finished() && !engine::InputScript::Playing() &&
            (driver->Settled() || PlayDriver::GameOverPopupOpen()))
            driver->Finish();
        if (driver->Finished()) return 0;
    }
    PlayDriver* driver = PlayScene::Driver();
    if (!driver) {
        std::fprintf(stderr, "floe: the play page never opened\n");
        return 1;
    }
    driver->Finish();
    if (options.frames >= 0) return 0;
    std::fprintf(stderr, "floe: the level did not end in %d frames\n", cap);
    return 1;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// --popup: opens its popup once the first page has entered and no page or popup change runs (a
// popup the page opens on its own, the daily wheel say, would refuse it). Answers false
// (with the reason printed) when no popup has that name by then.
class PopupOpener {
  public:
    explicit PopupOpener(const AppOptions& options) : name_(options.popup) {
        if (!options.popupParam.empty())
            param_ = engine::JsonToValue(*engine::json::Parse(options.popupParam));
    }
    bool Step() {
        if (name_.empty() || done_ || !PageManager::CurrentPage() || PageManager::IsChanging() ||
            PopupManager::IsChanging())
            return true;
        done_ = true;
        if (!PopupManager::Has(name_)) {
            std::fprintf(stderr, "floe: --popup: no popup named %s in this scene\n", name_.c_str());
            return false;
        }
        PopupManager::Show(name_, param_);
        return true;
    }

  private:
    std::string name_;
    engine::Value param_;
    bool done_ = false;
};

// --ad-preview: once the director has started (its first page entered), the rewarded video through
// the manager as soon as it is loaded; the interstitial and the banner straight through their fronts,
// past the interstitial gate. At a full-screen ad's close one JSON line on stdout.
class AdPreview {
  public:
    explicit AdPreview(const AppOptions& options) : kind_(options.adPreview) {}
    void Step() {
        if (kind_.empty() || done_ || !PageManager::CurrentPage() || PageManager::IsChanging()) return;
        AdManager* ads = AdManager::Instance();
        if (!ads) return;
        if (kind_ == "video") {
            if (!ads->VideoInst || !ads->VideoInst->IsLoaded()) return;
            done_ = true;
            ads->ShowVideo("video", [](bool rewarded) { Print("video", "rewarded", rewarded); });
        } else if (kind_ == "interstitial") {
            auto& ad = ads->InterstitialInst;
            if (!ad) return;
            if (ad->IsLoadable()) ad->Load(nullptr);
            if (!ad->IsLoaded()) return;
            done_ = true;
            ad->Show("preview", nullptr, [](bool clicked) { Print("interstitial", "clicked", clicked); });
        } else if (kind_ == "banner") {
            auto& banner = ads->BannerInst;
            if (!banner) return;
            done_ = true;
            banner->Initialize();
            std::weak_ptr<Larkspire::Promotion::Banner> weak = banner;
            banner->Load([weak](bool success) {
                if (auto b = weak.lock(); b && success && b->IsLoaded() && !b->IsHidden()) b->Show();
            });
        }
    }

  private:
    static void Print(const char* kind, const char* what, bool value) {
        nlohmann::ordered_json line;
        line["adPreview"] = kind;
        line[what] = value;
        std::fputs((line.dump() + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    std::string kind_;
    bool done_ = false;
};

// --buy: once the first page has entered and no page change runs, buys the catalogue shop item
// through the store (its sheet waits for the player or the script) and prints the answer. Answers
// false (with the reason printed) when the catalogue has no such item.
class BuyStarter {
  public:
    explicit BuyStarter(const AppOptions& options) : id_(options.buy) {}
    bool Step() {
        if (id_.empty() || done_ || !PageManager::CurrentPage() || PageManager::IsChanging()) return true;
        // The store context prepares the store at start; its answer is waited for a moment.
        const Larkspire::Store::IAPHelper* bridge = Larkspire::Store::IAPHelper::Instance();
        if (bridge && !bridge->IsInitialized()) {
            if (!asked_) Larkspire::Store::Tillbox::PrepareStore(nullptr);  // answered "already" if under way
            asked_ = true;
            if (++waited_ < kStoreWaitFrames) return true;
        }
        done_ = true;
        TillboxContext* catalogue = Larkspire::Context::Tillbox();
        if (!catalogue || !catalogue->GetShopItemByID(id_)) {
            std::fprintf(stderr, "floe: --buy: the catalogue has no shop item %s\n", id_.c_str());
            return false;
        }
        ItemManager::BuyItem(id_, [id = id_](bool ok) {
            nlohmann::ordered_json line;
            line["buy"] = id;
            line["ok"] = ok;
            std::fputs((line.dump() + "\n").c_str(), stdout);
            std::fflush(stdout);
        });
        return true;
    }

  private:
    static constexpr int kStoreWaitFrames = 120;
    std::string id_;
    bool done_ = false;
    int waited_ = 0;
    bool asked_ = false;
};

// A scripted headless run without --frames plays until its script has played; this many frames (an
// hour of play) is a hang.
constexpr int kScriptFrameCap = 60 * 60 * 60;

void PrintNoWindow(const std::string& why) {
    std::fprintf(stderr,
                 "floe: cannot open a window (%s).\n"
                 "floe: on a machine without a display, run headless: floe --headless --frames N "
                 "[--screenshot out.png]\n",
                 why.c_str());
}

}  // namespace

std::optional<engine::SystemTime> ParseNowFlag(const std::string& text) {
    if (auto t = engine::DateFormat::ParseUtc(text, "yyyy-MM-ddTHH:mm:ssZ")) return t;
    return engine::DateFormat::ParseUtc(text, "yyyy-MM-ddTHH:mm:ss.fffZ");
}

std::optional<std::chrono::seconds> ParseTzFlag(const std::string& text) {
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
    for (size_t i : {1, 2, 4, 5})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    if (minutes > 59 || hours * 60 + minutes > 14 * 60) return std::nullopt;
    const std::chrono::seconds offset = std::chrono::hours(hours) + std::chrono::minutes(minutes);
    return text[0] == '-' ? -offset : offset;
}

int RunGame(const AppOptions& options) {
    engine::Log::SetEcho(true);
    if (!options.dataDir.empty()) engine::DataFolder::SetPath(options.dataDir);
    if (options.seedGiven) {
        engine::UniformRandom::Seed(options.seed);
        LSCommon::LSTool::Seed(static_cast<int32_t>(options.seed));
    } else {
        engine::UniformRandom::Seed(static_cast<uint32_t>(std::time(nullptr)));
    }
    if (options.headless && options.frames < 0 && options.level < 0 && options.script.empty() &&
        options.match.empty()) {
        std::fprintf(stderr, "floe: --headless needs --frames N (or --script FILE, --match)\n");
        return 2;
    }
    // A window always asks for consent; a headless run only when told to.
    LSConsent::SetAsking(!options.headless || options.consent);
    LoadingHandler::Register();
    GameScene::Register();
    UiDemo::Register();
    ScrollDemo::Register();
    AnniversaryDemo::Register();
    PagerDemo::Register();
    engine::Engine::RegisterScene("WidgetShowcase", [](engine::Scene&) { WidgetTemplates::BuildShowcase(); });
    DirectorDemo::Register();
    SystemAlertDemo::Register();
    sdk::AdNetworkDemo::Register();
    if (!options.scene.empty() && !engine::Engine::HasScene(options.scene)) {
        std::fprintf(stderr, "floe: --scene: no scene named %s (registered: %s)\n", options.scene.c_str(),
                     Joined(engine::Engine::SceneNames()).c_str());
        return 2;
    }

    std::unique_ptr<engine::Clock> clock;
    if (options.headless) {
        auto fixed = options.now ? std::make_unique<engine::FixedClock>(*options.now)
                                 : std::make_unique<engine::FixedClock>();
        if (options.tz) fixed->SetLocalOffset(*options.tz);
        clock = std::move(fixed);
    } else {
        clock = std::make_unique<engine::RealClock>();
    }
    // A run on a set device clock keeps to itself: no reachability probe leaves the machine, so
    // the server time stays invalid and the set time is what the game sees.
    if (options.now) OrvModule::Network::NetworkChecker::SetProbesAllowed(false);
    engine::Engine engine(std::move(clock));
    auto& renderSystem = engine.System<engine::RenderSystem>();
    auto& input = engine.System<engine::InputSystem>();  // reads the window's events every frame
    engine.System<ScreenTraceSystem>();                  // "screen: frame N scene NAME"

    std::unique_ptr<engine::GameWindow> window;
    if (options.headless) {
        engine::Screen::SetResolution(options.width, options.height);
    } else {
        std::string error;
        window = engine::GameWindow::Open("floe", options.width, options.height, &error);
        std::unique_ptr<engine::SdlRenderBackend> backend;
        if (window) backend = window->CreateBackend(options.softwareRenderer);
        if (!backend) {
            PrintNoWindow(window ? "no renderer for the window" : error);
            return 1;
        }
        renderSystem.SetBackend(std::move(backend));
        engine.System<engine::AudioSystem>().OpenDevice();  // falls back to recording, with a log line
    }

    if (auto store = engine::SqlitePreferences::OpenInDataFolder())
        engine::Preferences::Install(std::move(store));

    // The start-up hooks reach the locator before any scene runs; the loading screen fills it again.
    OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
    Larkspire::Diagnostics::DebuggerInstance::RegisterStartupHooks();
    Larkspire::AlarmAndroid::RegisterStartupHooks();  // due local notifications: now, then each minute
    OrvModule::Security::PlayerSecurePrefs::RegisterStartupHooks();
    Larkspire::PlatformStartup::RegisterStartupHooks();
    Larkspire::ControlCenter::RegisterStartupHooks();
    Larkspire::Promotion::RegisterAdMob();  // the ad fronts' factories and the partners' consent bridges
    AdManager::RegisterStartupHooks();
    AppsFlyerManager::RegisterStartupHooks();
    AppsFlyerCustomSender::RegisterStartupHooks();
    HelpShiftManager::RegisterStartupHooks();
    Larkspire::MultiPlayer::InitializeGooglePlayGames::RegisterStartupHooks();
    engine::StartupHooks::Run(engine::StartupPhase::BeforeSceneLoad);
    if (!options.dataSet.empty()) Function::DataSet(options.dataSet);
    std::shared_ptr<PlayLineCheck> check;

    OrvModule::SpriteRoot::LSTool::InstallToolkitThresholds();
    // A finished rotation reaches the director's screens: the scene, the open popups, the overlays.
    OrientationObserver::SetMessageSender([](std::string_view name, const engine::Value& arg) {
        OrvModule::SceneDirector::Scene::SendMessage<IHandlerBase>(std::string(name), arg, false);
    });
    if (options.level >= 0) {
        // The usual boot, with the play page on the level as the director's first page; the
        // index is checked against the chosen set's level data first.
        auto level = ChooseLevel(Function::InitLevelData(), options.level);
        if (!level) return 2;
        if (options.check) check = std::make_shared<PlayLineCheck>();
        PlayScene::Configure(PlaySetup(options, std::move(level), check));
        Director::firstLevelIndex = options.level;
        engine.LoadScene("Loading");
    } else if (options.editor >= 0) {
        // The usual boot, with the editor on the level as the director's first page.
        if (!ChooseLevel(Function::InitLevelData(), options.editor, "--editor")) return 2;
        Director::firstEditorIndex = options.editor;
        engine.LoadScene("Loading");
    } else {
        if (options.autoplay) {
            // The whole loop plays itself; each level prints its lines as --level N --autoplay does.
            LobbyAutoplay::Setup lobby;
            lobby.enabled = true;
            lobby.continues = options.continues;
            lobby.output = [](const std::string& line) {
                std::fputs(line.c_str(), stdout);
                std::fputc('\n', stdout);
                std::fflush(stdout);
            };
            LobbyAutoplay::Configure(std::move(lobby));
        }
        engine.LoadScene(options.scene.empty() ? "Loading" : options.scene);
    }
    engine::StartupHooks::Run(engine::StartupPhase::AfterSceneLoad);
    if (!options.serverTime.empty()) StartServerTime(options.serverTime);
    std::optional<engine::InputScript> script;
    if (!options.script.empty()) {
        script = engine::InputScript::Load(options.script);
        if (!script) return 2;  // the error names the file and line
        // A level's script plays from the level's first PLAY frame.
        if (!(options.headless && options.level >= 0)) script->Play();
    }

    int status = 0;
    PopupOpener popup(options);
    AdPreview adPreview(options);
    BuyStarter buy(options);
    std::unique_ptr<MatchDemo> match;
    if (!options.match.empty()) {
        std::string why;
        match = std::make_unique<MatchDemo>(*MatchDemo::Parse(options.match, &why), [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        });
    }
    if (options.headless && match) {
        // Until the match has played out (its own stall timer ends a hang), or --frames.
        FramePacer pacer(options.realtime);
        for (int i = 0; (options.frames < 0 || i < options.frames) && !engine.QuitRequested(); ++i) {
            engine.StepFrames(1);
            pacer.AfterFrame();
            match->Step();
            if (match->Finished()) break;
        }
        status = match->Finished() ? match->ExitCode() : 1;
    } else if (options.headless && options.level >= 0) {
        status = RunLevelHeadless(engine, options, script ? &*script : nullptr);
        if (check && !check->Ok()) {
            for (const std::string& fault : check->Faults())
                std::fprintf(stderr, "check: %s\n", fault.c_str());
            if (status == 0) status = 3;
        }
    } else if (options.headless) {
        // With --frames that many; else until the script has played.
        FramePacer pacer(options.realtime);
        const int cap = options.frames >= 0 ? options.frames : kScriptFrameCap;
        for (int i = 0; i < cap && !engine.QuitRequested(); ++i) {
            engine.StepFrames(1);
            pacer.AfterFrame();
            adPreview.Step();
            if (!popup.Step() || !buy.Step()) {
                status = 2;
                break;
            }
            if (options.frames < 0 && !engine::InputScript::Playing()) break;
        }
    } else {
        int frame = 0;
        engine.RunRealTime(engine.TargetFrameRate(), [&] {
            for (const auto& e : window->PumpEvents()) {
                // Escape quits only while no back-key handler takes it.
                bool escape = e.kind == engine::PlatformEvent::Kind::KeyDown && e.key == "Escape" &&
                              !EscapeButtonHandler::Exists();
                if (e.kind == engine::PlatformEvent::Kind::Quit || escape) engine.RequestQuit();
            }
            adPreview.Step();
            if (!popup.Step() || !buy.Step()) {
                status = 2;
                return false;
            }
            if (match) {
                match->Step();
                if (match->Finished()) {
                    status = match->ExitCode();
                    return false;
                }
            }
            return options.frames < 0 || ++frame < options.frames;
        });
        // A level left before its end still gets its end line.
        if (PlayDriver* driver = options.level >= 0 ? PlayScene::Driver() : nullptr) driver->Finish();
    }

    // A wait unmet at the end, or a screenshot the script could not write: exit code 1.
    if (!options.script.empty() && !input.FinishScript() && status == 0) status = 1;
    if (!options.screenshot.empty()) {
        if (renderSystem.SaveScreenshot(options.screenshot))
            std::fprintf(stderr, "floe: screenshot written to %s\n", options.screenshot.c_str());
        else
            status = 1;
    }
    match.reset();  // the room's worker ends with the match
    if (!input.applicationQuitSent()) engine.SendApplicationQuit();
    // The server time's checker and fetches end with the run; workers still answering are waited for.
    OrvModule::TimeUtility::ServerTime::DestroyInstance();
    engine::NetWorkers::WaitAll();
    // The window's renderer goes before the window.
    renderSystem.SetBackend(nullptr);
    window.reset();
    return status;
}

}  // namespace floe
