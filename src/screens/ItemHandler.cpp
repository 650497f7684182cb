/*
 * Carries an in-level booster from the button click to its effect on the board. OnClickItem arms
 * it through SetSelectedItem, and ShowSelection brings the panel, pump and buttons into line. A
 * tap (OnClickPanel) or a drag (OnUseSwipeItem) spends it in UseItem and starts its animation,
 * whose events come back through HandleEvent to apply the effect and disarm. The static
 * possible2useItem drops at the spend while selectedItem stays until the end, so a second tap in
 * between does nothing. itemTarget has to be set before a hit event arrives, because UseHammer and
 * UseLine read their cell from it.
 */
#include "screens/ItemHandler.h"

#include <utility>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/LinePiece.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "board/SLFUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/DataContainer.h"
#include "metagame/InventoryItem.h"
#include "metagame/ItemButton.h"
#include "metagame/ItemManager.h"
#include "metagame/Wallet.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/utility/SpriteCacheManager.h"
#include "obstacles/JamJarPanel.h"
#include "obstacles/MagicScroll.h"
#include "obstacles/MagicScrollPanel.h"
#include "platform/Debugger.h"
#include "screenfw/PopupManager.h"
#include "screens/PlaySceneHandler.h"
#include "screens/TutorialHandler.h"
#include "screens/uikit/EventDispatcher.h"

using Larkspire::Diagnostics::Debugger;
using OrvModule::LSSound::LSSoundHelper;

namespace {

// The value of "AddBoosterPopup"'s entry for an in-level booster.
constexpr int kIngameItemEntry = 1;

// The action event plays the sound and applies the effect; the end event hides the animation and
// disarms. The strings must match what the animations send, since HandleEvent ignores a name it
// finds in no row.
struct BoosterRow {
    const char* actionEvent;
    const char* sound;
    const char* endEvent;
};

// By GAME_ITEM, the four boosters with a button.
constexpr BoosterRow kBoosters[ItemHandler::MAX_GAME_ITEM] = {
    {"hammerHit", "item_hammer", "hammerEnd"},
    {"swipeStart", "item_magichand", "swipeEnd"},
    {"verticalHit", "item_rocket", "verticalEnd"},
    {"horizontalHit", "item_skateboard", "horizontalEnd"},
};

// The cast is signed, so a negative value fails the first test instead of wrapping to a large
// index.
bool HasButton(GAME_ITEM item) {
    const int i = static_cast<int>(item);
    return i >= 0 && i < ItemHandler::MAX_GAME_ITEM;
}

ItemManager::ITEM_TYPE WalletType(GAME_ITEM item) {
    return ItemManager::ItemType(item);
}

// Cells are zero-based. The initial itemTarget of (-1, -1) fails here, so a hit event before the
// first use touches no cell.
bool OnBoard(Point pt) {
    return pt.x >= 0 && pt.x < GameManager::WIDTH && pt.y >= 0 && pt.y < GameManager::HEIGHT;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(shown);
}

}  // namespace

ItemHandler* ItemHandler::Current() {
    return current.get_if();
}

// The numbers are 0-based, so 8 for the hammer means the ninth level. IsUnlocked does not consult
// this table; it reads the saved flags, and the two have to be kept in step elsewhere.
int ItemHandler::GetItemUnlockLevel(GAME_ITEM item) {
    switch (item) {
        case GAME_ITEM::HAMMER:
            return 8;
        case GAME_ITEM::SWIPE:
            return 11;
        case GAME_ITEM::VERTICAL:
            return 14;
        case GAME_ITEM::HORIZONTAL:
            return 18;
        case GAME_ITEM::BOMB:
            return 20;
        default:
            return -1;
    }
}

// Everything counts as locked until the game data is there. The unsigned cast turns a negative
// item into a huge index, so the one size test covers both ends.
bool ItemHandler::IsUnlocked(GAME_ITEM item) {
    auto root = Root::Data();
    if (!root || !root->gameData) return false;
    const auto& flags = root->gameData->record().itemUnlocked;
    const auto slot = static_cast<size_t>(item);
    return slot < flags.size() && flags[slot];
}

