/*
 * Paints one map button from the level data and the saved progress, and carries a tap through to
 * the start of the level. SetInfo does the painting; OnClickWidget starts a chain of popups whose
 * answers lead to the next step, ending in OnReadyPopupClosed. The life is spent only at that end,
 * right before the page change is requested, not at the tap. Level lookups clamp to the list, so a
 * button past its end stands for the last level.
 */
#include "screens/map/LevelWidget.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Root.h"
#include "leveldata/Theme.h"
#include "metagame/HeartSystem.h"
#include "metagame/Wallet.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/Profile.h"
#include "screenfw/PageManager.h"
#include "screenfw/PageParent.h"
#include "screenfw/PopupManager.h"
#include "screens/Define.h"

namespace {

// Both tables are indexed by difficulty, so they must keep the same length and order.
// CheckedDifficulty takes its valid range from kSuffixes alone; a new difficulty needs an entry in
// each.
constexpr std::array<const char*, 4> kSuffixes = {"", "_h", "_vh", "_vvh"};
constexpr std::array<const char*, 4> kBalls = {"obj_levelball_normal", "obj_levelball_hard",
                                               "obj_levelball_veryhard", "obj_levelball_2veryhard"};

// Gives a null sprite when the cache does not exist.
engine::SpritePtr CachedSprite(const std::string& name) {
    auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
    return cache ? cache->GetSprite(name) : nullptr;
}

void SetSprite(engine::Ref<engine::Image>& image, const std::string& name) {
    if (engine::Image* i = image.get_if()) i->SetSprite(CachedSprite(name));
}

void SetActive(engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(on);
}

// Infinite lives are asked for separately, so they count whatever number the wallet holds.
bool HasLife() {
    return Larkspire::Wallet::GetItemCount("heart") >= 1 || HeartSystem::Instance()->IsInfinite();
}

// Spends the life, fades the menu music and enters the level; the change runs now, so it is taken.
void EnterLevel(const std::string& key, const engine::Value& flags) {
    HeartSystem::Instance()->UseHeart();
    // Only the menu track is stopped; with any other music the call is skipped.
    if (OrvModule::LSSound::LSSoundHelper::IsPlaying("bgm_main"))
        OrvModule::LSSound::LSSoundHelper::StopBGM(0, true, 0.5f);
    PageManager::Change("PlayScene", engine::Value::Array{key, flags});
}

// A page change already running would drop ours: the play request waits for it, frame by frame.
engine::Routine CoEnterWhenFree(std::string key, engine::Value flags) {
    while (PageManager::IsChanging()) co_await engine::NextFrame();
    // key and flags are taken by value, so the coroutine's frame owns them across the waits;
    // references would dangle once the caller returned.
    EnterLevel(key, flags);
}

}  // namespace

Data::Theme* LevelWidget::MapTheme() {
    auto root = Root::Data();
    return root ? root->ThemeAt(0) : nullptr;
}

int LevelWidget::MapLevelCount() {
    Data::Theme* theme = MapTheme();
    return theme ? theme->LevelCount() : 0;
}

// With 100 levels, index 120 gives entry 99 and index -3 gives entry 0. The empty list must return
// first, since std::clamp with an upper bound of -1 below 0 is undefined.
Data::Level* LevelWidget::MapLevel(int index) {
    Data::Theme* theme = MapTheme();
    const int count = theme ? theme->LevelCount() : 0;
    if (count <= 0) return nullptr;
    return theme->LevelAt(std::clamp(index, 0, count - 1));
}

// Without loaded game data the answer is 0, which makes the first level the next one.
int LevelWidget::NextLevelIndex() {
    auto root = Root::Data();
    return root && root->gameData ? root->gameData->record().TotalClearedLevelCount : 0;
}

int LevelWidget::CheckedDifficulty(int difficulty) {
    const bool known = difficulty >= 0 && difficulty < static_cast<int>(kSuffixes.size());
    // Level data comes from a file: a value out of the tables gets a message and the plain skin.
    if (!known) engine::Log::Warning("LevelWidget : difficulty " + std::to_string(difficulty) + " is not 0..3; shown as 0");
    return known ? difficulty : 0;
}

// Indexes the table unchecked: pass the result of CheckedDifficulty, as SetInfo does. The same
// holds for the next two functions.
std::string LevelWidget::LevelBallSprite(int difficulty) {
    return kBalls[static_cast<size_t>(difficulty)];
}

std::string LevelWidget::LockedBallSprite(int difficulty) {
    return std::string("obj_levelball_lock") + kSuffixes[static_cast<size_t>(difficulty)];
}

std::string LevelWidget::BadgeSprite(int difficulty) {
    return std::string("icon") + kSuffixes[static_cast<size_t>(difficulty)];
}

void LevelWidget::Awake() {
    MyRectTransform = engine::Ref<engine::RectTransform>(gameObject().GetComponent<engine::RectTransform>());
}

