/*
 * Connects the board's events to the play screen's widgets. While enabled it holds relay, booster
 * and wallet subscriptions, and their callbacks pass the news on to the item handler, the goal
 * list and the shuffle banner. Gained items go through FindUnmet to a goal widget, which is
 * counted down at once, whether or not an icon then flies to it. Scene references are looked up at
 * each use and may be empty, in which case that part is skipped or a fallback is used.
 */
#include "screens/PlayOverlayHandler.h"

#include <memory>
#include <utility>

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "leveldata/Level.h"
#include "metagame/Wallet.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "screenfw/PopupManager.h"
#include "screens/PlaySceneHandler.h"

using OrvModule::LSSound::LSSoundHelper;


// The relay is followed while the overlay's object is active, which is while it is shown.
void PlayOverlayHandler::OnEnable() {
    // The subscriptions are kept in members because OnDisable ends them through these handles; the
    // callbacks capture this and must not outlive the enabled time.
    readySubscription = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
    shuffleSubscription = SLFRelay::OnShuffle.Subscribe([this] { ShowShuffle(true); });
    clickSubscription = SLFRelay::OnClickPanel.Subscribe([this](Point pt) {
        if (::ItemHandler* items = itemHandler.get_if()) items->OnClickPanel(pt);
    });
    moveSubscription = SLFRelay::OnPlayerMove.Subscribe([this] {
        if (::ItemHandler* items = itemHandler.get_if()) items->OnPlayerMove();
    });
    // Unlike the callbacks above, which look the item handler up when an event comes, this needs
    // it to be set already when the overlay is enabled; otherwise the masks do not follow the
    // boosters.
    if (::ItemHandler* items = itemHandler.get_if())
        activeItemSubscription = items->OnActiveItem.Subscribe([this](bool active) { OnActiveItemHandler(active); });
    walletSubscription = Larkspire::Wallet::itemChangedCallback().Subscribe([this](const Larkspire::InventoryItem*, int) {
        if (::ItemHandler* items = itemHandler.get_if()) items->UpdateItems();
    });
}

void PlayOverlayHandler::OnDisable() {
    readySubscription.Reset();
    shuffleSubscription.Reset();
    clickSubscription.Reset();
    moveSubscription.Reset();
    activeItemSubscription.Reset();
    walletSubscription.Reset();
}

void PlayOverlayHandler::OnDidEnter(const engine::Value&) {
    if (::ItemHandler* items = itemHandler.get_if()) items->InitItems();
}

void PlayOverlayHandler::OnDidLeave() {
    MissionList().DeleteEvent();
}

// Zero when the area or its RectTransform is missing; the banner is then placed by kBannerMargin
// alone.
float PlayOverlayHandler::BannerHeight() const {
    engine::GameObject* area = rtCanvasAboveGameBoard.get_if();
    auto* rect = area ? area->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->rect().height : 0.f;
}