std::string ItemHandler::GetSpriteName(GAME_ITEM item, bool isBig) {
    const auto i = static_cast<size_t>(item);
    // Only the boosters have a base name; anything else names no sprite.
    if (i >= static_cast<size_t>(MAX_GAME_ITEM)) return "";
    // The hammer gives "img_hammer" when big and "obj_hammer" otherwise.
    return (isBig ? "img_" : "obj_") + imageSpriteName[i];
}

std::string ItemHandler::GetSpriteName(BOOSTER_ITEM item, bool isBig) {
    // The pre-level boosters sit after the four in-level names, hence the offset of 4: item 1
    // gives "img_line_red" when big and imageSpriteName[5], "img_line_ready", when not. Item 3
    // gives an empty name either way, as 3 + 4 is past the seven entries.
    const auto i = static_cast<size_t>(item);
    if (isBig && i < 3) {
        static constexpr const char* kBig[3] = {"img_rainbow", "img_line_red", "img_bomb_orange"};
        return kBig[i];
    }
    return i + 4 < imageSpriteName.size() ? imageSpriteName[i + 4] : "";
}

void ItemHandler::Awake() {
    current = engine::Ref<ItemHandler>(this);
    // A fresh bar starts put away, whatever a bar of an earlier scene left behind.
    possible2useItem = false;
    IsHammerUsing = false;
}

// SetSelectedItem may call this ahead of the engine, so the guard keeps it to one run. A second
// run would subscribe each dispatcher again, and one hammer event would then hit twice.
void ItemHandler::Start() {
    if (started) return;
    started = true;
    for (auto& animator : itemAnimator) {
        engine::Animator* a = animator.get_if();
        auto* dispatcher = a ? a->gameObject().GetComponent<EventDispatcher>() : nullptr;
        if (!dispatcher) continue;
        // The lambda holds a bare `this`, so the subscription is kept and dropped in OnDestroy.
        eventSubscriptions.push_back(
            dispatcher->EventCallback.Subscribe([this](const std::string& name) { HandleEvent(name); }));
        a->gameObject().SetActive(false);
    }
    Show(pointImage, false);
    // Put away as the setter would, so the panel hides and the masks hear of it; the board's
    // hints are not the bar's business yet.
    selectedItem = GAME_ITEM::NONE;
    // Called directly because SetSelectedItem would return early: the selection is already NONE.
    ShowSelection();
}

void ItemHandler::OnDestroy() {
    // A newer bar may have taken `current` in its Awake before this one is destroyed. The static
    // flags are then the newer bar's and must stay as they are.
    if (current.get_if() == this) {
        possible2useItem = false;
        IsHammerUsing = false;
    }
    eventSubscriptions.clear();
}

ItemButton* ItemHandler::Button(GAME_ITEM item) const {
    const auto i = static_cast<size_t>(item);
    return i < itemButtons.size() ? itemButtons[i].get_if() : nullptr;
}

// Without a manager or a tutorial handler the answer is false, so clicks go on as in normal play.
bool ItemHandler::IsTutorialStep() const {
    GameManager* gm = SLFUtils::GM();
    const TutorialHandler* tutorial = gm ? gm->tutorialHandler.get_if() : nullptr;
    return tutorial && tutorial->IsTutorial();
}

// The range is tested again in the return, so an item without a button reads as locked whatever
// Assert does.
bool ItemHandler::IsUnlockItem(GAME_ITEM item) const {
    Debugger::Assert(HasButton(item), "ItemHandler.IsUnlockItem : item is " + std::to_string(static_cast<int>(item)));
    return HasButton(item) && IsUnlocked(item);
}

