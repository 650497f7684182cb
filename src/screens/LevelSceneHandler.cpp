/*
 * Drives the lobby page from entry to leave. OnWillEnter lays out the tabs and installs the map's
 * callbacks, OnDidEnter reads the verb and refills the map, and OnDidLeave takes the callbacks out
 * again. Placing the map has a fixed order: RefillCells brings a chunk in, then CoScrollToLevel
 * finds it through LiveChunk and moves the content. A hop carries the marker from the previous
 * level to the next and ends in TapLevel, which presses that level's button. dragDir and
 * currentBgIndex link the drag callbacks to the background switch, and currentSceneType holds the
 * open tab.
 */
#include "screens/LevelSceneHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"
#include "metagame/CoinInfo.h"
#include "metagame/DailyWheelPopupHandler.h"
#include "metagame/PiggyBankItem.h"
#include "metagame/PiggyBankManager.h"
#include "metagame/QuestHandler.h"
#include "metagame/QuestItem.h"
#include "metagame/ShopBundleItem.h"
#include "metagame/ShopItem.h"
#include "metagame/StarChestHandler.h"
#include "modules/security/PlayerSecurePrefs.h"
#include "modules/sound/LSSoundHelper.h"
#include "screenfw/OverlayManager.h"
#include "screenfw/PageManager.h"
#include "screenfw/PopupManager.h"
#include "screenfw/ScreenTrace.h"
#include "screens/Define.h"
#include "screens/Function.h"
#include "screens/OptimizedScrollRect.h"
#include "screens/map/LevelBgHandler.h"
#include "screens/map/LevelMap.h"
#include "screens/map/LevelOverlayHandler.h"
#include "screens/map/LevelWidget.h"
#include "screens/map/MapChunks.h"
#include "modules/pool/LSPool.h"
#include "screens/popups/BundleItemPopupHandler.h"
#include "screens/popups/ClaimPopupHandler.h"
#include "screens/popups/ClearMiniPopup.h"
#include "screens/popups/PiggyBankPopupHandler.h"

using OrvModule::LSSound::LSSoundHelper;

namespace {

// The star chest icon draws itself from the stored count.
void DrawStarChest(const engine::Ref<engine::GameObject>& icon) {
    if (engine::GameObject* o = icon.get_if())
        if (auto* chest = o->GetComponent<StarChestHandler>()) chest->SetInfo();
}

// Like the helpers below it, this does nothing on an empty Ref, so callers can pass widgets that
// were not wired up.
void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(on);
}

void SetX(const engine::Ref<engine::RectTransform>& rect, float x) {
    if (engine::RectTransform* r = rect.get_if()) r->anchoredPosition = {x, r->anchoredPosition.y};
}

void Place(const engine::Ref<engine::RectTransform>& rect, engine::Vector2 at) {
    if (engine::RectTransform* r = rect.get_if()) r->anchoredPosition = at;
}

void ToggleOn(const engine::Ref<engine::Toggle>& toggle) {
    if (engine::Toggle* t = toggle.get_if()) t->SetIsOn(true);
}

// The whole text must be a number that fits an int: "12" gives 12, while "12a", "+3" or an
// overflowing value gives nullopt.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int TotalLevelCount() {
    auto root = Root::Data();
    return root ? root->TotalLevelCount() : 0;
}

// Besides an open popup this counts a popup or page change in progress, so a routine waiting on it
// does not start between two screens.
bool PopupBusy() {
    return PopupManager::CurrentPopup() != nullptr || PopupManager::IsChanging() || PageManager::IsChanging();
}

}  // namespace

// Zero-based, which is why the log messages print the level as this value plus one.
int LevelSceneHandler::NextLevelIndex() {
    return LevelWidget::NextLevelIndex();
}

void LevelSceneHandler::Awake() {
    // A key absent from the settings leaves the default from the class in place.
    auto settings = engine::Resources::LoadSettings("LevelScene");
    bgSwitchMinY = settings.value("bgSwitchMinY", bgSwitchMinY);
    bgSwitchDistance = settings.value("bgSwitchDistance", bgSwitchDistance);
    // Added once; it acts only between an entry and the next leave.
    if (OptimizedScrollRect* scroll = levelScroll.get_if()) {
        // The callbacks capture a Ref instead of this, so a call that comes after the page is gone
        // finds null and does nothing.
        engine::Ref<LevelSceneHandler> self(this);
        scroll->m_OnValueChanged.AddListener([self](engine::Vector2 value) {
            if (LevelSceneHandler* page = self.get_if(); page && page->scrollListening) page->OnChangedScoll(value);
        });
    }
}

