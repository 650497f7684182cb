/*
 * Plays the lobby and its levels unattended by finding buttons and pushing pointer events at their
 * centres. Configure stores the settings; Attach reads them and creates the loop object. Update
 * then works down a fixed order: finish a press, start or retire the level's PlayDriver, wait out
 * a cooldown or a page or popup change, answer the top popup, and last tap the next level on an
 * idle map.
 */
#include "screens/map/LobbyAutoplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlatformEvents.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "metagame/AddHeartPopupHandler.h"
#include "metagame/InventoryItem.h"
#include "metagame/ItemManager.h"
#include "screenfw/PageManager.h"
#include "screenfw/PopupManager.h"
#include "screens/LevelSceneHandler.h"
#include "screens/PlayScene.h"
#include "screens/map/LevelWidget.h"

namespace {

// A static inside the function is built on first use, so Configure can run early without depending
// on the order of global initialisation. Live works the same way.
LobbyAutoplay::Setup& PendingSetup() {
    static LobbyAutoplay::Setup setup;
    return setup;
}

engine::Ref<LobbyAutoplay>& Live() {
    static engine::Ref<LobbyAutoplay> loop;
    return loop;
}

void Push(engine::PlatformEvent::Kind kind, engine::Vector2 at) {
    engine::PlatformEvent event;
    event.kind = kind;
    event.position = at;
    engine::PlatformEvents::Push(std::move(event));
}

// False also when there is no current page.
bool PageIs(const char* name) {
    const PageHandler* page = PageManager::CurrentPage();
    return page && page->GetName() == name;
}

}  // namespace

void LobbyAutoplay::Configure(Setup setup) {
    PendingSetup() = std::move(setup);
}

// Configure must come first: the settings are copied here, and later changes do not reach a loop
// already made.
void LobbyAutoplay::Attach() {
    const Setup& setup = PendingSetup();
    if (!setup.enabled) return;
    auto object = engine::GameObject::Create("LobbyAutoplay");
    auto* loop = object->AddComponent<LobbyAutoplay>();
    loop->continues = setup.continues;
    loop->output = setup.output;
    Live() = engine::Ref<LobbyAutoplay>(loop);
}

LobbyAutoplay* LobbyAutoplay::Current() {
    return Live().get_if();
}

// The order is a priority: StepPopup presses the first path that is active. An empty list means
// the popup is left alone.
std::vector<std::string> LobbyAutoplay::ButtonsFor(const std::string& popup) {
    if (popup == "StartPopup" || popup == "ClearAnimationPopup") return {};
    // The ready popup's booster lesson covers Play until its OK is pressed.
    if (popup == "ReadyPopup") return {"ReadyPopup/Tutorial/Desc/OK", "ReadyPopup/Play"};
    if (popup == "ClearPopup") return {"ClearPopup/Play"};
    if (popup == "AddHeartPopup") return {"AddHeartPopup/Refill", "AddHeartPopup/Close"};
    if (popup == "ClaimPopup") return {"ClaimPopup/Claim"};
    if (popup == "EpisodeClearPopup") return {"EpisodeClearPopup/Continue"};
    return {popup + "/Close", popup + "/OK", popup + "/Continue"};
}

// Sends only the pointer down; the matching up follows in the next Update. A missing or inactive
// target costs 30 updates of waiting, so the warning is not repeated each frame.
bool LobbyAutoplay::Press(const std::string& path) {
    engine::GameObject* object = engine::InputScript::FindPath(path);
    auto centre = object && object->activeInHierarchy() ? engine::InputScript::ScreenCentre(*object) : std::nullopt;
    if (!centre) {
        engine::Log::Warning("Autoplay: no " + path + " to press");
        cooldown = 30;
        return false;
    }
    Push(engine::PlatformEvent::Kind::PointerDown, *centre);
    // The up goes to the remembered point, so the button need not be found again.
    pendingUp = centre;
    return true;
}