void ItemHandler::SetSelectedItem(GAME_ITEM item) {
    // Start clears the selection, so it has to run before the new one is stored; run afterwards,
    // it would disarm the booster just chosen.
    if (!started) Start();
    // Setting the same item again raises no event and does not bring back possible2useItem after a
    // spend. Re-arming needs a pass through NONE.
    if (item == selectedItem) return;
    selectedItem = item;
    GameManager* gm = SLFUtils::GM();
    if (gm) {
        gm->StopSuggestPiece();
        gm->StopSuggestSpecialToSpecialPiece();
    }
    ShowSelection();
}

// Pushes selectedItem out to the views, the pump and the listeners. It stores no selection itself,
// so Start can use it without stopping the board's hints.
void ItemHandler::ShowSelection() {
    const GAME_ITEM item = selectedItem;
    GameManager* gm = SLFUtils::GM();
    const bool active = item != GAME_ITEM::NONE;
    if (active) {
        if (engine::Image* icon = itemIcon.get_if()) {
            auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
            icon->SetSprite(cache ? cache->GetSprite(GetSpriteName(item, true)) : nullptr);
            // The native size comes from the sprite, so it is taken after SetSprite, and the scale
            // is applied last.
            icon->SetNativeSize();
            icon->transform().SetLocalScale(kIconScale);
        }
        if (engine::Text* t = itemTitle.get_if()) t->text = ItemManager::GetItemTitle(WalletType(item));
        if (engine::Text* t = itemDesc.get_if()) t->text = ItemManager::GetDesc(WalletType(item));
        // The tap is taken on a settled board: the chain waits on its wait-stable step.
        if (gm) {
            // Only arming moves the pump; putting a booster away leaves the chain where it stands.
            gm->waitStablePump->MinWaitTime = kArmedStableWait;
            gm->pump = gm->waitStablePump.get();
        }
    }
    Show(itemExplainForm, active);
    // Set before the event is raised, so a listener that asks IsUsing() already gets the new
    // state.
    possible2useItem = active;
    OnActiveItem.Raise(active);

    for (size_t i = 0; i < itemButtons.size(); ++i) {
        ItemButton* button = itemButtons[i].get_if();
        if (!button) continue;
        if (button->type == item) {
            // Buttons are matched by their type, not by their slot. The armed one leaves the bar
            // here, and the other branch brings it back on the next change of selection.
            if (engine::GameObject* root = maskRoot.get_if()) button->transform().SetParent(&root->transform());
            button->SetSelect(true);
            if (button->IsTutorial()) button->SetInfinitAnimationActive(false);
        } else {
            button->SetSelect(false);
            if (button->transform().parent() != &transform()) button->transform().SetParent(&transform());
            // A lesson button's endless animation runs only while nothing is armed; arming any
            // booster, its own or another, stops it.
            if (button->IsTutorial()) button->SetInfinitAnimationActive(item == GAME_ITEM::NONE);
        }
    }
}

void ItemHandler::OnClickItem(ItemButton* button) {
    // The message is built on every call, even when the assert holds, so the name has to be read
    // behind the null check.
    Debugger::Assert(button != nullptr, "PlayOverlayHandler.OnClickItem : " +
                                            std::string(button ? button->gameObject().name() : "none") +
                                            " Toggle is null.");
    if (button) OnClickItem(button->type);
}

