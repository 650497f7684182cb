#include "metagame/AnniversaryQuestUIHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"
#include "metagame/Coin.h"
#include "metagame/QuestProgressBarHandler.h"
#include "platform/Debugger.h"
#include "screenfw/director/Scene.h"
#include "screens/Director.h"

using engine::Preferences;
using Larkspire::Diagnostics::Debugger;
using OrvModule::SceneDirector::Scene;

namespace {

void Flush() {
    if (!Preferences::Save())
        engine::Log::Error("AnniversaryQuestUIHandler - could not save the preferences");
}

// A UI object's local y: its anchored position under a layout, else its transform's.
float LocalY(engine::GameObject& o) {
    if (auto* rect = o.GetComponent<engine::RectTransform>()) return rect->anchoredPosition.y;
    return o.transform().localPosition().y;
}
void SetLocalY(engine::GameObject& o, float y) {
    if (auto* rect = o.GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition.y = y;
        return;
    }
    engine::Vector3 p = o.transform().localPosition();
    p.y = y;
    o.transform().SetLocalPosition(p);
}
engine::Vector3 LocalPosition(engine::GameObject& o) {
    if (auto* rect = o.GetComponent<engine::RectTransform>())
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, o.transform().localPosition().z};
    return o.transform().localPosition();
}

// View building: rects in canvas units.
engine::RectTransform* Rect(engine::GameObject& o, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                            engine::Vector2 position, engine::Vector2 size) {
    auto* rect = o.AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}
engine::Image* Picture(engine::GameObject& o, const char* sprite,
                       engine::Color color = engine::Color::white) {
    auto* image = o.AddComponent<engine::Image>();
    image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    image->SetColor(color);
    return image;
}
engine::Text* Label(engine::GameObject& o, const std::string& text, float size) {
    auto* label = o.AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->wrap = false;
    return label;
}

}  // namespace

engine::Value QuestData::ToValue() const {
    return engine::Value::Map{{"levelToClearCount", levelToClearCount},
                              {"coinRewardCount", coinRewardCount},
                              {"hammerRewardCount", hammerRewardCount},
                              {"crossHammerRewardCount", crossHammerRewardCount},
                              {"rainbowRewardCount", rainbowRewardCount}};
}