void LobbyAutoplay::Update() {
    // Comes before everything else so that a press is always completed. The cooldown of 6 then
    // makes the next six updates return early, giving the tap time to act.
    if (pendingUp) {
        Push(engine::PlatformEvent::Kind::PointerUp, *pendingUp);
        pendingUp.reset();
        cooldown = 6;
        return;
    }
    // Runs ahead of the cooldown check, so a level gets its driver even while presses are held
    // back.
    StepLevel();
    if (cooldown > 0) {
        --cooldown;
        return;
    }
    if (PageManager::IsChanging() || PopupManager::IsChanging()) {
        // -1 means the idle clock is not running; StepMap starts it afresh once things are quiet.
        idleSince = -1;
        return;
    }
    if (StepPopup()) return;
    if (PageIs("LevelScene")) StepMap();
}

void LobbyAutoplay::StepLevel() {
    PlayDriver* level = driver.get_if();
    if (level && level->Finished()) {
        ++levelsEnded;
        engine::GameObject::Destroy(&level->gameObject());
        // Clearing the reference keeps the ended driver from being counted twice, and the null
        // pointer lets the check below run in this same step.
        driver = {};
        level = nullptr;
    }
    if (level || !PageIs("PlayScene") || PageManager::IsChanging()) return;
    // A new level: its driver plays it as --level N --autoplay would, until its end popup.
    auto object = engine::GameObject::Create("PlayDriver");
    auto* made = object->AddComponent<PlayDriver>();
    made->mode = PlayDriver::Mode::Autoplay;
    made->onPage = true;
    made->continues = continues;
    made->output = output;
    driver = engine::Ref<PlayDriver>(made);
    ++levelsStarted;
}

// Returns true whenever a popup is open, even if nothing was pressed, so that the map under it is
// not tapped.
bool LobbyAutoplay::StepPopup() {
    PopupHandler* top = PopupManager::CurrentPopup();
    if (!top) return false;
    idleSince = -1;
    const std::string name = top->GetName();
    // The level's driver answers its continue offers; the loop takes over once the level has ended.
    PlayDriver* level = driver.get_if();
    // While the driver is still playing, popups are left to it, except a game-over popup other
    // than the continue offer.
    if (level && !level->Finished() && (name == "ContinuePopup" || !PlayDriver::GameOverPopupOpen())) return true;
    std::vector<std::string> buttons = ButtonsFor(name);
    // Short coins would open the shop, and its close bring back the same refill for ever.
    if (const auto* hearts = dynamic_cast<const AddHeartPopupHandler*>(top)) {
        const int coins = ItemManager::ItemCount(ItemManager::ITEM_TYPE::COIN);
        if (!Larkspire::InventoryItem::IsInfinite(coins) && coins < hearts->cost) buttons = {"AddHeartPopup/Close"};
    }
    for (const std::string& path : buttons) {
        engine::GameObject* object = engine::InputScript::FindPath(path);
        if (object && object->activeInHierarchy()) {
            Press(path);
            return true;
        }
    }
    // An empty list is intended and stays silent; a list with no active button is reported, then
    // retried after 60 updates.
    if (!buttons.empty()) {
        engine::Log::Warning("Autoplay: nothing to press on " + name);
        cooldown = 60;
    }
    return true;
}

void LobbyAutoplay::StepMap() {
    auto* map = dynamic_cast<LevelSceneHandler*>(PageManager::CurrentPage());
    if (map && map->Hopping()) {
        idleSince = -1;
        return;
    }
    const double now = engine::Time::time();
    // The map must stay quiet for kIdleSeconds in a row; a hop, popup or page change starts the
    // wait again.
    if (idleSince < 0) idleSince = now;
    if (now - idleSince < kIdleSeconds) return;
    // Restarting the clock makes a tap that led nowhere repeat after another full wait.
    idleSince = -1;
    const int L = LevelWidget::NextLevelIndex();
    // Matches the object name given by LevelWidget::SetInfo: with L = 5 the path is
    // "LevelScene/Level6".
    Press("LevelScene/Level" + std::to_string(L + 1));
}