// Works as a toggle behind several gates. A lesson step, a locked booster or an empty balance
// returns early and leaves the selection alone; a board that is not in play or not settled skips
// to the end and disarms.
bool ItemHandler::OnClickItem(GAME_ITEM item) {
    ItemButton* button = Button(item);
    if (!button)
        Debugger::Assert(false, "PlayOverlayHandler.OnClickItem : " + std::to_string(static_cast<int>(item)) +
                                    " Toggle is null.");
    if (IsTutorialStep()) return false;
    GameManager* gm = SLFUtils::GM();
    if (gm && gm->State() == SLF_GAMESTATE::PLAY && gm->IsAllBoardStable()) {
        if (!IsUnlockItem(item)) {
            if (button) button->ShowTextBalloon();
            return false;
        }
        // An infinite balance is owned, whatever its sign.
        const int count = ItemManager::ItemCount(WalletType(item));
        if (!Larkspire::InventoryItem::IsInfinite(count) && count <= 0) {
            // The popup closes later, when the button or the manager may be gone, so its callback
            // holds refs and looks them up again.
            engine::Ref<ItemButton> ref(button);
            engine::Ref<GameManager> manager(gm);
            PopupManager::Show("AddBoosterPopup", engine::Value::Array{kIngameItemEntry, static_cast<int>(item)},
                               [ref, manager](const engine::Value&) {
                                   if (ItemButton* b = ref.get_if()) b->UpdateItem();
                                   // A clear banner held back while the popup was open shows now.
                                   if (GameManager* m = manager.get_if()) m->CheckClearAnimation();
                               });
            return false;
        }
        // Arms only from NONE. With the hammer armed, a click on the rocket puts the hammer away,
        // and a second click is needed to arm the rocket.
        if (selectedItem == GAME_ITEM::NONE) {
            SetSelectedItem(item);
            return true;
        }
    }
    SetSelectedItem(GAME_ITEM::NONE);
    return false;
}

// Every refusal comes before the routine starts, and the spend happens inside the routine, so a
// refused tap costs nothing and leaves the booster armed.
void ItemHandler::OnClickPanel(Point pt) {
    if (!possible2useItem) return;
    // Only a cell is read; any other point is reported and ignored.
    if (!OnBoard(pt)) {
        Debugger::Assert(false, "PlayOverlayHandler.OnClickPanel : pt is " + pt.ToString());
        return;
    }
    GameManager* gm = SLFUtils::GM();
    if (!gm) return;
    // During a lesson only the cells the tutorial allows are taken.
    if (TutorialHandler* tutorial = gm->tutorialHandler.get_if();
        tutorial && tutorial->IsTutorial() && !tutorial->CanClickBlocks(pt))
        return;
    Board* bd = gm->Item(pt);
    if (!bd) return;
    if (const PanelDefinition* pnd = bd->PND()) {
        using PanelType = PanelDefinition::PanelType;
        if (pnd->panelType == PanelType::EMPTY || pnd->panelType == PanelType::COOKIE_CUTTER) return;
    }
    if (bd->IsFilled() && bd->PD() && bd->PD()->pieceType == PieceDefinition::PieceType::ICE_POP) return;
    if (!gm->IsAllBoardStable()) return;
    // The swipe needs two cells and comes in through OnUseSwipeItem, so a plain tap must not spend
    // it.
    if (selectedItem == GAME_ITEM::SWIPE) return;

    ShowMarker(*bd);
    switch (selectedItem) {
        case GAME_ITEM::HAMMER:
            StartRoutine(CoHammer(pt));
            break;
        case GAME_ITEM::VERTICAL:
        case GAME_ITEM::HORIZONTAL:
            StartRoutine(CoLine(pt, selectedItem, kLineEndWait));
            break;
        default:
            break;
    }
}

void ItemHandler::ShowMarker(const Board& bd) {
    engine::GameObject* marker = pointImage.get_if();
    if (!marker) return;
    // A fade left from an earlier tap would go on lowering the alpha of the marker shown now.
    engine::TweenManager::Kill(marker);
    marker->SetActive(true);
    marker->transform().SetPosition(bd.Position());
    // The tween outlives this call, so both lambdas hold a ref and look the marker up each time.
    // The marker may draw with a sprite renderer or an image, and either is handled.
    auto setAlpha = [ref = engine::Ref<engine::GameObject>(marker)](float a) {
        engine::GameObject* o = ref.get_if();
        if (!o) return;
        if (auto* sr = o->GetComponent<engine::SpriteRenderer>()) {
            engine::Color c = sr->color();
            c.a = a;
            sr->SetColor(c);
        }
        if (auto* img = o->GetComponent<engine::Image>()) {
            engine::Color c = img->color();
            c.a = a;
            img->SetColor(c);
        }
    };
    setAlpha(1);
    auto getAlpha = [ref = engine::Ref<engine::GameObject>(marker)] {
        engine::GameObject* o = ref.get_if();
        if (auto* sr = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr) return sr->color().a;
        if (auto* img = o ? o->GetComponent<engine::Image>() : nullptr) return img->color().a;
        return 0.f;
    };
    // The marker stays opaque for 0.7 s and fades over 0.3 s, so it is gone 1 s after the tap. The
    // object stays active, only transparent.
    engine::tween::To(marker, getAlpha, setAlpha, 0.f, kMarkerFade)->SetDelay(kMarkerDelay);
}