AnniversaryQuestUIHandler* AnniversaryQuestUIHandler::Create(engine::Transform* parent) {
    auto root = engine::GameObject::Create("AnniversaryQuestUI", parent);
    root->SetActive(false);
    Rect(*root, {0, 0}, {1, 0}, {0, 90}, {0, 180});
    auto* track = root->AddComponent<AnniversaryQuestUIHandler>();
    track->canvasGroup = engine::Ref<engine::CanvasGroup>(root->AddComponent<engine::CanvasGroup>());

    // The first child takes the safe area's offset; the line inside it is what hides.
    auto safe = engine::GameObject::Create("SafeArea", root.get());
    safe->AddComponent<engine::RectTransform>()->Stretch();
    auto line = engine::GameObject::Create("BottomScrollLine", safe.get());
    line->AddComponent<engine::RectTransform>()->Stretch();
    track->bottomScrollLine = line;

    auto bg = engine::GameObject::Create("Bg", line.get());
    Rect(*bg, {0, 0}, {1, 1}, {0, 0}, {-16, -16});
    auto* panel = Picture(*bg, "anniv_bar_bg");
    panel->type = engine::Image::Type::Sliced;
    panel->raycastTarget = false;
    // The bar's button leaves the coin counter free: UI takes a press before the world-space
    // plus button would.
    auto hit = engine::GameObject::Create("BgButton", line.get());
    Rect(*hit, {0, 0}, {1, 1}, {-140, 0}, {-296, -16});
    hit->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
    auto* bgButton = hit->AddComponent<engine::Button>();
    bgButton->onClick.AddListener([ref = engine::Ref<AnniversaryQuestUIHandler>(track)] {
        if (auto* t = ref.get_if()) t->OnClickBottomUI();
    });
    track->bgButton = engine::Ref<engine::Button>(bgButton);

    auto title = engine::GameObject::Create("Title", line.get());
    Rect(*title, {0, 1}, {0, 1}, {300, -34}, {440, 40});
    Label(*title, "Anniversary Quests", 30)->SetColor(engine::Color{1.f, 0.96f, 0.62f, 1.f});

    auto box = engine::GameObject::Create("Box", line.get());
    Rect(*box, {0, 0.5f}, {0, 0.5f}, {80, 0}, {100, 100});
    auto* boxImage = box->AddComponent<engine::Image>();
    boxImage->raycastTarget = false;
    track->boxImage = engine::Ref<engine::Image>(boxImage);
    track->boxCoinSprite = engine::Sprites::FindOrPlaceholder("anniv_box_coin");
    track->boxItemSprite = engine::Sprites::FindOrPlaceholder("anniv_box_item");
    track->boxCoinItemSprite = engine::Sprites::FindOrPlaceholder("anniv_box_coinitem");
    track->clearedSprite = engine::Sprites::FindOrPlaceholder("anniv_box_cleared");

    auto bar = engine::GameObject::Create("ProgressBar", line.get());
    Rect(*bar, {0, 0.5f}, {1, 0.5f}, {-85, -22}, {-490, 44});
    auto* progress = bar->AddComponent<QuestProgressBarHandler>();
    auto slot = engine::GameObject::Create("Slot", bar.get());
    slot->AddComponent<engine::RectTransform>()->Stretch();
    Picture(*slot, "anniv_bar_slot")->type = engine::Image::Type::Sliced;
    // A plain fill: a filled image cuts its sprite, so rounded ends would be squashed.
    auto fill = engine::GameObject::Create("Fill", bar.get());
    fill->AddComponent<engine::RectTransform>()->Stretch();
    auto* fillImage = Picture(*fill, "anniv_bar_fill");
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillAmount = 0;
    auto text = engine::GameObject::Create("text", bar.get());
    text->AddComponent<engine::RectTransform>()->Stretch();
    progress->clearLevelText = engine::Ref<engine::Text>(Label(*text, "", 26));
    progress->progressSlider = engine::Ref<engine::Image>(fillImage);
    progress->fill = progress->progressSlider;
    progress->completeColor = engine::Color{1.f, 0.7f, 0.f, 1.f};
    track->progressBar = engine::Ref<QuestProgressBarHandler>(progress);

    auto claim = engine::GameObject::Create("Claim", line.get());
    Rect(*claim, {1, 0.5f}, {1, 0.5f}, {-120, 40}, {170, 64});
    Picture(*claim, "anniv_claim")->type = engine::Image::Type::Sliced;
    claim->AddComponent<engine::Button>()->onClick.AddListener(
        [ref = engine::Ref<AnniversaryQuestUIHandler>(track)] {
            if (auto* t = ref.get_if()) t->OnClickClaimButton();
        });
    auto claimText = engine::GameObject::Create("text", claim.get());
    claimText->AddComponent<engine::RectTransform>()->Stretch();
    Label(*claimText, "Claim", 30);
    claim->SetActive(false);
    track->claimButtonBg = claim;

    // The world-space counter, in world units under the canvas's (about 100 per unit).
    auto holder = engine::GameObject::Create("CoinHolder", line.get());
    Rect(*holder, {1, 0.5f}, {1, 0.5f}, {-130, -36}, {10, 10});
    Coin* coin = Coin::Create(&holder->transform(), engine::Camera::main());
    coin->transform().SetLocalScale(100.f);
    track->coin = engine::Ref<Coin>(coin);

    root->SetActive(true);
    return track;
}

int AnniversaryQuestUIHandler::GetNextRewardIndex() const {
    const size_t at = receivedQuestRewardString.find('0');
    return static_cast<int>(at == std::string::npos ? receivedQuestRewardString.size() : at);
}