void LevelSceneHandler::Start() {
    // This subscription is kept for the page's lifetime and is not dropped in OnDidLeave, so
    // OnQuestReady has to check for itself that the map is on screen.
    engine::Ref<LevelSceneHandler> self(this);
    questReady = QuestItem::OnReady().Subscribe([self] {
        if (LevelSceneHandler* page = self.get_if()) page->OnQuestReady();
    });
}

// Prepares the page before OnDidEnter fills the map. The cell callbacks must be in place by then,
// because RefillCells gets its chunks through OnInstantiate. What is installed here is taken out
// in OnDidLeave.
void LevelSceneHandler::OnWillEnter(const engine::Value&) {
    currentSceneType = SCENE_TYPE::NONE;
    OverlayManager::Show("LevelOverlay");
    Place(rtRoot, {0, 0});
    // Store and quests stand one BG_WIDTH to either side of the map, at -768 and 768. The tab
    // buttons later move only rtRoot by the opposite amount.
    Place(rtStore, {-static_cast<float>(BG_WIDTH), 0});
    Place(rtLevel, {0, 0});
    Place(rtEvent, {static_cast<float>(BG_WIDTH), 0});

    engine::Ref<LevelSceneHandler> self(this);
    if (OptimizedScrollRect* scroll = levelScroll.get_if()) {
        scroll->OnRelease = [self](engine::RectTransform& cell) {
            if (LevelSceneHandler* p = self.get_if()) p->OnRelease(cell);
        };
        scroll->OnInstantiate = [self](int index) -> engine::RectTransform* {
            LevelSceneHandler* p = self.get_if();
            return p ? p->OnInstantiate(index) : nullptr;
        };
        scroll->OnUpdateItemInfo = [self](engine::RectTransform& cell, int index) {
            if (LevelSceneHandler* p = self.get_if()) p->OnUpdateItemInfo(cell, index);
        };
        scroll->onBeginDrag = [self] {
            if (LevelSceneHandler* p = self.get_if()) p->OnBeginDrag();
        };
        scroll->onDrag = [self] {
            if (LevelSceneHandler* p = self.get_if()) p->OnDrag();
        };
        scroll->onEndDrag = [self] {
            if (LevelSceneHandler* p = self.get_if()) p->OnEndDrag();
        };
        // Opens the gate for the listener added in Awake, which stays attached between visits and
        // is controlled by this flag alone.
        scrollListening = true;
    }
    SetActive(starchestHandler, StarChestHandler::CanShowIcon());

    // Cleared first so that the list holds only the handlers of this entry.
    purchaseHandlers.clear();
    for (auto& item : shopItems)
        if (ShopItem* shop = item.get_if())
            purchaseHandlers.push_back(shop->OnPurchased.Subscribe([] { LSSoundHelper::Play("get_coin"); }));
    // After a purchase of any bundle, the first entry of bundleItems is shown or hidden again, as
    // it is the one tied to the starter bundle's availability.
    for (auto& item : bundleItems) {
        if (ShopBundleItem* bundle = item.get_if()) {
            purchaseHandlers.push_back(bundle->OnPurchased.Subscribe([self] {
                LSSoundHelper::Play("get_coin");
                LevelSceneHandler* p = self.get_if();
                if (p && !p->bundleItems.empty())
                    if (ShopBundleItem* first = p->bundleItems.front().get_if())
                        first->gameObject().SetActive(Function::IsStarterBundlePurchasable());
            }));
        }
    }
    if (LevelOverlayHandler* overlay = levelOverlay.get_if()) {
        overlay->onClickStore = [self] {
            if (LevelSceneHandler* p = self.get_if()) ToggleOn(p->toggleStore);
        };
        ClaimPopupHandler::levelCoinInfo = engine::Ref<CoinInfo>(LevelOverlayHandler::CoinInfo.get_if());
    }
    DrawStarChest(starchestHandler);
    if (QuestHandler* quests = questHandler.get_if()) quests->Init();
    ClearMiniPopup::EnableQuestProcess(false);

    // Set directly along with SetObjectActive, so the map's widgets are refreshed on each entry,
    // whichever tab was open when the page was left.
    currentSceneType = SCENE_TYPE::LEVEL;
    SetObjectActive(true);

    // An editor run shows the data set label even when IsDeploy is true.
    if (!Define::IsDeploy || Define::IsEditor) {
        if (engine::Text* text = datasetButton.get_if()) {
            text->gameObject().SetActive(true);
            text->text = "Data set :\n" + Root::GetPostfix();
        }
    }
}