// The result tells the caller who applies the effect: on true the animation's events will, on
// false the caller has to send them itself.
bool ItemHandler::PlayAnimation(GAME_ITEM item, const Board& bd, const char* state) {
    const auto i = static_cast<size_t>(item);
    engine::Animator* animator = i < itemAnimator.size() ? itemAnimator[i].get_if() : nullptr;
    if (!animator) return false;
    engine::GameObject& object = animator->gameObject();
    object.SetActive(true);
    engine::Vector3 at = bd.Position();
    // Only x and y come from the cell; the animation keeps its own depth.
    at.z = object.transform().position().z;
    object.transform().SetPosition(at);
    if (GameManager* gm = SLFUtils::GM()) object.transform().SetLocalScale(gm->Size());
    animator->Play(state);
    return true;
}

void ItemHandler::HideAnimation(GAME_ITEM item) {
    const auto i = static_cast<size_t>(item);
    if (engine::Animator* animator = i < itemAnimator.size() ? itemAnimator[i].get_if() : nullptr)
        animator->gameObject().SetActive(false);
}

void ItemHandler::UseItem(GAME_ITEM item) {
    // Dropped first, so neither another tap nor another drag can spend a second booster while this
    // one plays out.
    possible2useItem = false;
    if (OnAchieveQuest) OnAchieveQuest(item);
    const auto slot = static_cast<size_t>(item);
    if (slot < used.size()) ++used[slot];
    ItemButton* button = Button(item);
    // A lesson use is free, yet the quest callback and the count above have already taken it in.
    // The wallet, the save and the page's mark are skipped.
    if (button && button->IsTutorial()) return;
    const auto id = ItemManager::WalletId(WalletType(item));
    if (!id) return;
    if (!Larkspire::Wallet::Use(*id, 1, std::nullopt, 0))
        Debugger::LogWarning("ItemHandler.UseItem : no " + *id + " to spend");
    UpdateItems();
    // Saved at once, so a spent booster does not come back after a crash.
    Larkspire::Wallet::Save();
    if (GameManager* gm = SLFUtils::GM())
        if (PlaySceneHandler* page = gm->playScenehandler.get_if()) page->MarkOnUseItem(*id);
}

int ItemHandler::UsedCount(GAME_ITEM item) const {
    const auto slot = static_cast<size_t>(item);
    return slot < used.size() ? used[slot] : 0;
}

// Takes events from all the booster animations, and from CoHammer and CoLine when there is no
// animation. No name occurs twice in the table, so the name alone tells the booster.
void ItemHandler::HandleEvent(const std::string& eventName) {
    for (int i = 0; i < MAX_GAME_ITEM; ++i) {
        const BoosterRow& row = kBoosters[i];
        const auto item = static_cast<GAME_ITEM>(i);
        if (eventName == row.actionEvent) {
            LSSoundHelper::Play(row.sound);
            switch (item) {
                case GAME_ITEM::HAMMER:
                    UseHammer();
                    break;
                case GAME_ITEM::SWIPE:
                    // The swap is not made here: the board's callback from OnUseSwipeItem does
                    // that.
                    OnSwipe.Raise();
                    break;
                default:
                    UseLine(item);
                    break;
            }
            return;
        }
        if (eventName == row.endEvent) {
            HideAnimation(item);
            // Only its own booster: the glove's end comes after the flight has put the swipe away,
            // when the player may have armed another.
            if (selectedItem == item) SetSelectedItem(GAME_ITEM::NONE);
            return;
        }
    }
}