int AnniversaryQuestUIHandler::QuestLevelClearCount() {
    return Preferences::GetInt(ANNIVERSARY_LEVEL_CLEAR_COUNT, 0);
}

int AnniversaryQuestUIHandler::ExcludedQuestLevel() {
    return Preferences::GetInt(ANNIVERSARY_EXCLUDED_LEVEL, 0);
}

int AnniversaryQuestUIHandler::GetQuestClearedCount(int questIndex) {
    if (!InRange(questIndex)) {
        Debugger::Assert(false, "AnniversaryQuestUIHandler.GetQuestClearedCount : no milestone " +
                                    std::to_string(questIndex));
        return 0;
    }
    int before = 0;
    for (int i = 0; i < questIndex; ++i) before += allQuestList[static_cast<size_t>(i)].levelToClearCount;
    return std::min(QuestLevelClearCount() - before,
                    allQuestList[static_cast<size_t>(questIndex)].levelToClearCount);
}

bool AnniversaryQuestUIHandler::CanGetReward(int questIndex) const {
    if (!InRange(questIndex)) return false;
    return GetQuestClearedCount(questIndex) ==
               allQuestList[static_cast<size_t>(questIndex)].levelToClearCount &&
           !GotReward(questIndex);
}

bool AnniversaryQuestUIHandler::GotReward(int questIndex) const {
    return questIndex >= 0 && static_cast<size_t>(questIndex) < receivedQuestRewardString.size() &&
           receivedQuestRewardString[static_cast<size_t>(questIndex)] == '1';
}

bool AnniversaryQuestUIHandler::CanShowQuestPopupForReward() {
    if (!Director::IsAnniversaryEventTime()) return false;
    const int next = GetNextRewardIndex();
    if (!CanGetReward(next) || Preferences::GetInt(SHOW_QUEST_REWARD_KEY, -1) >= next) return false;
    Preferences::SetInt(SHOW_QUEST_REWARD_KEY, next);
    Flush();
    return true;
}