// Chooses what to do from the verb. A param that is not a string, or a verb not listed, falls to
// the last branch, which just places the map on the next level and may offer the daily wheel.
void LevelSceneHandler::OnDidEnter(const engine::Value& param) {
    CheckDailySpinRemainTime();
    // Must precede the branches: they refill the map, and OnInstantiate passes this count to
    // MapChunks::TemplateName to pick a chunk's template.
    if (OptimizedScrollRect* scroll = levelScroll.get_if()) scroll->totalCount = MapChunks::Count(TotalLevelCount());
    const std::string verb = param.AsString().value_or("");
    if (verb == "quest_claim") {
        if (QuestHandler* quests = questHandler.get_if()) quests->OnClickClaim();
        RefreshScroll();
    } else if (verb == "quest") {
        RefreshScroll();
        ToggleOn(toggleQuest);
        ClickEvent();
    } else if (verb == "nextlevel") {
        MoveToCharacter(true);
    } else if (verb == "starchestcomplete") {
        // Shown before the hop is started, so CoMoveToCharacter finds PopupBusy true and holds the
        // marker until the claim popup is gone.
        PopupManager::Show("ClaimPopup",
                           engine::Value::Array{0, static_cast<int>(ClaimPopupHandler::REWARD_KIND::STARCHEST)});
        MoveToCharacter(true);
    } else {
        // The map is placed below without waiting for the wheel. When the popup closes, its
        // callback updates the spin button and the coins.
        if (DailyWheelPopupHandler::CanShowPopup()) {
            engine::Ref<LevelSceneHandler> self(this);
            PopupManager::Show("DailyWheelPopup", [self](const engine::Value&) {
                if (LevelSceneHandler* p = self.get_if()) p->CheckDailySpinRemainTime();
                LevelOverlayHandler::UpdateCoin();
            });
        }
        RefreshScroll();
    }
    LSSoundHelper::PlayBGM("bgm_main", 0, true, true);
}

void LevelSceneHandler::OnDidLeave() {
    // The page's routines end with it: a hop cut short is over.
    hopping = false;
    OverlayManager::Close("LevelOverlay");
    if (OptimizedScrollRect* scroll = levelScroll.get_if()) {
        // Runs while OnRelease is still installed, since that callback is what hands the chunks
        // back to LSPool.
        scroll->ClearCells();
        scroll->OnRelease = nullptr;
        scroll->OnInstantiate = nullptr;
        scroll->OnUpdateItemInfo = nullptr;
        scroll->onBeginDrag = nullptr;
        scroll->onDrag = nullptr;
        scroll->onEndDrag = nullptr;
    }
    // The value listener from Awake cannot be cleared like the callbacks above, so it is switched
    // off by the flag.
    scrollListening = false;
    if (LevelOverlayHandler* overlay = levelOverlay.get_if()) overlay->onClickStore = nullptr;
    purchaseHandlers.clear();
    if (dailySpinRoutine) {
        StopRoutine(*dailySpinRoutine);
        dailySpinRoutine.reset();
    }
}

void LevelSceneHandler::OnEscape() {
    PopupManager::Show("ExitPopup");
}

// OnInstantiate stands for all six callbacks, because OnWillEnter and OnDidLeave set and clear
// them together.
bool LevelSceneHandler::ScrollCallbacksInstalled() const {
    OptimizedScrollRect* scroll = levelScroll.get_if();
    return scroll && scroll->OnInstantiate && scrollListening;
}

// ---- the map's cells ----

engine::RectTransform* LevelSceneHandler::OnInstantiate(int index) {
    OptimizedScrollRect* scroll = levelScroll.get_if();
    const int total = scroll ? scroll->totalCount : 0;
    // Without a scroll or content the chunk is requested with no parent. A null chunk from the
    // pool is passed on to the scroll view as null.
    engine::GameObject* chunk = LSPool::GetItem(MapChunks::TemplateName(index, total),
                                                scroll && scroll->content() ? &scroll->content()->transform() : nullptr);
    if (!chunk) return nullptr;
    chunk->transform().SetLocalScale({1, -1, 1});
    return chunk->GetComponent<engine::RectTransform>();
}