void ItemHandler::UseHammer() {
    GameManager* gm = SLFUtils::GM();
    Board* bd = gm && OnBoard(itemTarget) ? gm->Item(itemTarget) : nullptr;
    if (!bd) return;
    // No return may come between here and the reset below, or the static flag would stay up and
    // later hits would pass for the hammer's.
    IsHammerUsing = true;
    BoardPanel* panel = bd->Panel();
    PanelDefinition* pnd = panel ? panel->PND() : nullptr;
    // pnd is set only when panel is, so both special branches can use panel. A null pnd fails both
    // casts and ends in the ordinary hit.
    if (dynamic_cast<MagicScrollPanel*>(pnd)) {
        if (auto* scroll = dynamic_cast<MagicScroll*>(panel->GetPanel())) scroll->IsHit(true);
        if (!gm->isOperateMagicScroll) gm->isOperateMagicScroll = true;
    } else if (dynamic_cast<JamJarPanel*>(pnd)) {
        if (auto* jar = dynamic_cast<JamJar*>(panel->GetPanel())) {
            // The jar loses one step of durability in place of a normal hit, and the cell is then
            // marked for a match check.
            jar->Durability(jar->Durability() - 1);
            jar->SetSprite();
        }
        bd->IsNeedMatchCheck(true);
    } else {
        bd->Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    }
    IsHammerUsing = false;
}

void ItemHandler::UseLine(GAME_ITEM item) {
    GameManager* gm = SLFUtils::GM();
    Board* start = gm && OnBoard(itemTarget) ? gm->Item(itemTarget) : nullptr;
    if (!start) return;
    const bool vertical = item == GAME_ITEM::VERTICAL;
    std::vector<Board*> cells{start};
    for (Board* bd : start->GetBoardsInDirection(vertical ? SLF_DIRECTION::UP : SLF_DIRECTION::RIGHT, 0))
        cells.push_back(bd);
    auto* line = dynamic_cast<LinePiece*>(gm->GetPieceDefinition(vertical ? PieceDefinition::PieceType::VERTICAL
                                                                           : PieceDefinition::PieceType::HORIZONTAL));
    if (line) line->DestroyBySequencial(cells, kLineStep, 0);
}

engine::Routine ItemHandler::CoHammer(Point pt) {
    UseItem(GAME_ITEM::HAMMER);
    co_await engine::WaitSeconds(kUseWait);
    itemTarget = pt;
    // Looked up after the wait, since the manager may have changed or gone in the meantime.
    GameManager* gm = SLFUtils::GM();
    Board* bd = gm ? gm->Item(pt) : nullptr;
    // From here the animation's own events bring the hit and the end.
    if (bd && PlayAnimation(GAME_ITEM::HAMMER, *bd, "play")) co_return;
    // Without its animation the hammer lands at once.
    HandleEvent(kBoosters[0].actionEvent);
    HandleEvent(kBoosters[0].endEvent);
}

engine::Routine ItemHandler::CoLine(Point pt, GAME_ITEM item, float endWait) {
    // The line starts at the edge, not at the tapped cell: a tap on (3, 5) becomes (0, 5) for the
    // horizontal booster and (3, 0) for the vertical one. The marker stays on the tapped cell.
    if (item == GAME_ITEM::HORIZONTAL) pt.x = 0;
    if (item == GAME_ITEM::VERTICAL) pt.y = 0;
    itemTarget = pt;
    UseItem(item);
    co_await engine::WaitSeconds(kUseWait);
    GameManager* gm = SLFUtils::GM();
    Board* bd = gm ? gm->Item(pt) : nullptr;
    const BoosterRow& row = kBoosters[static_cast<int>(item)];
    // The events are sent by hand in the animation's order, the hit before the end, so the effect
    // lands and the booster is still put away.
    if (!bd || !PlayAnimation(item, *bd, "play")) {
        HandleEvent(row.actionEvent);
        HandleEvent(row.endEvent);
    }
    co_await engine::WaitSeconds(endWait);
}

