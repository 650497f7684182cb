/*
 * Runs one visit to the play page, from the level key it is entered with to the page it leaves
 * for. OnDidEnter pays for boosters, subscribes to the board's events and calls ResetGame, which
 * readies the board and then starts it. From there events lead: a loss goes through the continue
 * offer to another try or to FailPath, a win through records, logs and the clear popup to the next
 * page or a replay. Popup answers come back late, so each callback compares the `visit` number it
 * captured with the present one and drops out if the page has been left since.
 */
#include "screens/PlaySceneHandler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/PanelDefinition.h"
#include "board/SLFRelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "metagame/BundleItemPopupHandler.h"
#include "metagame/DailyWheelPopupHandler.h"
#include "metagame/HeartSystem.h"
#include "metagame/ItemManager.h"
#include "metagame/PiggyBankManager.h"
#include "metagame/StarChestHandler.h"
#include "metagame/Wallet.h"
#include "modules/LSTool.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/Debugger.h"
#include "platform/Profile.h"
#include "platform/ZeltHelper.h"
#include "screenfw/OverlayManager.h"
#include "screenfw/PageManager.h"
#include "screenfw/PopupManager.h"
#include "screens/Define.h"
#include "screens/Director.h"
#include "screens/ItemHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/TutorialHandler.h"
#include "screens/play/MissionItem.h"
#include "screens/popups/ContinuePopupHandler.h"
#include "screens/popups/PausePopupHandler.h"
#include "screens/popups/QuitPopupHandler.h"
#include "screens/popups/StarChestPopupHandler.h"
#include "screens/uikit/WordText.h"
#include "sdk/attribution/Attribution.h"
#include "services/FirebaseEvent.h"
#include "services/EconomyLog.h"
#include "services/GameAnalyticsEventHandler.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;
using OrvModule::LSSound::LSSoundHelper;
using CONTINUE_TYPE = ContinuePopupHandler::CONTINUE_TYPE;
using Status = GameAnalyticsEventHandler::GAProgressionStatus;