void AnniversaryQuestUIHandler::Awake() {
    // 1.
    if (AnniversaryQuestUIHandler* other = instance.get_if(); other && other != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance = engine::Ref<AnniversaryQuestUIHandler>(this);
    // 2.
    const std::string stored = Preferences::GetString(RECEIVED_QUEST_REWARD_KEY, "");
    receivedQuestRewardString = stored.size() >= kQuestCount ? stored : std::string(kQuestCount, '0');
    // 3.
    if (engine::GameObject* line = bottomScrollLine.get_if())
        bottomScrollLineOriginPosition = LocalPosition(*line);
    if (!gameObject().children().empty()) {
        engine::GameObject& first = *gameObject().children().front();
        SetLocalY(first, LocalY(first) + engine::Screen::safeArea().y);
    }
}

void AnniversaryQuestUIHandler::Update() {
    if (engine::CanvasGroup* group = canvasGroup.get_if()) group->interactable = !Scene::IsPopupOpen();
}

void AnniversaryQuestUIHandler::ToggleAnniversaryQuestUI(bool active) {
    if (engine::GameObject* line = bottomScrollLine.get_if())
        SetLocalY(*line, bottomScrollLineOriginPosition.y - (active ? 0.f : kHiddenDrop));
    if (engine::CanvasGroup* group = canvasGroup.get_if()) {
        group->alpha = active ? 1.f : 0.f;
        group->interactable = active;
        group->blocksRaycasts = active;
    }
}

void AnniversaryQuestUIHandler::UpdateAnniversaryUI() {
    // 1.
    const bool active = Director::IsAnniversaryEventTime();
    ToggleAnniversaryQuestUI(active);
    if (!active) return;
    // 2.
    QuestProgressBarHandler* bar = progressBar.get_if();
    const bool reached = bar && bar->UpdateProgressBar();
    const bool showClaim = reached && !AllCleared();
    if (engine::GameObject* claim = claimButtonBg.get_if()) claim->SetActive(showClaim);
    if (engine::Button* button = bgButton.get_if()) button->interactable = !showClaim;
    // 3.
    if (Coin* counter = coin.get_if()) counter->UpdateCoin(false);
    UpdateBoxImage();
}

void AnniversaryQuestUIHandler::UpdateBoxImage() {
    engine::SpritePtr sprite = clearedSprite;
    const int next = GetNextRewardIndex();
    if (InRange(next)) {
        const QuestData& quest = allQuestList[static_cast<size_t>(next)];
        const bool coins = quest.coinRewardCount > 0;
        const bool boosters =
            quest.hammerRewardCount > 0 || quest.crossHammerRewardCount > 0 || quest.rainbowRewardCount > 0;
        sprite = coins && boosters ? boxCoinItemSprite : coins ? boxCoinSprite : boxItemSprite;
    }
    engine::Image* image = boxImage.get_if();
    if (!image) return;
    image->SetSprite(sprite);
    const engine::Vector2 size = image->nativeSize();
    if (auto* rect = image->gameObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta = {size.x * 2.f, size.y * 2.f};
}

void AnniversaryQuestUIHandler::ClaimReward(int questIndex, std::function<void()> callback) {
    if (!InRange(questIndex)) {
        Debugger::Assert(
            false, "AnniversaryQuestUIHandler.ClaimReward : no milestone " + std::to_string(questIndex));
        return;
    }
    engine::Ref<AnniversaryQuestUIHandler> self(this);
    Scene::ShowPopup(QUEST_REWARD_GET_POPUP, allQuestList[static_cast<size_t>(questIndex)].ToValue(),
                     [self, questIndex, callback = std::move(callback)](const engine::Value&) {
                         AnniversaryQuestUIHandler* track = self.get_if();
                         if (!track) return;
                         track->SetReceivedRewardAtIndex(questIndex);
                         track->UpdateAnniversaryUI();
                         if (callback) callback();
                     });
}

void AnniversaryQuestUIHandler::SetReceivedRewardAtIndex(int questIndex) {
    if (questIndex < 0 || static_cast<size_t>(questIndex) >= receivedQuestRewardString.size()) return;
    receivedQuestRewardString[static_cast<size_t>(questIndex)] = '1';
    Preferences::SetString(RECEIVED_QUEST_REWARD_KEY, receivedQuestRewardString);
    Flush();
}

void AnniversaryQuestUIHandler::OnClickBottomUI() {
    Scene::QueuePopup(QUEST_REWARD_POPUP);
}

void AnniversaryQuestUIHandler::OnClickClaimButton() {
    if (!AllCleared()) ClaimReward(GetNextRewardIndex());
}

void AnniversaryQuestUIHandler::TryShowAnniversaryQuestPopup() {
    if (Director::IsAnniversaryEventTime() && !Preferences::HasKey(ANNIVERSARY_LEVEL_CLEAR_COUNT))
        Scene::QueuePopup(QUEST_REWARD_POPUP);
}

void AnniversaryQuestUIHandler::TryInitQuestLevelClearCount() {
    if (!Director::IsAnniversaryEventTime() || Preferences::HasKey(ANNIVERSARY_LEVEL_CLEAR_COUNT)) return;
    auto root = Root::Data();
    const int cleared = root ? root->TotalClearedLevelCount() : 0;
    Preferences::SetInt(ANNIVERSARY_START_LEVEL_KEY, cleared + 1);
    Preferences::SetInt(ANNIVERSARY_LEVEL_CLEAR_COUNT, 0);
    Flush();
}

void AnniversaryQuestUIHandler::TryIncreaseQuestLevelClearCount() {
    if (!Preferences::HasKey(ANNIVERSARY_LEVEL_CLEAR_COUNT)) return;
    if (CanGetReward(GetNextRewardIndex()))
        Preferences::SetInt(ANNIVERSARY_EXCLUDED_LEVEL, ExcludedQuestLevel() + 1);
    else
        Preferences::SetInt(ANNIVERSARY_LEVEL_CLEAR_COUNT, QuestLevelClearCount() + 1);
    Flush();
}