void LevelSceneHandler::OnUpdateItemInfo(engine::RectTransform& cell, int index) {
    if (LevelMap* map = cell.gameObject().GetComponent<LevelMap>()) map->SetInfo(index, rtCharacter.get_if());
}

// Detaching the chunk after giving it to the pool takes it out of the content's children, so
// LiveChunk and OnChangedScoll no longer meet it.
void LevelSceneHandler::OnRelease(engine::RectTransform& cell) {
    LSPool::Abandon(&cell.gameObject());
    cell.gameObject().SetParent(nullptr, false);
}

// Stores the start point that OnDrag measures against, so the direction is that of the whole drag
// and not of the last frame.
void LevelSceneHandler::OnBeginDrag() {
    const engine::Vector2 p = engine::Input::mousePosition();
    beginTouchPos = {p.x, p.y, 0};
}

void LevelSceneHandler::OnDrag() {
    const engine::Vector2 p = engine::Input::mousePosition();
    // With a start y of 500, a pointer at 420 gives 80 > 0 and so UP; at 560 it gives DOWN. A
    // pointer with an unchanged y also counts as DOWN.
    dragDir = beginTouchPos.y - p.y > 0 ? DRAG_DIR::UP : DRAG_DIR::DOWN;
}

void LevelSceneHandler::OnEndDrag() {
    // Takes the direction once more at the release point. It is not reset afterwards, so scroll
    // changes that follow the drag still use it.
    OnDrag();
}

// Switches the background to a chunk that has come close enough to the view's centre, but only in
// the direction of the last drag. Until a first drag sets dragDir, nothing switches here.
void LevelSceneHandler::OnChangedScoll(engine::Vector2) {
    OptimizedScrollRect* scroll = levelScroll.get_if();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    LevelBgHandler* bg = levelBgHandler.get_if();
    if (!content || !bg) return;
    const engine::Vector3 origin = scroll->transform().position();
    for (const auto& child : content->gameObject().children()) {
        if (!child->activeSelf() || !child->GetComponent<LevelMap>()) continue;
        const engine::Vector3 d = child->transform().position() - origin;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // With the defaults -3 and 14, a chunk 2 units below the centre and 2 away qualifies; one
        // exactly 3 below does not, nor does one 15 above.
        if (d.y <= bgSwitchMinY || distance > bgSwitchDistance) continue;
        // The chunk's index is read from its object name here, so renaming chunks to something
        // that is not a plain number would stop the background from changing.
        const std::optional<int> k = ParseInt(child->name());
        if (!k || *k == currentBgIndex) continue;
        // DOWN accepts only a lower index and UP only a higher one. With background 2 showing and
        // an UP drag, chunk 3 switches it while chunk 1, still within range, does not pull it
        // back.
        if ((dragDir == DRAG_DIR::DOWN && *k < currentBgIndex) || (dragDir == DRAG_DIR::UP && *k > currentBgIndex)) {
            bg->ChangeBg(*k);
            currentBgIndex = *k;
        }
    }
}

// Looks through the content's children for an active chunk with this Index. A chunk may be
// released or given another index by a later refill or scroll, so keep the result in a Ref across
// frames and check Index again, as CoMoveToCharacter does.
LevelMap* LevelSceneHandler::LiveChunk(int index) const {
    OptimizedScrollRect* scroll = levelScroll.get_if();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return nullptr;
    for (const auto& child : content->gameObject().children()) {
        LevelMap* map = child->GetComponent<LevelMap>();
        if (map && child->activeSelf() && map->Index == index) return map;
    }
    return nullptr;
}

// ---- placing the map ----

void LevelSceneHandler::RefreshScroll() {
    // The refill starts at the chunk holding the next level, so that chunk is live when
    // CoScrollToLevel looks for it.
    const int k = MapChunks::ChunkOf(NextLevelIndex());
    if (OptimizedScrollRect* scroll = levelScroll.get_if()) scroll->RefillCells(k);
    if (LevelBgHandler* bg = levelBgHandler.get_if()) bg->InitBg(k);
    // Kept equal to the index given to InitBg, since OnChangedScoll compares chunks with this
    // field and not with the background itself.
    currentBgIndex = k;
    StartRoutine(CoScrollToLevel(k, NextLevelIndex()));
}