namespace {

constexpr const char* kPlayMusic = "bgm_play";
// In the order of the three booster flags: flag 0 spends a rainbow, 1 a line and 2 a bomb.
constexpr const char* kBoosterNames[] = {"booster_rainbow", "booster_line", "booster_bomb"};

// Does nothing while the root or its game data is absent, so callers need no check of their own.
void SaveGameData() {
    auto root = Root::Data();
    if (!root || !root->gameData) return;
    root->gameData->SaveContext();
    engine::Preferences::Save();
}

// Points into the record that the root's game data holds. Use it at once and ask again later
// instead of keeping it.
Data::GameData* GameDataRecord() {
    auto root = Root::Data();
    return root && root->gameData ? &root->gameData->record() : nullptr;
}

std::string GameOverReasonName(GAMEOVER_REASON reason) {
    static constexpr const char* kNames[] = {"NONE", "RESTART", "QUIT",     "TIMER",
                                             "MOVE", "PENGUIN", "TIMEBOMB", "NO_MORE_TO_MATCH"};
    // A negative reason becomes a huge index, misses the table and is logged as its number.
    const auto i = static_cast<size_t>(reason);
    return i < std::size(kNames) ? kNames[i] : std::to_string(static_cast<int>(reason));
}

std::string Fixed2(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The booster flags of a page or popup parameter: three bools, or none for anything else.
std::optional<std::array<bool, 3>> BoosterFlags(const engine::Value& value) {
    auto flags = value.AsArray();
    // Insists on exactly three entries; callers take an empty result to mean that no booster
    // choice was made, which is different from three times false.
    if (!flags || flags->size() != 3) return std::nullopt;
    std::array<bool, 3> out{};
    // An entry that is no bool counts as not chosen.
    for (size_t i = 0; i < 3; ++i) out[i] = (*flags)[i].AsBool().value_or(false);
    return out;
}

// Packs each goal's object for the continue popup as an id with a check on whether it still lives,
// since the popup may outlast the icon. Without an overlay the list is empty.
engine::Value GoalObjects(PlayOverlayHandler* overlay) {
    engine::Value::Array items;
    if (!overlay) return items;
    for (MissionItem* item : overlay->Missions()) {
        engine::Ref<engine::GameObject> object(&item->gameObject());
        items.emplace_back(engine::Value::Object{static_cast<uint64_t>(item->gameObject().GetInstanceID()),
                                                 [object] { return static_cast<bool>(object); }});
    }
    return items;
}

}  // namespace

// The picture changes every 10 levels up to level 20, every 15 up to level 50 and every 30 after
// that. Level 11 gives n = 10 and k = 1, level 36 gives 15 / 15 + 2 = 3, level 51 gives 0 + 4 = 4.
// Past level 350 k starts again from 4. The last line folds k into 1 to kBackgroundCount, and an
// index below 1 is treated like level 1.
int PlaySceneHandler::BackgroundNumber(int globalIndex) {
    const int n = globalIndex - 1;
    int k = 0;
    if (n <= 19)
        k = std::max(n, 0) / 10;
    else if (n <= 49)
        k = (n - 20) / 15 + 2;
    else
        k = ((n - 50) / 30) % 10 + 4;
    return k % kBackgroundCount + 1;
}

// Walks the themes in order, and the levels in each, until the first key that matches. The result
// is a fresh copy made for play, so the changes SetBlockerInfos makes do not reach the stored
// level, and two calls with one key give two separate objects.
std::shared_ptr<Data::Level> PlaySceneHandler::FindLevel(const std::string& key) {
    auto root = Root::Data();
    if (!root) return nullptr;
    for (int t = 0; Data::Theme* theme = root->ThemeAt(t); ++t)
        for (int i = 0; Data::Level* l = theme->LevelAt(i); ++i)
            if (l->key && *l->key == key) return std::make_shared<Data::Level>(l->CopyForPlay());
    return nullptr;
}

// Writes name_target_count for each goal, parted by commas. With a target of 20 and 15 attained,
// the count is 15, or 5 when `remaining` is set.
std::string PlaySceneHandler::GoalsText(const std::vector<MissionInfoForLog>& goals, bool remaining) {
    std::string out;
    for (const MissionInfoForLog& goal : goals) {
        const int third = remaining ? goal.targetCount - goal.attainmentCount : goal.attainmentCount;
        if (!out.empty()) out += ",";
        out += goal.missionName + "_" + std::to_string(goal.targetCount) + "_" + std::to_string(third);
    }
    return out;
}

GameManager* PlaySceneHandler::Gm() const {
    return gm.get_if();
}

Data::Theme* PlaySceneHandler::CurrentTheme() const {
    auto root = Root::Data();
    return root ? root->currentTheme : nullptr;
}

void PlaySceneHandler::Awake() {
    // Kept as the fixed starting point for Repositioning, which would otherwise add one board's
    // shift to the next.
    if (engine::Camera* camera = engine::Camera::main()) camOrgPos = camera->transform().localPosition();
}

void PlaySceneHandler::Start() {
    RetentionEvent();
}

void PlaySceneHandler::RetentionEvent() {
    // Whole days from the install to now, both in UTC: a local offset must not shift the day.
    using namespace std::chrono;
    // Both divisions round down, so 71 hours count as 2 days and 72 as 3.
    const auto days =
        duration_cast<hours>(engine::Time::UtcNow() - Larkspire::Profile::InstallTime()).count() / 24;
    // Only a visit on the day itself counts: a player who is away on day 3 gets no late event for
    // it.
    if (days != 2 && days != 3 && days != 7) return;
    const std::string key = "FB_D" + std::to_string(days);
    if (engine::Preferences::GetInt(key, 0) != 0) return;
    // Saved before the event is sent, so an interruption in between loses the event rather than
    // sending it twice.
    engine::Preferences::SetInt(key, 1);
    engine::Preferences::Save();
    FirebaseEvent::FireOnLogEvent("fb_d" + std::to_string(days));
}

// Expects an array with the level key first. It sets the background alone, while the page is still
// coming in; OnDidEnter looks the level up again and does the rest.
void PlaySceneHandler::OnWillEnter(const engine::Value& param) {
    auto items = param.AsArray();
    auto key = items && !items->empty() ? (*items)[0].AsString() : std::nullopt;
    auto level = key ? FindLevel(*key) : nullptr;
    Debugger::Assert(level != nullptr, "PlaySceneHandler.OnEnterScene : Param is wrong.");
    if (!level) return;
    const int number = BackgroundNumber(level->GlobalIndex());
    Debugger::Assert(number >= 1 && number <= kBackgroundCount, "bg_play image idx is between 1 and " +
                                                                    std::to_string(kBackgroundCount) + " (" +
                                                                    std::to_string(number) + ")");
    // The picture is decoration: without an image or a sprite cache the page opens all the same.
    if (engine::Image* image = bg.get_if())
        if (auto* cache = OrvModule::Utility::SpriteCacheManager::Instance())
            image->SetSprite(cache->GetSprite("bg_play_" + std::to_string(number)));
}

// The parameter is the level key, with the three booster flags as an optional second entry. The
// order matters: boosters are paid for, then the overlay is shown and the events are subscribed,
// and the board is reset last.
void PlaySceneHandler::OnDidEnter(const engine::Value& param) {
    auto items = param.AsArray();
    auto key = items && !items->empty() ? (*items)[0].AsString() : std::nullopt;
    auto level = key ? FindLevel(*key) : nullptr;
    Debugger::Assert(level != nullptr, "PlaySceneHandler.OnEnterScene : Param is wrong.");
    if (!level) return;
    // `items` can be used unchecked here, because a level was found and its key came from that
    // array.
    const engine::Value boosterParam = items->size() > 1 ? (*items)[1] : engine::Value();
    SetBooster(boosterParam);
    // Before the reset: the overlay and its counters hear the game-ready event it raises.
    if (OverlayManager::Has(kOverlayName)) OverlayManager::Show(kOverlayName, param);
    if (GameManager* manager = Gm()) {
        if (engine::Transform* bound = manager->transform().Find("Bound")) {
            borderArea = engine::Ref<engine::GameObject>(&bound->gameObject());
            if (const Board* origin = manager->Item(0, 0)) {
                const engine::Vector3 at = origin->LocalPosition();
                // The border is moved onto cell 0,0, with its own depth of 2.
                bound->SetLocalPosition({at.x, at.y, 2});
            }
        }
    }
    // Subscribed before ResetGame, because the reset raises the game-ready event that OnGameReady
    // must hear.
    gameOverSub = SLFRelay::OnGameOver.Subscribe(
        [this](bool won, int grade, int score) { OnGameOver(won, grade, score); });
    gameReadySub = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
    startBonusSub = SLFRelay::OnStartBonus.Subscribe([this] { OnStartBonus(); });
    finishComboSub = SLFRelay::OnFinishCombo.Subscribe([this](int combo) { OnFinishCombo(combo); });
    // Entered without flags nothing was spent, so the flags of an earlier entry are not played
    // again for free.
    engine::Value flags;
    // Passes on boostersOn, what was really paid for, and not the request. If all three were asked
    // for and the wallet had no bomb, the board gets true, true, false.
    if (BoosterFlags(boosterParam)) flags = engine::Value::Array(boostersOn.begin(), boostersOn.end());
    ResetGame(level, flags);
}

// Undoes what OnDidEnter set up, and cuts off whatever might still call back into this page.
void PlaySceneHandler::OnDidLeave() {
    if (OverlayManager::IsActive(kOverlayName)) OverlayManager::Close(kOverlayName);
    gameOverSub.Reset();
    gameReadySub.Reset();
    startBonusSub.Reset();
    finishComboSub.Reset();
    LSSoundHelper::StopBGM(0, false);
    ResetBoardCounters();
    if (GameManager* manager = Gm()) manager->StopSuggestSpecialToSpecialPiece();
    // Takes back the shift Repositioning gave the camera, which other pages share.
    if (engine::Camera* camera = engine::Camera::main()) camera->transform().SetLocalPosition({0, 0, -10});
    if (EffectManager* effects = EffectManager::ins.get_if()) effects->RecycleAll();
    // The popups this visit still waited for, and its late callbacks, go with it.
    StopAllRoutines();
    // A stopped routine no longer lowers the count it raised, so the count is cleared by hand.
    pendingPopups = 0;
    clearInfoPending = false;
    // Callbacks already handed to popups cannot be taken back; raising the number makes them see
    // that their visit is over.
    ++visit;
}

void PlaySceneHandler::OnEscape() {
    // Escape is ignored while a booster is in use, so the pause popup does not open in the middle
    // of it.
    if (!ItemHandler::IsUsing()) OnClickPause();
}

// Closes the stage in the log as not cleared before the page changes, then hands the editor the
// key of the level being played, or an empty value if there is none.
void PlaySceneHandler::CallEditScene() {
    ZeltHelper::endStageEvent(false, 0, 0);
    PageManager::Change("LevelEditorScene", currentLevel ? engine::Value(currentLevel->key.value_or(""))
                                                         : engine::Value());
}

void PlaySceneHandler::OnClickPause() {
    GameManager* manager = Gm();
    // Pausing is refused outside PLAY, for instance during the bonus or after the end.
    if (!manager || manager->State() != SLF_GAMESTATE::PLAY) return;
    const uint64_t at = visit;
    PopupManager::Show("PausePopup", engine::Value(), [this, at](const engine::Value& result) {
        if (at != visit) return;
        const auto exit = result.EnumCast<PausePopupHandler::EXIT_TYPE>();
        if (exit == PausePopupHandler::EXIT_TYPE::QUIT) {
            OnQuit();
        } else if (GameManager* m = Gm()) {
            // Any answer but QUIT returns to the game, and the board is asked to check its clear
            // animation again.
            m->CheckClearAnimation();
        }
    });
}

void PlaySceneHandler::OnQuit() {
    const uint64_t at = visit;
    // Quitting needs this second yes. If the popup is not registered, the callback gets an empty
    // value, which is not QUIT, so the game goes on.
    ShowWhenFree("QuitPopup", engine::Value(), [this, at](const engine::Value& result) {
        if (at != visit) return;
        if (result.EnumCast<QuitPopupHandler::EXIT_TYPE>() == QuitPopupHandler::EXIT_TYPE::QUIT) {
            ZeltHelper::endStageEvent(false, 0, 0);
            // A quit is no fail: the clear-info record is left for nobody.
            clearInfoPending = false;
            // The game is ended before the page changes, so the board already knows its reason
            // when the page goes.
            if (GameManager* m = Gm()) m->EndGame(GAMEOVER_REASON::QUIT);
            PageManager::Change("LevelScene");
        } else if (GameManager* m = Gm()) {
            m->CheckClearAnimation();
        }
    });
}

void PlaySceneHandler::ShowTapToSkip(bool isShow) {
    if (engine::GameObject* label = tapToSkip.get_if()) label->SetActive(isShow);
    // The overlay's button is what takes the tap: outside bonus time it would skip nothing.
    if (PlayOverlayHandler* o = overlay.get_if())
        if (engine::GameObject* button = o->tapToSkipButton.get_if()) button->SetActive(isShow);
}

// The skip label goes away whether the character is shown or hidden. The show counter rises on
// showing alone.
void PlaySceneHandler::ShowClearCharacter(bool isShow) {
    ShowTapToSkip(false);
    clearCharacterShown = isShow;
    if (isShow) ++clearCharacterShowCount;
    if (engine::GameObject* character = clearCharacter.get_if()) character->SetActive(isShow);
}

void PlaySceneHandler::RetryGame() {
    // Uses the same level object again and passes an empty value, so a retry starts without
    // boosters.
    ResetGame(currentLevel, engine::Value());
}

// Takes one of each chosen booster from the wallet and leaves in boostersOn the ones that were
// paid for. Without valid flags it returns early and boostersOn keeps its earlier content, so
// callers test the flags themselves before they use it.
void PlaySceneHandler::SetBooster(const engine::Value& boosterParam) {
    auto flags = BoosterFlags(boosterParam);
    if (!flags) return;
    std::array<bool, 3> spent = *flags;
    for (size_t i = 0; i < spent.size(); ++i) {
        if (!spent[i]) continue;
        // A booster the wallet cannot pay for is not played.
        if (!Larkspire::Wallet::Use(kBoosterNames[i], 1)) {
            Debugger::Log(std::string("PlaySceneHandler.SetBooster : no ") + kBoosterNames[i] + " to spend");
            spent[i] = false;
        }
    }
    boostersOn = spent;
    // One save after the loop covers all three.
    Larkspire::Wallet::Save();
}

// Readies the board at once but starts it only after the start popup has closed, so the player
// sees the level behind the popup.
void PlaySceneHandler::ResetGame(const std::shared_ptr<Data::Level>& level, const engine::Value& boosters) {
    Debugger::Assert(level != nullptr, "PlaySceneHandler.ResetGame : Level is null.");
    if (!level) return;
    ReadyGame(level, boosters);
    // Compares the pointers, not the levels: the manager holds this very object only if ReadyGame
    // came as far as its Reset.
    if (!Gm() || Gm()->CurrentLevel != level) return;  // readying stopped short
    const uint64_t at = visit;
    auto start = [this, at](const engine::Value&) {
        if (at == visit) StartGame();
    };
    // Asked here because a missing start popup is an accepted case; ShowWhenFree would log a
    // warning for it.
    if (!PopupManager::Has("StartPopup")) {
        start(engine::Value());
        return;
    }
    ShowWhenFree("StartPopup", engine::Value(), start);
}

// Notes the level as the last one played, settles its theme, adjusts its blockers and seeds the
// random source, and only then resets the board, which has to find all of that in place.
void PlaySceneHandler::ReadyGame(const std::shared_ptr<Data::Level>& level, const engine::Value& boosters) {
    Debugger::Assert(level != nullptr, "PlaySceneHandler.ReadyGame : Level is null.");
    if (!level) return;
    currentLevel = level;
    const int number = level->GlobalIndex();
    if (Data::GameData* data = GameDataRecord()) {
        data->RecentPlayedLevel = number;
        SaveGameData();
    }
    auto root = Root::Data();
    if (root) {
        root->currentTheme = root->GetThemeFromIndex(number);
        if (!root->currentTheme) {
            Debugger::LogWarning("PlaySceneHandler.ReadyGame currentTheme is null : " +
                                 std::to_string(number));
            // A level whose number belongs to no theme is played under the first one.
            root->currentTheme = root->ThemeAt(0);
        }
    }
    // Without any theme there is no seed key, record or stage name: the level does not start.
    Debugger::Assert(CurrentTheme() != nullptr, "PlaySceneHandler.ReadyGame : no theme");
    if (!CurrentTheme()) return;
    SetBlockerInfos(*level);
    // Seeded before Reset, so that the board is filled from this seed.
    UpdateRandomSeed(false);
    ShowClearCharacter(false);
    std::vector<bool> flags;
    // Stays empty without valid flags, so the board is reset with no boosters at all.
    if (auto set = BoosterFlags(boosters)) flags.assign(set->begin(), set->end());
    if (GameManager* manager = Gm()) manager->Reset(level, flags);
}

// Brings the level's blocker list to exactly four entries: missing ones get default values and
// those past the fourth are dropped. It changes the level it is given, which is why the page works
// on a copy made for play.
void PlaySceneHandler::SetBlockerInfos(Data::Level& level) {
    lastReadiedLevel = &level;
    std::vector<Data::ImpressionInfo> infos(4);
    if (level.blockerInfos)
        for (size_t i = 0; i < infos.size() && i < level.blockerInfos->size(); ++i)
            infos[i] = (*level.blockerInfos)[i];
    // The level's separate absorber settings go into slot 0, over whatever the list held there.
    if (level.effectAbsorberEnable) {
        infos[0].enable = true;
        infos[0].interval = level.effectAbsorberGenerateInterval;
        infos[0].minCount = level.effectAbsorberMinNumber;
        infos[0].maxCount = level.effectAbsorberMaxNumber;
        infos[0].spawnCount = level.effectAbsorberGenerateCount;
        // Moved once per level record.
        level.effectAbsorberEnable = false;
        level.effectAbsorberGenerateInterval = 0;
        level.effectAbsorberMinNumber = 1;
        level.effectAbsorberMaxNumber = 1;
        level.effectAbsorberGenerateCount = 0;
    }
    level.blockerInfos = std::move(infos);
}

// Gives each play of a level a seed that its earlier plays in this page's memory did not have.
// With isZero the seed is 0 and nothing is recorded.
void PlaySceneHandler::UpdateRandomSeed(bool isZero) {
    if (isZero) {
        LSCommon::LSTool::Seed(0);
        return;
    }
    Data::Theme* theme = CurrentTheme();
    // Theme name and level index together: a theme "Sky" and index 7 give "Sky7". Without a theme
    // or level, the parts become an empty name and 0.
    const std::string key =
        (theme && theme->name ? *theme->name : "") + std::to_string(currentLevel ? currentLevel->Index : 0);
    int seed = engine::UniformRandom::Range(0, kSeedRange);
    LSCommon::LSTool::Seed(seed);
    auto found = usedSeedDict.find(key);
    if (found != usedSeedDict.end()) {
        std::vector<int>& used = found->second;
        // With as many entries as there are seeds, the loop below could search for ever for a free
        // one, so the list starts over.
        if (static_cast<int>(used.size()) >= kSeedRange) used.clear();
        while (std::find(used.begin(), used.end(), seed) != used.end()) {
            seed = engine::UniformRandom::Range(0, kSeedRange);
            // Each new draw is seeded at once, so when the loop ends the active seed is the one
            // recorded below.
            LSCommon::LSTool::Seed(seed);
        }
    } else {
        // First play of this level: there is nothing to compare with, and `found` is pointed at
        // the new list so the line below serves both cases.
        found = usedSeedDict.emplace(key, std::vector<int>{}).first;
    }
    found->second.push_back(seed);
}

// Leaves a track that is already playing alone, so a replay does not start the music from the top.
void PlaySceneHandler::PlayMusicIfOff() {
    if (LSSoundHelper::EnableBGM() && !LSSoundHelper::IsPlaying(kPlayMusic))
        LSSoundHelper::PlayBGM(kPlayMusic, 0, true, true);
}

// Opens the boosters due at this level, starts the board and then reports the start. The stage
// name built here is kept in authorString for the logs at the end of the level.
void PlaySceneHandler::StartGame() {
    GameManager* manager = Gm();
    if (!manager || !currentLevel) return;
    PlayMusicIfOff();
    isFirstClear = false;
    if (Data::GameData* data = GameDataRecord()) {
        bool changed = false;
        for (int i = 0; i < 4; ++i) {
            // Skips a booster that is open already or belongs to a later level. One whose unlock
            // level was passed earlier is caught up here as well.
            if (ItemHandler::IsUnlocked(i) || ItemHandler::GetItemUnlockLevel(i) > currentLevel->Index)
                continue;
            // The stored list may be shorter than four, so the index is checked before the write.
            if (static_cast<size_t>(i) < data->itemUnlocked.size())
                data->itemUnlocked[static_cast<size_t>(i)] = true;
            changed = true;
        }
        if (changed) {
            SaveGameData();
            // The booster bar showed before these flags were set.
            if (PlayOverlayHandler* hud = overlay.get_if())
                if (ItemHandler* items = hud->ItemHandler().get_if()) items->UpdateItems();
        }
    }
    manager->StartGame();
    // From here until the end is logged, sending the app to the background leaves a record (see
    // OnApplicationPause).
    clearInfoPending = true;
    auto root = Root::Data();
    Data::Theme* theme = CurrentTheme();
    // The theme's place in the list, found by comparing pointers. It stays 0 when there is no
    // match.
    int position = 0;
    if (root && theme)
        for (int t = 0; root->ThemeAt(t); ++t)
            if (root->ThemeAt(t) == theme) position = t;
    char t3[16];
    std::snprintf(t3, sizeof t3, "%03d", position);
    const std::string author =
        currentLevel->author && !currentLevel->author->empty() ? *currentLevel->author : "unknown";
    // Theme position 4 with id "sky", level 57 and no author give "000_NORMAL/004_sky/57@unknown".
    authorString = "000_NORMAL/" + std::string(t3) + "_" + (theme && theme->id ? *theme->id : "") + "/" +
                   std::to_string(currentLevel->GlobalIndex()) + "@" + author;
    std::string stage = authorString;
    // Spaces are removed from the stage event's copy alone; authorString keeps them for the other
    // logs.
    stage.erase(std::remove(stage.begin(), stage.end(), ' '), stage.end());
    ZeltHelper::startStageEvent(stage);
    GameAnalyticsEventHandler::SendClearInfoEvent(Status::Start);
}

void PlaySceneHandler::OnGameReady() {
    ShowTapToSkip(false);
    // The clear and fail logs report whether an item was used, so each new board starts without
    // that mark.
    didUseItem = false;
    Repositioning();
}

// Centres the camera on the part of the board in use and puts the skip label below its lowest row.
void PlaySceneHandler::Repositioning() {
    engine::Camera* camera = engine::Camera::main();
    GameManager* manager = Gm();
    if (!camera || !manager) return;
    // Starts again from the position saved in Awake, so calling this for board after board does
    // not add the shifts up.
    camera->transform().SetLocalPosition(camOrgPos);
    auto used = [manager](int x, int y) {
        const Board* bd = manager->Item(x, y);
        return bd && bd->PND() && bd->PND()->panelType != PanelDefinition::PanelType::EMPTY;
    };
    // The limits start inside out, so the first used cell sets all four, and `right` still being
    // -1 means that no cell was found.
    int left = GameManager::WIDTH, right = -1, bottom = GameManager::HEIGHT, top = -1;
    for (int x = 0; x < GameManager::WIDTH; ++x)
        for (int y = 0; y < GameManager::HEIGHT; ++y)
            if (used(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    // A board without a used cell has nothing to centre.
    if (right < 0) return;
    const float size = manager->Size();
    const engine::Vector3 at = camera->transform().localPosition();
    // The edges of a full board add up to 0 + 8, so it is not moved. Used columns 0 to 6 give 0 +
    // 6 - 8 = -2, and half of that moves the camera one cell to the left.
    camera->transform().SetLocalPosition({at.x + size * static_cast<float>(left + right - 8) * 0.5f,
                                          at.y + size * static_cast<float>(bottom + top - 8) * 0.5f, at.z});
    engine::RectTransform* label = rtTapToSkip.get_if();
    engine::RectTransform* canvas = rtCanvas.get_if();
    const Board* corner = manager->Item(left, bottom);
    if (label && canvas && corner) {
        const float h = canvas->rect().height;
        // Measured after the camera has moved, so the label follows the final view.
        const float v = camera->WorldToViewportPoint(corner->Position()).y;
        // Turns a share of the height from the bottom into a distance from the canvas centre, less
        // 150 for the gap. With h = 1000 and v = 0.3 that is 300 - 500 - 150 = -350.
        label->anchoredPosition = {0, v * h - 0.5f * h - 150};
    }
}

void PlaySceneHandler::OnStartBonus() {
    // The level with index 1 offers no skip, so its bonus is played out in full.
    if (currentLevel && currentLevel->Index > 1) ShowTapToSkip(true);
    // The moves left are noted now, when the bonus begins, because the clear logs need them later.
    // 25 allowed and 18 made leave 7; extra moves bought can push the difference below 0, which
    // counts as 0.
    if (GameManager* manager = Gm(); manager && currentLevel)
        remainMove = std::max(0, currentLevel->allowedMoves - manager->Moves());
}

void PlaySceneHandler::OnFinishCombo(int combo) {
    GameManager* manager = Gm();
    if (!manager || manager->State() != SLF_GAMESTATE::PLAY) return;
    if (TutorialHandler* tutorial = manager->tutorialHandler.get_if(); tutorial && tutorial->IsTutorial())
        return;
    PlayOverlayHandler* hud = overlay.get_if();
    // Praise starts at a combo of five, and stays away once all goals are met.
    if (combo <= 4 || (hud && hud->IsClearedAllMission())) return;
    engine::GameObject* root = wordTextRoot.get_if();
    if (!root) return;
    if (auto* word = LSPool::GetItem<WordText>(WordText::TEMPLATE, root))
        word->ShowWord(WordText::WORD_TYPE::PRAISE);
}

// Stores a clear-info record, with 0 stars and the score so far, in case the app never returns
// from the background. Coming back deletes it, since the level will then write its own.
void PlaySceneHandler::OnApplicationPause(bool paused) {
    // Only a started level with its record not yet logged leaves one; the stopwatch runs on.
    if (!clearInfoPending || !Gm()) return;
    if (paused)
        engine::Preferences::SetString(Director::kClearInfoLogKey,
                                       GetClearInfoLog(0, static_cast<int>(Gm()->Score()), false));
    else
        engine::Preferences::DeleteKey(Director::kClearInfoLogKey);
    // Flushed in both directions, because the app may be closed at any time after this.
    engine::Preferences::Save();
}

void PlaySceneHandler::ResetBoardCounters() {
    // These counts belong to one attempt and are read by the logs, so they are cleared after the
    // logs are written.
    if (GameManager* manager = Gm())
        manager->HammerCount = manager->CrossHammerCount = manager->ContinueCount = manager->RainbowCount = 0;
}

// ---- game over, continue and clear ----

void PlaySceneHandler::ShowWhenFree(const std::string& name, const engine::Value& param,
                                    std::function<void(const engine::Value&)> cb, bool queueBehindPause) {
    // A missing popup answers at once with an empty value, so the flow behind it goes on instead
    // of waiting.
    if (!PopupManager::Has(name)) {
        Debugger::LogWarning("PlaySceneHandler : no popup " + name);
        if (cb) cb(engine::Value());
        return;
    }
    PopupHandler* top = PopupManager::CurrentPopup();
    // With the flag set, a request that meets the pause popup goes to the popup manager's own
    // queue. ShowClearPopup uses this.
    if (queueBehindPause && top && top->GetName() == "PausePopup") {
        PopupManager::Queue(name, param, std::move(cb));
        return;
    }
    // Raised here and lowered by the routine just before it shows the popup, so the number tells
    // how many requests are still waiting.
    ++pendingPopups;
    StartRoutine(CoShowWhenFree(name, param, std::move(cb)));
}

// The arguments are taken by value because the routine outlives the call that starts it;
// references would dangle after the first wait.
engine::Routine PlaySceneHandler::CoShowWhenFree(std::string name, engine::Value param,
                                                 std::function<void(const engine::Value&)> cb) {
    // A request made while another popup is open or changing would be dropped, and the game would
    // wait for its answer for ever.
    while (PopupManager::CurrentPopup() || PopupManager::IsChanging() || PageManager::IsChanging())
        co_await engine::NextFrame();
    --pendingPopups;
    PopupManager::Show(name, param, std::move(cb));
}

engine::Routine PlaySceneHandler::CoShowContinue() {
    co_await engine::WaitSeconds(kContinueDelay);
    // Asked for after the delay, since the manager may have gone in the meantime.
    GameManager* manager = Gm();
    if (!manager) co_return;
    // The kind of offer depends on the continues already taken in this attempt: none gives FIRST,
    // one or more SECOND.
    const CONTINUE_TYPE offer = manager->ContinueCount == 0 ? CONTINUE_TYPE::FIRST : CONTINUE_TYPE::SECOND;
    // Reading the number after the delay is right, because OnDidLeave stops this routine together
    // with the visit.
    const uint64_t at = visit;
    ShowWhenFree("ContinuePopup",
                 engine::Value::Array{static_cast<int>(offer), GoalObjects(overlay.get_if())},
                 [this, at](const engine::Value& result) {
                     if (at == visit) OnCloseContinuePopup(result);
                 });
}

// A loss is not final here: it notes the score, counts towards the losing streak and offers a
// continue. A win updates the saved records first, then opens the clear popup and writes the logs.
// Several steps read a value just before a later one overwrites it, so their order has to stay.
void PlaySceneHandler::OnGameOver(bool isWin, int grade, int score) {
    GameManager* manager = Gm();
    if (!manager || !currentLevel) return;
    ShowTapToSkip(false);
    auto root = Root::Data();
    if (!isWin) {
        // The fail path runs after the continue popup has closed and takes its score from here.
        lostScore = score;
        if (LSSoundHelper::IsPlaying(kPlayMusic)) LSSoundHelper::StopBGM(0, true, 0.5f);
        StartRoutine(CoShowContinue());
        // The winning streak ends with the loss itself, even if a continue then wins the level.
        if (root) root->StraightWinCount(0);
        currentLevel->StraightFailCount(currentLevel->StraightFailCount() + 1);
        engine::Preferences::Save();
        return;
    }
    HeartSystem::Instance()->AddHeart(1, "levelclear");
    Data::LevelRecord& record = currentLevel->record();
    // Read before the next line sets Cleared, or no clear would count as the first.
    isFirstClear = !record.Cleared;
    record.Cleared = true;
    // The quest gets only the stars that are new. A first clear reports its whole grade, going
    // from 1 to 3 reports 2, and an equal or lower grade reports nothing.
    if (OnAchieveQuest) {
        if (isFirstClear)
            OnAchieveQuest(grade);
        else if (grade > record.Grade)
            OnAchieveQuest(grade - record.Grade);
    }
    // Kept for the clear popup, because the record may be raised below.
    const int prevGrade = record.Grade;
    // A level with no successor is the last of its theme, so clearing it opens the next theme, if
    // there is one.
    if (!currentLevel->Next() && root && root->currentTheme)
        if (Data::Theme* next = root->currentTheme->Next()) {
            next->record().IsOpened = true;
            next->SaveContext();
        }
    if (grade > record.Grade) {
        // The star chest counts from index 15 on, and takes the stars gained over the old record,
        // not the full grade.
        if (currentLevel->Index > 14) StarChestHandler::ChangeStarCount(grade - record.Grade);
        record.Grade = grade;
        SLFRelay::FireOnClearedLevel(*currentLevel);
    }
    record.Score = std::max(record.Score, score);
    // The stored total is raised and never lowered, and it is saved only when it changes.
    if (root && root->gameData &&
        root->gameData->record().TotalClearedLevelCount < root->TotalClearedLevelCount()) {
        root->gameData->record().TotalClearedLevelCount = root->TotalClearedLevelCount();
        root->gameData->SaveContext();
    }
    currentLevel->SaveContext();
    engine::Preferences::Save();
    // Also writes the clear-info record, which reads the manager's counts, so it has to come
    // before ResetBoardCounters.
    ShowClearPopup(prevGrade, grade, score);
    GameAnalyticsEventHandler::SendClearInfoEvent(Status::Complete);
    const std::vector<MissionInfoForLog> goals = GetMissionInfoLog();
    const int allowed = currentLevel->allowedMoves;
    // The third field is score, allowed, left and used moves: 4300 points with 7 of 25 moves left
    // give "4300_25_7_18". The fourth ends in the losses before a first clear, or -1 on a repeated
    // one.
    ZeltHelper::logEvent("ClearState",
                         {"Stage_" + std::to_string(currentLevel->GlobalIndex()), GoalsText(goals, false),
                          std::to_string(score) + "_" + std::to_string(allowed) + "_" +
                              std::to_string(remainMove) + "_" + std::to_string(allowed - remainMove),
                          std::to_string(didUseItem ? 1 : 0) + "_" +
                              std::to_string(isFirstClear ? currentLevel->StraightFailCount() : -1),
                          std::to_string(manager->ContinueCount)});
    LogLevelQuality(true);
    SendAttributionEvents(true);
    // Cleared after the log above has read the streak.
    currentLevel->StraightFailCount(0);
    if (root) root->StraightWinCount(root->StraightWinCount() + 1);
    engine::Preferences::Save();
    ResetBoardCounters();
}

// Turns the answer into a reward: FIRST gives 5 moves, SECOND 5 moves and a booster piece,
// FIRST_VIDEO 3 moves. Any other answer, an empty one included, makes the loss final.
void PlaySceneHandler::OnCloseContinuePopup(const engine::Value& result) {
    GameManager* manager = Gm();
    if (!manager || !currentLevel) return;
    const auto type = result.EnumCast<CONTINUE_TYPE>();
    int moves = 0;
    bool piece = false;
    if (type == CONTINUE_TYPE::FIRST) {
        moves = 5;
    } else if (type == CONTINUE_TYPE::SECOND) {
        moves = 5;
        piece = true;
    } else if (type == CONTINUE_TYPE::FIRST_VIDEO) {
        moves = 3;
    } else {
        FailPath(lostScore);
        return;
    }
    // Raised before ContinueGame, whose log carries the number, and it makes the next offer of
    // this attempt a SECOND one.
    ++manager->ContinueCount;
    ContinueGame(moves, piece);
    // Logged for the first continue of an attempt, with the goals still to do rather than those
    // done.
    if (manager->ContinueCount == 1)
        ZeltHelper::logEvent("ContinueState", {"Stage_" + std::to_string(currentLevel->GlobalIndex()),
                                               GoalsText(GetMissionInfoLog(), true), "1"});
}

// Gives the moves, logs the use and sets the board going again last, when its move limit is
// already right.
void PlaySceneHandler::ContinueGame(int extraMoves, bool hasBoosterPiece) {
    GameManager* manager = Gm();
    if (!manager || !currentLevel) return;
    PlayMusicIfOff();
    // A game lost with moves left (a time bomb) gets none.
    if (manager->Moves() >= manager->AllowedMoves()) manager->AddExtraMoves(extraMoves);
    MarkOnUseItem("Continue");
    ZeltHelper::logEvent("Use_Item", {"Continue_" + std::to_string(manager->ContinueCount),
                                      "Stage_" + std::to_string(currentLevel->GlobalIndex())});
    manager->ContinueGame(hasBoosterPiece);
}

// Makes the loss final: reports it, opens the fail popup and writes the clear-info record. The
// manager's counts are read throughout and so are cleared at the very end.
void PlaySceneHandler::FailPath(int score) {
    GameManager* manager = Gm();
    if (!manager || !currentLevel) return;
    ZeltHelper::endStageEvent(false, 0, 0);
    GameAnalyticsEventHandler::SendClearInfoEvent(Status::Fail);
    const int allowed = currentLevel->allowedMoves;
    const int used = manager->Moves();
    // The third field is score, allowed, left and used moves. With 25 allowed and 30 made after a
    // continue, what is left is held at 0, as in "4300_25_0_30".
    ZeltHelper::logEvent(
        "FailState",
        {"Stage_" + std::to_string(currentLevel->GlobalIndex()), GoalsText(GetMissionInfoLog(), false),
         std::to_string(score) + "_" + std::to_string(allowed) + "_" +
             std::to_string(std::max(0, allowed - used)) + "_" + std::to_string(used),
         std::to_string(didUseItem ? 1 : 0) + "_-1_" + std::to_string(manager->ContinueCount),
         GameOverReasonName(manager->GameoverReason)});
    LogLevelQuality(false);
    SendAttributionEvents(false);
    const uint64_t at = visit;
    ShowWhenFree("FailPopup", engine::Value::Map{{"level", currentLevel->key.value_or("")}, {"score", score}},
                 [this, at](const engine::Value& result) {
                     if (at == visit) OnCloseFailPopup(result);
                 });
    Director::ClearInfoLog(0, GetClearInfoLog(0, score));
    // The record is written, so a later trip to the background must not leave a second one.
    clearInfoPending = false;
    ResetBoardCounters();
}

// The answer is an array of a verb and, for "replay", the booster flags. An empty answer, or any
// other verb, goes back to the level list.
void PlaySceneHandler::OnCloseFailPopup(const engine::Value& param) {
    auto items = param.AsArray();
    const std::string verb = items && !items->empty() ? (*items)[0].AsString().value_or("") : "";
    if (verb == "replay") {
        const engine::Value flags = items->size() > 1 ? (*items)[1] : engine::Value();
        SetBooster(flags);
        // Tested again because SetBooster leaves older flags in place when it is given none; using
        // boostersOn then would play boosters nobody paid for.
        if (BoosterFlags(flags)) {
            engine::Value::Array spent(boostersOn.begin(), boostersOn.end());
            ResetGame(currentLevel, spent);
        } else {
            ResetGame(currentLevel, engine::Value());
        }
    } else {
        PageManager::Change("LevelScene");
    }
}

// The stage is reported and the record written at once, not when the popup closes, so they are
// kept even if the app is shut while the popup is up.
void PlaySceneHandler::ShowClearPopup(int prevGrade, int grade, int score) {
    ZeltHelper::endStageEvent(true, grade, 0);
    engine::Value::Map param{{"level", currentLevel->key.value_or("")},
                             {"prevgrade", prevGrade},
                             {"grade", grade},
                             {"score", score}};
    const uint64_t at = visit;
    // Passes true to wait behind an open pause popup: the level can be won while the player has
    // the pause popup up.
    ShowWhenFree(
        "ClearPopup", param,
        [this, at](const engine::Value& result) {
            if (at == visit) ClearCallback(result);
        },
        true);
    Director::ClearInfoLog(1, GetClearInfoLog(grade, score));
    clearInfoPending = false;
}

// Runs when the clear popup closes, with the player's choice as a verb. At most one branch of the
// chain is taken, so the order of the tests decides which extra popup is shown, and the choice is
// carried out by ProcessClearResult after it.
void PlaySceneHandler::ClearCallback(const engine::Value& param) {
    Debugger::Assert(!param.IsNone(), "PlaySceneHandler.ClearCallback : param is null");
    if (param.IsNone() || !currentLevel) return;
    Data::GameData* data = GameDataRecord();
    // Happens once: the saved flag is set along with the gift of three boosters of each kind, so a
    // second clear of this level gives none.
    if (data && !data->boosterUnlocked && currentLevel->Index == Define::BOOSTER_UNLOCK_LEVEL_INDEX) {
        data->boosterUnlocked = true;
        SaveGameData();
        using Type = ItemManager::ITEM_TYPE;
        for (Type type : {Type::BOOSTER_BOMB, Type::BOOSTER_LINE, Type::BOOSTER_RAINBOW})
            ItemManager::Gain(type, 3, ItemManager::LogType::CLEAR);
    }
    const uint64_t at = visit;
    // Makes a callback that ignores the extra popup's own answer and goes on with the given verb.
    // The verb is copied in, since the callback runs long after this method has returned.
    auto process = [this, at](engine::Value verb) {
        return [this, at, verb](const engine::Value&) {
            if (at == visit) ProcessClearResult(verb);
        };
    };
    const int index = currentLevel->Index;
    if (index == Define::DONTGIVEUP_SHOW_MIN_LEVEL_INDEX && DailyWheelPopupHandler::CanShowPopup()) {
        ShowWhenFree("DailyWheelPopup", engine::Value(), process(param));
    } else if (index == Define::STARTER_SHOW_LEVEL_INDEX && !ItemManager::HasStarter()) {
        ShowWhenFree("BundleItemPopup", static_cast<int>(BundleItemPopupHandler::BUNDLE_TYPE::STARTER),
                     process(param));
    } else if (index == Define::QUEST_UNLOCK_LEVEL_INDEX &&
               engine::Preferences::GetInt(Define::QUEST_UNLOCKED_KEY, 0) == 0) {
        // Marked as seen before the popup opens, so it appears once even if the app is closed
        // while it shows.
        engine::Preferences::SetInt(Define::QUEST_UNLOCKED_KEY, 1);
        engine::Preferences::Save();
        ShowWhenFree("UnlockQuestPopup", engine::Value(), [this, at, param](const engine::Value& result) {
            if (at != visit) return;
            // The answer "quest" replaces the player's earlier choice; anything else keeps it.
            ProcessClearResult(result.AsString() == "quest" ? engine::Value("close_quest") : param);
        });
    } else if (PiggyBankManager::HasReservedPiggyPopup) {
        // The reservation is used up before the popup is shown, so the next clear does not show it
        // again.
        PiggyBankManager::HasReservedPiggyPopup = false;
        // The one branch that can lead to a second popup: when the chest is full as well, it
        // follows the piggy bank.
        ShowWhenFree("PiggyBankPopup", engine::Value(), [this, at, param, process](const engine::Value&) {
            if (at != visit) return;
            if (StarChestHandler::GetCurrentCount() < kChestStars)
                ProcessClearResult(param);
            else
                ShowWhenFree("StarChestPopup", static_cast<int>(StarChestPopupHandler::TYPE::COMPLETE),
                             process("starchestcomplete"));
        });
    } else if (StarChestHandler::GetCurrentCount() >= kChestStars) {
        // After a full chest the verb is always "starchestcomplete", so a "next" or "replay"
        // chosen earlier is not carried out.
        ShowWhenFree("StarChestPopup", static_cast<int>(StarChestPopupHandler::TYPE::COMPLETE),
                     process("starchestcomplete"));
    } else {
        ProcessClearResult(param);
    }
}

// Carries out the verb: most lead to the level page with a hint on what to show there, and
// "replay" stays here. An unknown verb changes nothing.
void PlaySceneHandler::ProcessClearResult(const engine::Value& param) {
    Debugger::Assert(!param.IsNone(), "PlaySceneHandler.ProcessClearResult : param is null");
    const std::string verb = param.AsString().value_or("");
    if (verb == "close") {
        PageManager::Change("LevelScene");
    } else if (verb == "next") {
        PageManager::Change("LevelScene", "nextlevel");
    } else if (verb == "replay") {
        PlayMusicIfOff();
        // A replay from the clear popup brings no booster flags, so the board starts without any.
        ResetGame(currentLevel, engine::Value());
    } else if (verb == "close_quest") {
        Data::GameData* data = GameDataRecord();
        // With an empty quest list all_of is true, so the page opens on the claim view; without
        // game data it opens on the plain quest view.
        const bool allClear = data && std::all_of(data->quests.begin(), data->quests.end(),
                                                  [](const Data::GameData::Quest& q) { return q.isClear; });
        PageManager::Change("LevelScene", allClear ? "quest_claim" : "quest");
    } else if (verb == "starchestcomplete") {
        PageManager::Change("LevelScene", "starchestcomplete");
    }
}

// The overlay knows what remains, so the attained count is worked out: a target of 20 with 5
// remaining gives 15. Without an overlay the list is empty.
std::vector<PlaySceneHandler::MissionInfoForLog> PlaySceneHandler::GetMissionInfoLog() const {
    std::vector<MissionInfoForLog> out;
    if (PlayOverlayHandler* hud = overlay.get_if())
        for (const PlayOverlayHandler::Goal& goal : hud->Goals())
            out.push_back({goal.key, goal.target, goal.target - goal.remain});
    return out;
}

// Builds the record as seven fields: elapsed milliseconds, stage, stars, moves, goals, continues
// and score. The stopwatch is stopped by default; OnApplicationPause passes false, because the
// level may go on.
std::string PlaySceneHandler::GetClearInfoLog(int starCount, int score, bool stopWatch) {
    GameManager* manager = Gm();
    if (!manager || !currentLevel) return "";
    if (stopWatch) manager->sw.Stop();
    // "#" separates the record's fields.
    std::string stage = authorString;
    // The author's name and theme id are free text, so a "#" in them would shift the fields after
    // it.
    std::replace(stage.begin(), stage.end(), '#', '_');
    const int allowed = currentLevel->allowedMoves;
    std::string goals;
    if (PlayOverlayHandler* hud = overlay.get_if())
        for (const PlayOverlayHandler::Goal& goal : hud->Goals())
            goals += goal.key + "_" + std::to_string(goal.target) + "_" + std::to_string(goal.remain) + "/";
    // Drops the "/" that the loop leaves after the last goal.
    if (!goals.empty()) goals.pop_back();
    // The moves field reads allowed, extra, used, left. A level of 25 with 5 extra, 28 used and
    // AllowedMoves() at 30 gives "25_5_28_2".
    return std::to_string(manager->sw.ElapsedMilliseconds()) + "#" + stage + "#" + std::to_string(starCount) +
           "#" + std::to_string(allowed) + "_" + std::to_string(manager->ExtraMoves) + "_" +
           std::to_string(manager->UseMoves) + "_" +
           std::to_string(manager->AllowedMoves() - manager->UseMoves) + "#" + goals + "#" +
           std::to_string(manager->ContinueCount) + "#" + std::to_string(score);
}

// Marks the attempt as helped, counts the booster by its name and logs its price. The mark is set
// before the checks, so it holds even without a manager.
void PlaySceneHandler::MarkOnUseItem(const std::string& itemName) {
    didUseItem = true;
    GameManager* manager = Gm();
    if (!manager || !currentLevel) return;
    using Item = EconomyLog::LOG_ITEM;
    float price = 0;
    std::string lower = itemName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Compared with the name as given, while the boosters are looked for in lower case and
    // anywhere in the name. A name that matches nothing is logged at price 0.
    if (itemName == "Continue") {
        // A continue is priced as 30 coins.
        price = EconomyLog::price.at(Item::COIN) * 30;
    } else if (lower.find("cross") != std::string::npos) {
        // "cross" has to be tested before "hammer", or a name such as "CrossHammer" would be
        // counted as a plain hammer.
        price = EconomyLog::price.at(Item::CROSS_HAMMER);
        ++manager->CrossHammerCount;
    } else if (lower.find("rainbow") != std::string::npos) {
        price = EconomyLog::price.at(Item::RAINBOW);
        ++manager->RainbowCount;
    } else if (lower.find("hammer") != std::string::npos) {
        price = EconomyLog::price.at(Item::HAMMER);
        ++manager->HammerCount;
    }
    const int allowed = currentLevel->allowedMoves;
    const int used = allowed > 0 ? manager->Moves() : 0;
    // The log shows the total and what is left: 25 allowed and 10 made give "25_15". Past the
    // limit what is left is 0 and the total is the moves made, so 28 made give "28_0".
    const int r = std::max(0, allowed - manager->Moves());
    ZeltHelper::logEvent("ItemUse", {currentLevel->GlobalIndex(), itemName,
                                     std::to_string(r + used) + "_" + std::to_string(r), price});
}

// Puts wins and losses on one scale, told apart by sign: wins come out positive, losses negative.
void PlaySceneHandler::LogLevelQuality(bool isClear) {
    if (!currentLevel) return;
    float p = 0;
    double value = 0;
    if (isClear) {
        const int allowed = currentLevel->allowedMoves;
        // The share of moves needed. 25 allowed with 7 left give 72, and a level without a move
        // limit gives 0.
        p = allowed > 0 ? static_cast<float>(allowed - remainMove) / static_cast<float>(allowed) * 100.f
                        : 0.f;
        // Fewer moves score higher: 72 gives 29. The cap at 100 keeps a win at 1 or more.
        value = 101 - std::min(p, 100.f);
    } else {
        int attained = 0, target = 0;
        for (const MissionInfoForLog& goal : GetMissionInfoLog()) {
            attained += goal.attainmentCount;
            target += goal.targetCount;
        }
        // No goal to measure: the share is 0, not undefined.
        p = target > 0 ? static_cast<float>(attained) / static_cast<float>(target) * 100.f : 0.f;
        // Nearer to the goals means nearer to zero: 15 of 20 attained is 75, which gives -26.
        value = -(101 - p);
    }
    ZeltHelper::logEvent("LevelQuality", {authorString, isClear ? "1" : "0", Fixed2(value), p});
}

// Reports the milestones of levels 1 and 25; other levels send nothing.
void PlaySceneHandler::SendAttributionEvents(bool isClear) {
    if (!currentLevel) return;
    // Sends an event the first time and then sets its saved key, so later calls with that key
    // return at once.
    auto once = [](const char* key, const std::string& name, const std::string& value) {
        if (engine::Preferences::GetInt(key, 0) == 1) return;
        sdk::Attribution::Current()->TrackRichEvent(name, {{name, value}});
        engine::Preferences::SetInt(key, 1);
        engine::Preferences::Save();
    };
    const int number = currentLevel->GlobalIndex();
    if (number == 1) {
        if (isClear) once("LEVEL1_CLEAREDLOG", "af_level1_cleared", "true");
        // Sent after the first finished attempt, won or lost, and not corrected later: a loss
        // followed by a win leaves "False" here, and the win sends just the cleared event.
        once("LEVEL1_PLAYEDLOG", "af_level1_played", isClear ? "True" : "False");
    } else if (number == 25 && isClear) {
        once("LEVEL25_CLEAREDLOG", "af_level25_cleared", "true");
    }
}