// Can be called again to turn the button to another level. Everything is read from the data at
// call time, so a change in progress shows only after the next call.
void LevelWidget::SetInfo(int levelIndex) {
    LevelIndex = levelIndex;
    // Scripts and the lobby loop press a level by the number shown.
    gameObject().SetName("Level" + std::to_string(levelIndex + 1));
    if (engine::Text* t = textLevel.get_if()) t->text = std::to_string(levelIndex + 1);
    Data::Level* level = MapLevel(levelIndex);
    const int L = NextLevelIndex();
    engine::Animator* anim = animator.get_if();
    if (!level) {
        // No level list: numbers behind locks, nothing to open.
        SetActive(goLock, true);
        SetActive(goUnlock, false);
    } else if (!Define::IsDeploy || Larkspire::Profile::IsEnableCheat()) {
        SetActive(goLock, false);
        SetActive(goUnlock, true);
        transform().SetLocalScale(levelIndex == L ? kNextLevelScale : 1.f);
        if (anim) anim->Play(levelIndex == L ? "on" : "off");
    } else if (levelIndex > L) {
        SetActive(goLock, true);
        SetActive(goUnlock, false);
    } else {
        SetActive(goLock, false);
        SetActive(goUnlock, true);
        if (anim) anim->Play(levelIndex == L ? "on" : "off");
    }
    const int grade = level ? level->record().Grade : 0;
    // A grade of 2 fills stars 0 and 1 and leaves the rest empty; with no level the grade is 0, so
    // all are empty.
    for (size_t i = 0; i < stars.size(); ++i)
        SetSprite(stars[i], static_cast<int>(i) < grade ? "bg_star_level" : "bg_star_empty_level");
    const int d = level ? CheckedDifficulty(level->difficulty) : 0;
    SetSprite(imageLevel, LevelBallSprite(d));
    SetSprite(imageLockedLevel, LockedBallSprite(d));
    for (auto& icon : difficultyIcons) {
        if (engine::Image* i = icon.get_if()) {
            // Difficulty 0 has no badge, so its icons are hidden rather than given a sprite.
            i->gameObject().SetActive(d != 0);
            if (d != 0) i->SetSprite(CachedSprite(BadgeSprite(d)));
        }
    }
}

void LevelWidget::OnClickWidget() {
    // The lock object's own active flag is the only record of a locked level, so SetInfo must run
    // before taps count.
    if (engine::GameObject* lock = goLock.get_if(); lock && lock->activeSelf()) return;
    if (HasLife()) {
        ShowReadyPopup();
        return;
    }
    engine::Ref<LevelWidget> self(this);
    const int index = LevelIndex;
    // The popup may outlive this button, so the callback holds a Ref and a copy of the index for
    // the message. Lives are asked for again, because the popup can close without giving one.
    PopupManager::Show("AddHeartPopup", [self, index](const engine::Value&) {
        if (!HasLife()) return;
        if (LevelWidget* w = self.get_if())
            w->ShowReadyPopup();
        else
            engine::Log::Warning("LevelWidget : the button of level " + std::to_string(index + 1) +
                                 " is gone; no ready popup");
    });
}

// Passes the clamped index to both the popup and its callback, so they agree on the level. The
// callback is static and needs no live button.
void LevelWidget::ShowReadyPopup() {
    const int last = MapLevelCount() - 1;
    if (last < 0) return;
    const int index = std::min(LevelIndex, last);
    PopupManager::Show("ReadyPopup", index,
                       [index](const engine::Value& result) { OnReadyPopupClosed(index, result); });
}

void LevelWidget::OnReadyPopupClosed(int index, const engine::Value& result) {
    auto items = result.AsArray();
    // Any answer that does not begin with "play", an empty one included, ends here with no life
    // spent.
    if (!items || items->empty() || (*items)[0].AsString() != "play") return;
    Data::Level* level = MapLevel(index);
    if (!level) return;
    const std::string key = level->key.value_or("");
    // The flags are optional; without them the play page gets an empty value.
    const engine::Value flags = items->size() > 1 ? (*items)[1] : engine::Value();
    if (!PageManager::IsChanging()) {
        EnterLevel(key, flags);
        return;
    }
    // The wait needs an owner that stays active through the change: the pages' parent.
    PageHandler* page = PageManager::CurrentPage();
    engine::GameObject* pages = page ? page->gameObject().parent() : nullptr;
    if (PageParent* host = pages ? pages->GetComponent<PageParent>() : nullptr) {
        // The life is spent inside the waiting routine, after the running change ends, so nothing
        // is lost if this routine never gets that far.
        host->StartRoutine(CoEnterWhenFree(key, flags));
        return;
    }
    engine::Log::Warning("LevelWidget : no page to wait on; level " + std::to_string(index + 1) + " not entered");
}
