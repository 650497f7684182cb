#include "screens/PlayOverlayHandler.h"

#include <array>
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
#include "modules/pool/LSPool.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

namespace {

constexpr std::array<const char*, 18> kMissionNames = {
    "COLLECT_JEWEL",        "COLLECT_SPECIALJEWEL", "COLLECT_KEY",         "ELIMINATE_GLASS",
    "ELIMINATE_TRAIL",      "ELIMINATE_BLOCKER",    "ELIMINATE_CHAIN",     "ELIMINATE_INCREASER",
    "ELIMINATE_TIMEBOMB",   "ELIMINATE_ICEBRICK",   "ELIMINATE_MYSTERY",   "ELIMINATE_BURSTCAKE",
    "ELIMINATE_CURTAIN",    "ELIMINATE_BUTTERFLY",  "ELIMINATE_MAGICBOOK", "ELIMINATE_COLORICING",
    "ELIMINATE_METALBRICK", "REACH_SCORE"};
constexpr std::array<const char*, 4> kBlockerNames = {"JOLLYFISH", "ICE_BRICK", "INCREASER_HOLDER",
                                                      "CHANGER_TO_NORMALBLOCK"};
constexpr std::array<const char*, 4> kTreasureNames = {"ICE_POP", "ICE_POP2", "ICE_POP3", "ICE_POP4"};
constexpr std::array<const char*, 6> kJewelSprites = {"block_r", "block_y", "block_g",
                                                      "block_b", "block_p", "block_o"};
constexpr std::array<const char*, 9> kSpecialJewelSprites = {
    "obj_mission_line",         "obj_mission_linex2",  "obj_mission_linexbomb",
    "obj_mission_linexrainbow", "obj_mission_bomb",    "obj_mission_bombx2",
    "obj_mission_bombxrainbow", "obj_mission_rainbow", "obj_mission_rainbowx2"};
constexpr std::array<const char*, 4> kBlockerSprites = {"compass01", "ice02", "magicpot", "Quartz"};
constexpr std::array<const char*, 4> kTreasureSprites = {"sinker_key", "sinker_key1", "sinker_key2",
                                                         "sinker_key3"};

template <size_t N>
const char* At(const std::array<const char*, N>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void PlayOverlayHandler::OnEnable() {
    readySubscription = SLFRelay::OnGameReady.Subscribe([this] {
        GameManager* gm = SLFUtils::GM();
        if (gm && gm->CurrentLevel) UpdateMission(*gm->CurrentLevel);
    });
}

void PlayOverlayHandler::OnDisable() {
    readySubscription.Reset();
    scoreSubscription.Reset();
}

std::string PlayOverlayHandler::MissionKey(const Data::MissionData& mission) {
    const char* name = At(kMissionNames, mission.missionIndex);
    if (!name) return {};
    const std::string kind = name;
    switch (static_cast<MISSION>(mission.missionIndex)) {
        case MISSION::COLLECT_JEWEL:
        case MISSION::COLLECT_SPECIALJEWEL:
        case MISSION::ELIMINATE_BURSTCAKE:
            return kind + "_" + std::to_string(mission.missionType);
        case MISSION::ELIMINATE_BLOCKER: {
            const char* sub = At(kBlockerNames, mission.missionType);
            return kind + "_" + (sub ? sub : std::to_string(mission.missionType));
        }
        case MISSION::COLLECT_KEY: {
            const char* sub = At(kTreasureNames, mission.missionType);
            return kind + "_" + (sub ? sub : std::to_string(mission.missionType));
        }
        default:
            return kind;
    }
}

std::string PlayOverlayHandler::GetMissionIcon(int missionIndex, int missionType) {
    auto pick = [](const char* name) { return std::string(name ? name : ""); };
    switch (static_cast<MISSION>(missionIndex)) {
        case MISSION::COLLECT_JEWEL:
        case MISSION::ELIMINATE_BURSTCAKE:
            Debugger::Assert(At(kJewelSprites, missionType) != nullptr,
                             "MissionHelper.GetJewelSpriteName : index is " + std::to_string(missionType));
            return pick(At(kJewelSprites, missionType));
        case MISSION::COLLECT_SPECIALJEWEL:
            return pick(At(kSpecialJewelSprites, missionType));
        case MISSION::COLLECT_KEY:
            Debugger::Assert(
                At(kTreasureSprites, missionType) != nullptr,
                "MissionHelper.GetTreasureSpriteName : TREASURE_TYPE is " + std::to_string(missionType));
            return pick(At(kTreasureSprites, missionType));
        case MISSION::ELIMINATE_BLOCKER:
            Debugger::Assert(
                At(kBlockerSprites, missionType) != nullptr,
                "MissionHelper.GetBlockerSpriteName : BLOCKER_TYPE is " + std::to_string(missionType));
            return pick(At(kBlockerSprites, missionType));
        case MISSION::ELIMINATE_GLASS:
            return "tile01";
        case MISSION::ELIMINATE_TRAIL:
            return "fish_doll2";
        case MISSION::ELIMINATE_CHAIN:
            return "cage";
        case MISSION::ELIMINATE_INCREASER:
            return "growthSmoke";
        case MISSION::ELIMINATE_TIMEBOMB:
            return "timebomb_m";
        case MISSION::ELIMINATE_ICEBRICK:
            return "ice02";
        case MISSION::ELIMINATE_MYSTERY:
            return "mystery_r";
        case MISSION::ELIMINATE_CURTAIN:
            return "curtain01";
        case MISSION::ELIMINATE_BUTTERFLY:
            return "butterfly_m";
        case MISSION::ELIMINATE_MAGICBOOK:
            return "magicbook01";
        case MISSION::ELIMINATE_COLORICING:
            return "magicbook_m";
        case MISSION::ELIMINATE_METALBRICK:
            return "metalbrick";
        case MISSION::REACH_SCORE:
            return "bg_star_level";
        default:
            return {};
    }
}

void PlayOverlayHandler::UpdateMission(const Data::Level& level) {
    goals.clear();
    scoreSubscription.Reset();
    if (level.missionDatas) {
        for (const Data::MissionData& mission : *level.missionDatas) {
            if (static_cast<int>(goals.size()) >= MAX_COUNT) break;
            std::string key = MissionKey(mission);
            if (key.empty()) {
                engine::Log::Warning("PlayOverlayHandler.UpdateMission : unknown mission " +
                                     std::to_string(mission.missionIndex) + " skipped.");
                continue;
            }
            goals.push_back({std::move(key), GetMissionIcon(mission.missionIndex, mission.missionType),
                             mission.missionCount, mission.missionCount});
        }
    }
    if (IsContainScoreMission()) {
        // The score goal is met by the first score that reaches its target; its widget keeps showing
        // the target.
        scoreSubscription = SLFRelay::OnChangeScore.Subscribe([this](int64_t score) {
            for (Goal& goal : goals)
                if (goal.key == "REACH_SCORE" && score >= goal.remain) goal.remain = 0;
        });
    }
}

const PlayOverlayHandler::Goal* PlayOverlayHandler::Find(const std::string& key) const {
    for (const Goal& goal : goals)
        if (goal.key == key) return &goal;
    return nullptr;
}

PlayOverlayHandler::Goal* PlayOverlayHandler::FindUnmet(const std::string& key) {
    if (key.empty()) return nullptr;
    for (Goal& goal : goals)
        if (goal.key == key) return goal.remain > 0 ? &goal : nullptr;
    return nullptr;
}

int PlayOverlayHandler::IndexOf(const std::string& key) const {
    for (size_t i = 0; i < goals.size(); ++i)
        if (goals[i].key == key) return static_cast<int>(i);
    return -1;
}

bool PlayOverlayHandler::HasMissionItem(const std::string& key) const {
    if (key.empty()) return false;
    const Goal* goal = Find(key);
    return goal && goal->remain > 0;
}

engine::Vector3 PlayOverlayHandler::GetMissionPosition(const std::string& key) const {
    const int index = key.empty() ? -1 : IndexOf(key);
    if (index < 0) return {};
    if (static_cast<size_t>(index) < missionItems.size())
        if (engine::GameObject* widget = missionItems[static_cast<size_t>(index)].get_if())
            return widget->transform().position();
    // A goal without a widget in the scene: its items fly to the overlay itself.
    return transform().position();
}

void PlayOverlayHandler::AnimateGainMissionItem(const std::string& key, engine::Vector3 start,
                                                std::function<void()> onComplete) {
    Goal* goal = FindUnmet(key);
    if (!goal) return;
    goal->remain -= 1;
    const std::string icon = goal->icon;
    // Once, on arrival or when the flight is cut short, so the goal widget always hears of the item.
    auto pending = std::make_shared<std::function<void()>>(std::move(onComplete));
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
    if (auto* sr = item->GetComponent<engine::SpriteRenderer>())
        sr->SetSprite(engine::Sprites::FindOrPlaceholder(icon));
    engine::Transform& t = item->transform();
    GameManager* gm = SLFUtils::GM();
    const float size = gm ? gm->Size() : 1.f;
    t.SetPosition(start);
    t.SetLocalEulerAngles({0, 0, 0});
    t.SetLocalScale(size);
    engine::Ref<engine::GameObject> object(item);
    auto seq = engine::tween::NewSequence();
    seq->Insert(
        0, engine::tween::Move(t, GetMissionPosition(key), GAIN_FLIGHT_TIME)->SetEase(engine::Ease::OutQuad));
    seq->Insert(0, engine::tween::Scale(t, 0.5f * size, GAIN_FLIGHT_TIME));
    seq->Insert(0, engine::tween::Rotate(t, -360.f, GAIN_FLIGHT_TIME, engine::RotateMode::FastBeyond360));
    auto land = [object, finish] {
        if (auto* o = object.get_if()) LSPool::Abandon(o);
        finish();
    };
    seq->OnComplete(land);
    seq->OnKill(land);
}

void PlayOverlayHandler::GainMissionItem(const std::string& key, std::function<void()> onComplete) {
    Goal* goal = FindUnmet(key);
    if (!goal) return;
    goal->remain -= 1;
    if (onComplete) onComplete();
}

bool PlayOverlayHandler::IsClearedAllMission() const {
    for (const Goal& goal : goals)
        if (goal.remain > 0) return false;
    return true;
}

bool PlayOverlayHandler::IsContainScoreMission() const {
    return Find("REACH_SCORE") != nullptr;
}

engine::Vector3 PlayOverlayHandler::ScoreTextPosition() const {
    if (engine::GameObject* text = scoreText.get_if()) return text->transform().position();
    return transform().position();
}

void PlayOverlayHandler::ShowShuffle(bool isShow) {
    shuffleShown = isShow;
    engine::GameObject* banner = shuffleBanner.get_if();
    if (!banner) return;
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