void ItemHandler::OnUseSwipeItem(Board* bdA, Board* bdB, std::function<void()> callback) {
    if (!possible2useItem || selectedItem == GAME_ITEM::NONE || !bdA || !bdB) return;
    UseItem(GAME_ITEM::SWIPE);
    engine::Ref<ItemHandler> self(this);
    // Shared by the flight's completion and its kill, so a flight cut short also disarms. A
    // repeated call finds NONE already set and does nothing.
    auto finish = [self] {
        if (ItemHandler* s = self.get_if()) s->SetSelectedItem(GAME_ITEM::NONE);
    };
    engine::Animator* glove = itemAnimator[static_cast<size_t>(GAME_ITEM::SWIPE)].get_if();
    if (glove) PlayAnimation(GAME_ITEM::SWIPE, *bdA, "appear");
    engine::Vector3 to = bdB->Position();
    engine::Transform* target = glove ? &glove->transform() : nullptr;
    if (target) {
        to.z = target->position().z;
        engine::Ref<engine::Animator> gloveRef(glove);
        // The glove waits 0.7 s over bdA, the callback runs as it sets off, and the booster is put
        // away on arrival, 1.2 s after the use.
        engine::tween::Move(*target, to, kSwipeFlight)
            ->SetDelay(kSwipeDelay)
            ->OnStart([callback] {
                if (callback) callback();
            })
            ->OnComplete([gloveRef, finish] {
                if (engine::Animator* g = gloveRef.get_if()) g->Play("disappear");
                finish();
            })
            ->OnKill(finish);
        return;
    }
    // No glove to fly: the same times, without the picture.
    StartRoutine(CoSwipe(std::move(callback)));
}

// Keeps the flight's timing: the callback at 0.7 s, the booster put away at 1.2 s.
engine::Routine ItemHandler::CoSwipe(std::function<void()> callback) {
    co_await engine::WaitSeconds(kSwipeDelay);
    if (callback) callback();
    co_await engine::WaitSeconds(kSwipeFlight);
    SetSelectedItem(GAME_ITEM::NONE);
}

void ItemHandler::InitItems() {
    // A booster still armed (or cut short) when the last level was left would keep the masks up
    // and the back key dead on this one.
    if (selectedItem != GAME_ITEM::NONE) SetSelectedItem(GAME_ITEM::NONE);
    // Comes after the selection is cleared, because clearing it restarts the endless animation on
    // a button still in tutorial mode, and InitItem then ends that mode.
    for (auto& ref : itemButtons)
        if (ItemButton* button = ref.get_if()) button->InitItem();
}

void ItemHandler::UpdateItems() {
    for (auto& ref : itemButtons)
        if (ItemButton* button = ref.get_if()) button->UpdateItem();
}

// The two units are a real gain in the wallet. Uses in tutorial mode are not charged, so they are
// still there when the lesson is over.
void ItemHandler::ShowTutorial(int item) {
    const auto booster = static_cast<GAME_ITEM>(item);
    Debugger::Assert(HasButton(booster), "ItemHandler.ShowTutorial : item is " + std::to_string(item));
    if (!HasButton(booster)) return;
    ItemManager::Gain(booster, 2, ItemManager::LogType::TUTORIAL);
    // Has to come before the arming below, so that ShowSelection sees a lesson button and stops
    // its endless animation.
    if (ItemButton* button = Button(booster)) button->SetTutorialActive(true);
    // Arms directly, since OnClickItem ignores clicks while a lesson step runs.
    if (booster == GAME_ITEM::HAMMER) SetSelectedItem(GAME_ITEM::HAMMER);
}