void LevelSceneHandler::ScrollToLevel(int offset, int levelIndex) {
    StartRoutine(CoScrollToLevel(offset, levelIndex));
}

// Moves the content so that the level's position inside chunk offset comes into place. It ends
// without moving anything when that chunk is not live, so a refill must come first.
engine::Routine LevelSceneHandler::CoScrollToLevel(int offset, int levelIndex) {
    LevelMap* chunk = LiveChunk(offset);
    if (!chunk) co_return;
    const float y = chunk->GetLevelAnchroedPosition(levelIndex).y;
    OptimizedScrollRect* scroll = levelScroll.get_if();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) co_return;
    // Movement left over from a drag would otherwise carry the content away from the position set
    // below.
    scroll->StopMovement();
    // For chunk 2 and y = -120, the content goes to -0.01 and a frame later to -120 + 940 = 820.
    // With y = 300 it goes straight to 300, and so does chunk 0 with any y, as it has no chunk
    // below.
    if (y <= 0 && offset > 0) {
        // The nudge goes through the view, so the chunk below comes in at once (the content shifts
        // by its height); a frame later the content stands on the level above it.
        scroll->SetContentAnchoredPosition({content->anchoredPosition.x, -0.01f});
        co_await engine::NextFrame();
        // Looked up again because the scroll view may have gone during the frame.
        scroll = levelScroll.get_if();
        content = scroll ? scroll->content() : nullptr;
        if (!content) co_return;
        content->anchoredPosition = {content->anchoredPosition.x, y + kSecondChunkOffset};
    } else {
        content->anchoredPosition = {content->anchoredPosition.x, y};
    }
}

// Places the map on the level before L, then hops to L. With animate false the map is only placed,
// with neither hop nor tap.
void LevelSceneHandler::MoveToCharacter(bool animate) {
    const int L = NextLevelIndex();
    // The max keeps the chunk lookup at level 0 when no level has been cleared yet.
    const int p = MapChunks::ChunkOf(std::max(L - 1, 0));
    const int n = MapChunks::ChunkOf(L);
    OptimizedScrollRect* scroll = levelScroll.get_if();
    // Refilled from the previous level's chunk, as the hop needs both ends live; when the two
    // levels share a chunk, p equals n.
    if (scroll) scroll->RefillCells(p);
    if (LevelBgHandler* bg = levelBgHandler.get_if()) bg->InitBg(n);
    currentBgIndex = n;
    StartRoutine(CoScrollToLevel(p, L - 1));
    LevelMap* prevChunk = LiveChunk(p);
    LevelMap* curChunk = LiveChunk(n);
    if (!prevChunk || !curChunk || !curChunk->FindLevelWidget(L)) {
        // The refill did not reach level L: the map stands on it directly, without the hop.
        engine::Log::Warning("LevelSceneHandler : level " + std::to_string(L + 1) +
                             " is not on the refilled map; placed without the hop");
        // Starts over from the chunk of L, replacing the refill from p. With no hop to end in a
        // tap, CoTapWhenFree does the tap.
        if (scroll) scroll->RefillCells(n);
        StartRoutine(CoScrollToLevel(n, L));
        if (animate) StartRoutine(CoTapWhenFree(n, L));
        return;
    }
    const engine::Vector2 prev = prevChunk->GetLevelAnchroedPosition(L - 1);
    const engine::Vector2 cur = curChunk->GetLevelAnchroedPosition(L);
    if (animate) MoveToCharacter(prev, cur, prevChunk, curChunk);
}

// Wraps the raw chunk pointers in Refs before starting the routine, which runs over many frames
// and may outlast either chunk.
void LevelSceneHandler::MoveToCharacter(engine::Vector2 prev, engine::Vector2 cur, LevelMap* prevChunk,
                                        LevelMap* curChunk) {
    StartRoutine(CoMoveToCharacter(prev, cur, engine::Ref<LevelMap>(prevChunk), engine::Ref<LevelMap>(curChunk)));
}