// Sets the overlay up for the level that has just become ready. Without a current level the title
// and goals keep their old content, but the banner is still parked and its image cleared. With an
// area 200 high the banner goes to y = 100 + 65 = 165.
void PlayOverlayHandler::OnGameReady() {
    GameManager* gm = SLFUtils::GM();
    const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
    if (engine::GameObject* title = textTitle.get_if())
        if (auto* text = title->GetComponent<engine::Text>(); text && level)
            text->text = std::to_string(level->GlobalIndex());
    if (level) MissionList().UpdateMission(*level);
    // Parked above the board, out of sight.
    if (engine::GameObject* banner = shuffle.get_if())
        if (auto* rect = banner->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {0, BannerHeight() * 0.5f + kBannerMargin};
    if (engine::GameObject* image = imageShuffle.get_if())
        if (auto* img = image->GetComponent<engine::Image>()) {
            // Only the alpha changes, so the image keeps its tint and ShowShuffle can fade it in
            // from nothing.
            engine::Color c = img->color();
            c.a = 0;
            img->SetColor(c);
        }
}

void PlayOverlayHandler::OnClickPause() {
    LSSoundHelper::Play("button_click", false, 1);
    if (GameManager* gm = SLFUtils::GM())
        if (PlaySceneHandler* page = gm->playScenehandler.get_if()) page->OnClickPause();
}

// Ignored outside PLAY, so the shop cannot be opened from here over a level that is already paused
// or over.
void PlayOverlayHandler::OnClickCoin() {
    GameManager* gm = SLFUtils::GM();
    if (!gm || gm->State() != SLF_GAMESTATE::PLAY) return;
    LSSoundHelper::Play("button_click", false, 1);
    gm->Pause();
    // The level must not stay frozen: it goes on when the shop closes, or now if it cannot open.
    engine::Ref<GameManager> manager(gm);
    // Holds a Ref instead of the raw pointer because the shop may close after the manager is gone.
    // Resume runs only if the game is still in PAUSE, so a state set in the meantime is not
    // overridden.
    auto resume = [manager](const engine::Value&) {
        GameManager* m = manager.get_if();
        if (!m) return;
        if (m->State() == SLF_GAMESTATE::PAUSE) m->Resume();
        // A clear banner held back while the shop was open shows now.
        m->CheckClearAnimation();
    };
    // The same callback serves both outcomes: handed to the popup when it opens, called here with
    // an empty value when Show reports failure.
    if (!PopupManager::Show("ShopPopup", resume)) resume(engine::Value());
}

void PlayOverlayHandler::OnClickTapToSkip() {
    LSSoundHelper::Play("button_click", false, 1);
    if (GameManager* gm = SLFUtils::GM()) gm->StopBonusTime();
}

void PlayOverlayHandler::ShowItemTutorial(int item) {
    if (::ItemHandler* items = itemHandler.get_if()) items->ShowTutorial(item);
}

// The masks have two independent reasons to show, an armed booster and a lesson's curtain, and go
// away only when both have ended. Disarming a booster during a lesson thus leaves them on.
void PlayOverlayHandler::OnActiveItemHandler(bool isActive) {
    itemActive = isActive;
    for (auto& form : maskForms)
        if (engine::GameObject* o = form.get_if()) o->SetActive(itemActive || tutorialCurtain);
}

// Passes the stored itemActive back in, so the masks are worked out again without changing the
// booster's state.
void PlayOverlayHandler::ShowTutorialCurtain(bool shown) {
    tutorialCurtain = shown;
    OnActiveItemHandler(itemActive);
}

void PlayOverlayHandler::OnStartClearRibbon() {
    if (LSSoundHelper::IsPlaying("bgm_play")) LSSoundHelper::StopBGM(0, true, 0.5f);
}

std::string PlayOverlayHandler::MissionKey(const Data::MissionData& mission) {
    return MissionHelper::MissionKey(mission);
}

std::string PlayOverlayHandler::GetMissionIcon(int missionIndex, int missionType) {
    return MissionHelper::GetMissionSpriteName(missionIndex, missionType);
}

::MissionHandler& PlayOverlayHandler::MissionList() const {
    // The list is made on first need and kept in missionHandler, so later calls return the same
    // widgets and their counts. The const_cast lets const queries such as Goals trigger this. The
    // new objects are children of the overlay's own object.
    if (::MissionHandler* handler = missionHandler.get_if()) return *handler;
    auto* self = const_cast<PlayOverlayHandler*>(this);
    auto list = engine::GameObject::Create("Missions", &self->gameObject());
    auto* handler = list->AddComponent<::MissionHandler>();
    for (int i = 0; i < ::MissionHandler::MAX_COUNT; ++i) {
        auto widget = engine::GameObject::Create("Mission" + std::to_string(i), list.get());
        handler->missionItems.emplace_back(widget->AddComponent<MissionItem>());
    }
    self->missionHandler = engine::Ref<::MissionHandler>(handler);
    return *handler;
}

void PlayOverlayHandler::UpdateMission(const Data::Level& level) {
    MissionList().UpdateMission(level);
}

// Returns copies, a snapshot that does not follow later counting.
std::vector<PlayOverlayHandler::Goal> PlayOverlayHandler::Goals() const {
    std::vector<Goal> out;
    for (const MissionItem* item : MissionList().ShownItems())
        out.push_back({item->MissionName(), item->IconName(), item->TargetCount(), item->RemainCount()});
    return out;
}

// The common gate for counting: null for an empty key, a goal the list lacks, or one with nothing
// left. The gain methods test it first, so a met goal is not counted further.
MissionItem* PlayOverlayHandler::FindUnmet(const std::string& key) const {
    if (key.empty()) return nullptr;
    MissionItem* item = MissionList().GetMissionItem(key);
    return item && item->RemainCount() > 0 ? item : nullptr;
}

bool PlayOverlayHandler::HasMissionItem(const std::string& key) const {
    return FindUnmet(key) != nullptr;
}

engine::Vector3 PlayOverlayHandler::GetMissionPosition(const std::string& key) const {
    if (key.empty()) return {};
    const MissionItem* item = MissionList().GetMissionItem(key);
    return item ? item->transform().position() : engine::Vector3{};
}

// The goal is counted before the flight starts, so IsClearedAllMission and further gains see the
// new number while the icon is still in the air. With one item left, a second call for the same
// key finds no unmet goal and returns without running its onComplete.
void PlayOverlayHandler::AnimateGainMissionItem(const std::string& key, engine::Vector3 start,
                                                std::function<void()> onComplete) {
    MissionItem* goal = FindUnmet(key);
    if (!goal) return;
    goal->UpdateRemainCount(-1);
    engine::SpritePtr icon = goal->GetMissionSprite();
    // Once, on arrival or when the flight is cut short, so the goal widget always hears of the item.
    auto pending = std::make_shared<std::function<void()>>(std::move(onComplete));
    // The callback is shared by all copies of this lambda and is moved out and cleared before it
    // runs. A second call, even one made from inside the callback, finds it empty and does
    // nothing.
    auto finish = [pending] {
        if (!*pending) return;
        auto f = std::move(*pending);
        *pending = nullptr;
        f();
    };
    engine::GameObject* item = LSPool::GetItem(GAINED_ITEM_TEMPLATE);
    if (!item) {
        engine::Log::Warning("PlayOverlayHandler.AnimateGainMissionItem : no \"" + GAINED_ITEM_TEMPLATE +
                             "\" to fly; the item arrives at once.");
        finish();
        return;
    }
    // A goal widget without a sprite falls back to a lookup by icon name, so the flying item does
    // not keep the picture of its last use.
    if (auto* sr = item->GetComponent<engine::SpriteRenderer>())
        sr->SetSprite(icon ? icon : engine::Sprites::FindOrPlaceholder(goal->IconName()));
    engine::Transform& t = item->transform();
    GameManager* gm = SLFUtils::GM();
    const float size = gm ? gm->Size() : 1.f;
    // Pooled objects come back as the last flight left them, shrunk and turned, so position,
    // rotation and scale are all set again before the tweens start.
    t.SetPosition(start);
    t.SetLocalEulerAngles({0, 0, 0});
    t.SetLocalScale(size);
    engine::Ref<engine::GameObject> object(item);
    // All three tweens are inserted at time 0 and last GAIN_FLIGHT_TIME, so the icon moves,
    // shrinks to half the board's piece size and makes one full turn together. The target is read
    // once here; a widget that moves during the flight is not followed.
    auto seq = engine::tween::NewSequence();
    seq->Insert(
        0, engine::tween::Move(t, GetMissionPosition(key), GAIN_FLIGHT_TIME)->SetEase(engine::Ease::OutQuad));
    seq->Insert(0, engine::tween::Scale(t, 0.5f * size, GAIN_FLIGHT_TIME));
    seq->Insert(0, engine::tween::Rotate(t, -360.f, GAIN_FLIGHT_TIME, engine::RotateMode::FastBeyond360));
    // Set for both completion and kill, so a flight that is cut short also hands its object back
    // to the pool and reports the arrival. The Ref covers an object destroyed in the meantime.
    auto land = [object, finish] {
        if (auto* o = object.get_if()) LSPool::Abandon(o);
        finish();
    };
    seq->OnComplete(land);
    seq->OnKill(land);
}

// Without an unmet goal onComplete is not run at all, so a caller that waits for it should ask
// HasMissionItem first.
void PlayOverlayHandler::GainMissionItem(const std::string& key, std::function<void()> onComplete) {
    MissionItem* goal = FindUnmet(key);
    if (!goal) return;
    goal->UpdateRemainCount(-1);
    if (onComplete) onComplete();
}

bool PlayOverlayHandler::IsClearedAllMission() const {
    return MissionList().IsClearedAllMission();
}

bool PlayOverlayHandler::IsContainScoreMission() const {
    return MissionList().IsContainTarget("REACH_SCORE");
}

// Tries the score handler's text, then the plain text object, then the overlay's own position, so
// a score flight has a target even in a bare scene.
engine::Vector3 PlayOverlayHandler::ScoreTextPosition() const {
    if (const ::ScoreHandler* score = scoreHandler.get_if()) return score->GetTextPos();
    if (engine::GameObject* text = scoreText.get_if()) return text->transform().position();
    return transform().position();
}

// The shown flag changes at once, before the slide ends. With an area 200 high, showing moves the
// banner to y 0; hiding moves it down to -165, and on completion it jumps to 165, ready to come in
// from above next time.
void PlayOverlayHandler::ShowShuffle(bool isShow) {
    shuffleShown = isShow;
    const float H = BannerHeight();
    if (engine::GameObject* banner = shuffle.get_if()) {
        if (auto* rect = banner->GetComponent<engine::RectTransform>()) {
            // The getter and setter go through a Ref and look the RectTransform up each time, so a
            // banner destroyed during the slide reads as 0 and is not written to.
            engine::Ref<engine::GameObject> ref(banner);
            auto getY = [ref] {
                auto* r = ref.get_if() ? ref->GetComponent<engine::RectTransform>() : nullptr;
                return r ? r->anchoredPosition.y : 0.f;
            };
            auto setY = [ref](float y) {
                if (auto* r = ref.get_if() ? ref->GetComponent<engine::RectTransform>() : nullptr)
                    r->anchoredPosition.y = y;
            };
            // In from above; out downwards, then parked above again.
            auto tween = engine::tween::To(rect, getY, setY, isShow ? 0.f : -(H * 0.5f) - kBannerMargin, kBannerTime);
            if (!isShow) tween->OnComplete([setY, H] { setY(H * 0.5f + kBannerMargin); });
        }
    }
    if (engine::GameObject* image = imageShuffle.get_if())
        if (auto* img = image->GetComponent<engine::Image>()) engine::tween::Fade(*img, isShow ? 1.f : 0.f, kBannerTime);

    // The first cut's sprite banner, for a board without the overlay's view.
    engine::GameObject* banner = shuffleBanner.get_if();
    // This return skips only the sprite banner, so anything meant for both kinds of banner belongs
    // above it.
    if (!banner) return;
    // Activated before its tweens start, so the slide to x 0 and the fade can be seen. Hiding
    // moves it to x 10 and fades it out, but leaves the object active.
    if (isShow) banner->SetActive(true);
    engine::Transform& t = banner->transform();
    engine::tween::LocalMoveX(t, isShow ? 0.f : 10.f, 0.2f);
    if (auto* sr = banner->GetComponent<engine::SpriteRenderer>()) {
        engine::tween::To([sr] { return sr->color().a; },
                          [sr](float a) {
                              engine::Color c = sr->color();
                              c.a = a;
                              sr->SetColor(c);
                          },
                          isShow ? 1.f : 0.f, 0.2f);
    }
}
