/*
 * Fills the ready popup from the level's data before it appears, runs the booster lesson once it
 * has appeared, and closes it with the player's choice. OnWillEnter sets the level pointer, the
 * lock and the hidden lesson that the later steps rely on, so it has to run first. The click
 * methods share two gates: buttonLock, held while the lesson is being brought in, and the lesson
 * object itself, which must be dismissed with OK before close or play respond.
 */
#include "screens/popups/ReadyPopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/Level.h"
#include "metagame/BoosterWidget.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/Debugger.h"
#include "screenfw/PopupManager.h"
#include "screens/popups/PopupLevels.h"

using Larkspire::Diagnostics::Debugger;

namespace {

struct Difficulty {
    const char* suffix;
    const char* label;
};
// Indexed by difficulty, so the order matters. The empty suffix of the first entry is also what
// marks a level as normal in OnWillEnter.
constexpr Difficulty kDifficulties[] = {
    {"", ""}, {"_h", "Hard Level"}, {"_vh", "Very Hard Level"}, {"_vvh", "Very Very Hard Level"}};

// A level file may carry any number here; the tables know four.
const Difficulty& DifficultyOf(int difficulty) {
    // Difficulty 3 is the last one known; 4 or -1 falls back to the first entry, so the table is
    // never read out of bounds.
    const bool known = difficulty >= 0 && difficulty < static_cast<int>(std::size(kDifficulties));
    Debugger::Assert(known,
                     "ReadyPopupHandler : difficulty " + std::to_string(difficulty) + " read as normal");
    return kDifficulties[known ? difficulty : 0];
}

// Gives a null sprite when there is no cache.
engine::SpritePtr SpriteOf(const std::string& name) {
    auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
    return cache ? cache->GetSprite(name) : nullptr;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(shown);
}

}  // namespace

const char* ReadyPopupHandler::DifficultySuffix(int difficulty) {
    return DifficultyOf(difficulty).suffix;
}

const char* ReadyPopupHandler::DifficultyLabel(int difficulty) {
    return DifficultyOf(difficulty).label;
}

void ReadyPopupHandler::OnWillEnter(const engine::Value& param) {
    // 1.
    levelIndex = param.AsInt().value_or(0);
    level = PopupLevels::FirstThemeLevel(levelIndex);
    Debugger::Assert(level != nullptr, "ReadyPopupHandler : the first theme has no level");
    // 2.
    const int grade = level ? level->record().Grade : 0;
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].get_if();
        if (!star) continue;
        // Grade 2 lights the stars at 0 and 1 and leaves the one at 2 empty.
        star->SetSprite(SpriteOf(static_cast<int>(i) < grade ? "obj_star_clear" : "bg_star_clear"));
        star->gameObject().transform().SetLocalScale(0.9f);
        // Has to follow SetSprite, because the native size is taken from the sprite now set.
        star->SetNativeSize();
    }
    // 3.
    if (engine::Text* t = textTitle.get_if()) t->text = "LEVEL " + std::to_string(levelIndex + 1);
    // 4.
    for (auto& b : boosters)
        if (BoosterWidget* w = b.get_if()) w->Init();
    // 5.
    buttonLock = false;
    // The lesson starts hidden on every entry, otherwise close and play would refuse to work; only
    // CoTutorial brings it up.
    SetShown(tutorial, false);
    if (engine::GameObject* desc = tutorialDesc.get_if()) {
        desc->SetActive(false);
        desc->transform().SetLocalScale(0.f);
    }
    // 6.
    const int difficulty = level ? level->difficulty : 0;
    const Difficulty& d = DifficultyOf(difficulty);
    for (auto& bg : bgs)
        if (engine::Image* image = bg.get_if())
            image->SetSprite(SpriteOf(std::string("bg_popup") + d.suffix));
    // Difficulty 2 has the suffix "_vh" and so uses bg_popup_vh, bg_text_vh and img_badge_vh. A
    // normal level skips the label, icon and text, and their group is hidden below.
    const bool hard = d.suffix[0] != '\0';
    if (hard) {
        if (engine::Image* label = difficultyLabel.get_if())
            label->SetSprite(SpriteOf(std::string("bg_text") + d.suffix));
        if (engine::Image* icon = difficultyIcon.get_if())
            icon->SetSprite(SpriteOf(std::string("img_badge") + d.suffix));
        if (engine::Text* t = difficultyText.get_if()) t->text = d.label;
    }
    SetShown(difficultyHard, hard);
    SetShown(difficultyNormal, !hard);
}

bool ReadyPopupHandler::TutorialShown() const {
    return engine::Preferences::HasKey(kTutorialKey);
}

void ReadyPopupHandler::OnDidEnter(const engine::Value& param) {
    // A parameter that is not an int compares unequal to the index, so it shows no lesson either.
    if (param.AsInt() != kTutorialLevelIndex || TutorialShown()) return;
    // Saved at once: a lesson closed early, or an app killed during it, is still a lesson shown.
    engine::Preferences::SetInt(kTutorialKey, 1);
    engine::Preferences::Save();
    StartRoutine(CoTutorial());
}

engine::Routine ReadyPopupHandler::CoTutorial() {
    // The lock covers the three waits, 0.5 seconds in total, so a tap cannot close the popup or
    // dismiss the lesson while it is still coming in.
    buttonLock = true;
    co_await engine::WaitSeconds(0.3);
    SetShown(tutorial, true);
    co_await engine::WaitSeconds(0.1);
    if (engine::GameObject* desc = tutorialDesc.get_if()) {
        desc->SetActive(true);
        desc->transform().SetLocalScale(0.f);
        // Grows from nothing to full size in 0.1 seconds, the same time as the wait that follows,
        // so the buttons unlock about when it is done.
        engine::tween::Scale(desc->transform(), 1.f, 0.1f);
    }
    co_await engine::WaitSeconds(0.1);
    buttonLock = false;
}

void ReadyPopupHandler::OnClickOK() {
    engine::GameObject* t = tutorial.get_if();
    // OK only dismisses a visible lesson; it does not start the level or close the popup.
    if (buttonLock || !t || !t->activeSelf()) return;
    t->SetActive(false);
}

void ReadyPopupHandler::OnClickClose() {
    engine::GameObject* t = tutorial.get_if();
    if (buttonLock || (t && t->activeSelf())) return;
    // The second element is an empty value, so that both results have two parts and the caller can
    // read the first one to tell them apart.
    PopupManager::Close(engine::Value::Array{"close", engine::Value()});
}

void ReadyPopupHandler::OnClickPlay() {
    engine::GameObject* t = tutorial.get_if();
    // No level to play: the list was empty.
    if (buttonLock || (t && t->activeSelf()) || !level) return;
    // One flag per booster, in list order. A missing widget counts as off instead of being
    // skipped, which keeps the later flags in their places: with only the second of three on, the
    // result is false, true, false.
    engine::Value::Array flags;
    for (auto& b : boosters) {
        BoosterWidget* w = b.get_if();
        flags.emplace_back(w != nullptr && w->IsOn());
    }
    PopupManager::Close(engine::Value::Array{"play", flags});
}

void ReadyPopupHandler::OnEscape() {
    // Goes through the close button's checks, so the back key is ignored too while the lesson is
    // locked or showing.
    OnClickClose();
}