// Puts the marker on the previous level, waits for popups, moves it to the next level and taps
// that. prev and cur are positions inside their own chunks, so the marker has to be a child of the
// matching chunk whenever one of them is applied.
engine::Routine LevelSceneHandler::CoMoveToCharacter(engine::Vector2 prev, engine::Vector2 cur,
                                                     engine::Ref<LevelMap> prevChunk, engine::Ref<LevelMap> curChunk) {
    hopping = true;
    co_await engine::NextFrame();
    engine::RectTransform* marker = rtCharacter.get_if();
    if (!marker || !prevChunk) {
        hopping = false;
        co_return;
    }
    const float height = marker->sizeDelta.y;
    marker->gameObject().SetActive(true);
    ReparentKeepingPlace(*marker, &prevChunk->gameObject());
    // The marker stands its own height above the level's point: prev.y = 200 and a height of 80
    // give 280.
    marker->anchoredPosition = {prev.x, prev.y + height};
    // A popup open or on its way (a show during a change is dropped) holds the hop.
    while (PopupBusy()) co_await engine::NextFrame();
    // The wait can last long, so level, marker and chunk are all read again. A recycled chunk may
    // still exist but carry another Index, which is why a live Ref alone is not enough.
    const int L = NextLevelIndex();
    marker = rtCharacter.get_if();
    LevelMap* chunk = curChunk.get_if();
    if (!marker || !chunk || !chunk->gameObject().activeSelf() || chunk->Index != MapChunks::ChunkOf(L) ||
        !chunk->FindLevelWidget(L)) {
        // Scrolled away meanwhile: the map stands on level L again and taps it.
        engine::Log::Warning("LevelSceneHandler : the chunk of level " + std::to_string(L + 1) +
                             " went while the hop waited; placed without the hop");
        const int n = MapChunks::ChunkOf(L);
        if (OptimizedScrollRect* scroll = levelScroll.get_if()) scroll->RefillCells(n);
        StartRoutine(CoScrollToLevel(n, L));
        StartRoutine(CoTapWhenFree(n, L));
        hopping = false;
        co_return;
    }
    // From here the marker's anchoredPosition is measured in the target's chunk and can be
    // subtracted from target. Its place on screen stays the same, so the hop starts where the
    // marker stood.
    ReparentKeepingPlace(*marker, &chunk->gameObject());
    const engine::Vector2 target{cur.x, cur.y + height};
    // The content moves by the height the marker is about to cover: a target y of 500 and a marker
    // at 380 shift it by 120, toward later levels.
    if (OptimizedScrollRect* scroll = levelScroll.get_if())
        if (engine::RectTransform* content = scroll->content())
            content->anchoredPosition = content->anchoredPosition +
                                        engine::Vector2{0, (target - marker->anchoredPosition).y};
    // Hidden for the length of the hop; ShowStarChest below decides again whether it may be seen.
    SetActive(starchestHandler, false);
    // Shared with the tween: the page may leave (and this routine end) before the hop does.
    auto done = std::make_shared<bool>(false);
    // Both endings set the flag, because a tween that is killed before completing would otherwise
    // leave the loop below waiting forever.
    engine::tween::AnchorPos(*marker, target, kHopSeconds)->OnComplete([done] { *done = true; })->OnKill([done] {
        *done = true;
    });
    while (!*done) co_await engine::NextFrame();
    ShowStarChest();
    ScreenTrace::Marker(L - 1, L);
    // Cleared before the tap, so whatever the tap sets off finds Hopping() false.
    hopping = false;
    TapLevel(curChunk.get_if(), L);
}

// Stands in for the end of a hop when the map was placed directly. The chunk is passed by index
// and looked up only after the wait, since the live chunks can change meanwhile.
engine::Routine LevelSceneHandler::CoTapWhenFree(int chunk, int level) {
    hopping = true;
    co_await engine::NextFrame();
    while (PopupBusy()) co_await engine::NextFrame();
    hopping = false;
    TapLevel(LiveChunk(chunk), level);
}

// A null chunk is treated like a missing button: a warning is logged and nothing is tapped.
void LevelSceneHandler::TapLevel(LevelMap* chunk, int level) {
    LevelWidget* widget = chunk ? chunk->FindLevelWidget(level) : nullptr;
    if (!widget) {
        engine::Log::Warning("LevelSceneHandler : no button of level " + std::to_string(level + 1) + " to tap");
        return;
    }
    widget->OnClickWidget();
}

// Brings the map tab forward, places the map on the next level and taps it at once. RefreshScroll
// must come before the tap, since LiveChunk finds only chunks that the refill has brought in.
void LevelSceneHandler::OnQuestReady() {
    // Only the map on screen plays: a request from elsewhere would fill a map nobody sees.
    if (PageManager::CurrentPage() != this || PageManager::IsChanging()) {
        engine::Log::Warning("LevelSceneHandler : a quest play request while the map is not shown; ignored");
        return;
    }
    ToggleOn(toggleLevelMap);
    // Can follow the toggle without harm even if the tab has already changed: it then only sets
    // the root's x to 0 again.
    ClickLevel();
    RefreshScroll();
    const int L = NextLevelIndex();
    TapLevel(LiveChunk(MapChunks::ChunkOf(L)), L);
}

// ---- tabs and buttons ----

void LevelSceneHandler::ChangeScene(SCENE_TYPE type) {
    // Choosing the open tab again leaves its widgets untouched.
    if (type == currentSceneType) return;
    currentSceneType = type;
    switch (type) {
        case SCENE_TYPE::LEVEL:
            SetObjectActive(true);
            break;
        case SCENE_TYPE::STORE:
            SetObjectActive(false);
            if (!bundleItems.empty())
                if (ShopBundleItem* first = bundleItems.front().get_if())
                    first->gameObject().SetActive(Function::IsStarterBundlePurchasable());
            break;
        case SCENE_TYPE::QUEST:
            SetObjectActive(false);
            break;
        case SCENE_TYPE::NONE:
            break;
    }
}

void LevelSceneHandler::OnClickStore() {
    LSSoundHelper::Play("popup_in");
    // The store stands at -768, so moving the root by 768 brings it to 0.
    SetX(rtRoot, static_cast<float>(BG_WIDTH));
    ChangeScene(SCENE_TYPE::STORE);
    // Both lists are initialised again at each opening of the store, even when that tab is already
    // current.
    for (auto& item : shopItems)
        if (ShopItem* shop = item.get_if()) shop->Init();
    for (auto& item : bundleItems)
        if (ShopBundleItem* bundle = item.get_if()) bundle->Init();
}

void LevelSceneHandler::OnClickLevel() {
    LSSoundHelper::Play("popup_in");
    ClickLevel();
}

// The silent form of OnClickLevel, used by OnQuestReady. The root is moved back even when LEVEL is
// already current; the widgets are touched only on a real change.
void LevelSceneHandler::ClickLevel() {
    SetX(rtRoot, 0);
    if (currentSceneType != SCENE_TYPE::LEVEL) {
        currentSceneType = SCENE_TYPE::LEVEL;
        SetObjectActive(true);
    }
}

void LevelSceneHandler::OnClickEvent() {
    LSSoundHelper::Play("popup_in");
    ClickEvent();
}

// The silent form of OnClickEvent, used on entry with the verb "quest". The list returns to its
// starting position on each call, whichever tab was open.
void LevelSceneHandler::ClickEvent() {
    SetX(rtRoot, -static_cast<float>(BG_WIDTH));
    if (engine::ScrollRect* list = eventScroll.get_if())
        if (engine::RectTransform* content = list->content.get_if()) content->anchoredPosition = {0, kQuestListY};
    if (currentSceneType != SCENE_TYPE::QUEST) {
        currentSceneType = SCENE_TYPE::QUEST;
        SetObjectActive(false);
    }
}

void LevelSceneHandler::ShowStarChest() {
    const bool show = StarChestHandler::CanShowIcon();
    SetActive(starchestHandler, show);
    DrawStarChest(starchestHandler);
}

// Shows or hides what belongs to the map tab alone. Turning it on is not a plain show: the spin
// button, star chest, starter bundle and piggy bank each have their own condition.
void LevelSceneHandler::SetObjectActive(bool on) {
    if (LevelBgHandler* bg = levelBgHandler.get_if()) bg->gameObject().SetActive(on);
    // Provisional when on is true, as CheckDailySpinRemainTime below sets the button again from
    // CanShowPopup.
    SetActive(dailySpinButton, on);
    if (PiggyBankItem* piggy = piggyBank.get_if())
        piggy->gameObject().SetActive(on && PiggyBankManager::State() != PiggyBankManager::STATE::LOCK);
    if (on) {
        CheckDailySpinRemainTime();
        ShowStarChest();
        SetActive(starterBundleItemButton, Function::IsStarterBundlePurchasable());
        if (PiggyBankItem* piggy = piggyBank.get_if()) piggy->SetStatus();
    } else {
        SetActive(starchestHandler, false);
        SetActive(starterBundleItemButton, false);
    }
}

void LevelSceneHandler::OnClickSetting() {
    PopupManager::Show("SettingPopup");
}

void LevelSceneHandler::OnClickButton(engine::GameObject* button) {
    // Needed for more than the calls on button: an empty Ref also yields null, so a null button
    // would match the first widget that is not wired up and open its popup.
    if (!button) return;
    engine::Ref<LevelSceneHandler> self(this);
    if (button == starterBundleItemButton.get_if()) {
        PopupManager::Show(BundleItemPopupHandler::NAME, static_cast<int>(BundleItemPopupHandler::BUNDLE_TYPE::STARTER),
                           [self](const engine::Value& result) {
                               // Sound and coin display do not depend on the page, so they run
                               // even if it has gone while the popup was open; only the bundle
                               // button needs the live page.
                               if (result.AsInt() == static_cast<int>(BundleItemPopupHandler::EXIT_TYPE::PURCHASE)) {
                                   LSSoundHelper::Play("get_coin");
                                   LevelOverlayHandler::UpdateCoin();
                               }
                               if (LevelSceneHandler* p = self.get_if())
                                   SetActive(p->starterBundleItemButton, Function::IsStarterBundlePurchasable());
                           });
    } else if (button == dailySpinButton.get_if()) {
        // Checked again at the click, as the button's visibility is only as fresh as the last
        // CheckDailySpinRemainTime.
        if (!DailyWheelPopupHandler::CanShowPopup()) return;
        PopupManager::Show("DailyWheelPopup", [self](const engine::Value&) {
            if (LevelSceneHandler* p = self.get_if()) p->CheckDailySpinRemainTime();
            LevelOverlayHandler::UpdateCoin();
        });
    } else if (PiggyBankItem* piggy = piggyBank.get_if(); piggy && button == &piggy->gameObject()) {
        PopupManager::Show(PiggyBankPopupHandler::NAME, [self](const engine::Value& result) {
            LevelSceneHandler* p = self.get_if();
            // The PLAY exit places the map on the next level again; the coins and the piggy bank's
            // status are updated on any exit.
            if (p && result.AsInt() == static_cast<int>(PiggyBankPopupHandler::EXIT_TYPE::PLAY)) p->RefreshScroll();
            LevelOverlayHandler::UpdateCoin();
            if (p)
                if (PiggyBankItem* item = p->piggyBank.get_if()) item->SetStatus();
        });
    }
}

void LevelSceneHandler::OnClickDataset() {
    // Switches between two data sets: "MASTER" goes to "B", and any other postfix goes back to
    // "MASTER".
    const std::string next = Root::GetPostfix() == "MASTER" ? "B" : "MASTER";
    Function::DataSet(next);
    // The postfix is set before the reload and the fresh root is initialised after it; a failed
    // load leaves no root, and the label still changes.
    Root::SetPostfix(next);
    Root::Reload();
    if (auto root = Root::Data()) root->Initialize();
    if (engine::Text* text = datasetButton.get_if()) text->text = "Data set :\n" + Root::GetPostfix();
}

// Ties the button to whether the wheel can be opened now, so it has to run again after each wheel
// popup closes.
void LevelSceneHandler::CheckDailySpinRemainTime() {
    SetActive(dailySpinButton, DailyWheelPopupHandler::CanShowPopup());
}

engine::Routine LevelSceneHandler::CoStartDailySpinRemain() {
    using OrvModule::Security::PlayerSecurePrefs;
    const std::string last = PlayerSecurePrefs::GetString(Define::DAILY_REWARD_KEY, "");
    // No spin yet: the wheel is ready now.
    if (last.empty()) {
        SetActive(dailySpinOn, true);
        co_return;
    }
    while (true) {
        const engine::SystemTime now = engine::Time::LocalNow();
        // Rounds down to the start of the day and adds one day. At 21:30:15 that leaves 8985
        // seconds: 8985 / 3600 = 2 hours, 149 % 60 = 29 minutes and 45 seconds, shown as
        // "02:29:45".
        const auto midnight = std::chrono::floor<std::chrono::days>(now) + std::chrono::days(1);
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(midnight - now).count();
        const long h = left / 3600, m = (left / 60) % 60, s = left % 60;
        char text[64];
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", h, m, s);
        if (engine::Text* t = dailySpinNextText.get_if()) t->text = text;
        if (left <= 0) {
            SetActive(dailySpinOn, true);
            co_return;
        }
        co_await engine::WaitSeconds(1);
    }
}
