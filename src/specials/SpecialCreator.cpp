/*
 * Decides when a dispenser may release a special piece. ChangePanelInfo ties the panel to one of
 * the level's settings and to a piece type, whose counters sit in a static table shared by the
 * dispensers of that type. Player moves raise the interval, IsChanceOfSpawn weighs it and the
 * pieces on the board against the setting, Spawned uses up the allowance, and a stable board
 * refills it. ChangePanelInfo adds to the shared target, so ResesetTarget has to clear it before
 * panels are set up anew.
 */
#include "specials/SpecialCreator.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;
using PieceType = PieceDefinition::PieceType;

// Only the types listed here can be released; ChangePanelInfo turns any other away. The counters
// live as long as the program, not the level.
std::map<PieceType, SpecialCreatorInfo> SpecialCreator::SpecialCreatorInfoDict = {
    {PieceType::HORIZONTAL, {0, 0, 0, "line_r"}},    {PieceType::VERTICAL, {0, 0, 0, "line_r_ver"}},
    {PieceType::BOMB, {0, 0, 0, "bomb_r"}},          {PieceType::SPECIAL_FIVE, {0, 0, 0, "rainbow_s"}},
    {PieceType::JOLLYFISH, {0, 0, 0, "compass01"}},  {PieceType::JOLLYFISH_2, {0, 0, 0, "compass02"}},
    {PieceType::TIME_BOMB, {0, 0, 0, "timebomb_r"}}, {PieceType::ICE_POP, {0, 0, 0, "sinker_key"}},
    {PieceType::MYSTERY, {0, 0, 0, "mystery_r"}},    {PieceType::TRAILER_PAW, {0, 0, 0, "block_r_paw"}},
};

void SpecialCreator::ResesetTarget() {
    for (auto& [type, info] : SpecialCreatorInfoDict) info.targetInterval = 0;
}

// Answers a pointer into the level's own list, or null when the manager, the level, its settings
// or the index is missing. Setup passes report as true; the later queries pass false, so a bad
// index is not reported again on each move.
const Data::ImpressionInfo* SpecialCreator::Setting(int index, bool report) {
    GameManager* gm = SLFUtils::GM();
    const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
    const auto* settings = level && level->specialCreatorInfos ? &*level->specialCreatorInfos : nullptr;
    const int count = settings ? static_cast<int>(settings->size()) : 0;
    if (index >= 0 && index < count) return &(*settings)[static_cast<size_t>(index)];
    // Typically a dispenser entry without a colour, which then draws one from the colour bag.
    if (report)
        Debugger::Assert(false, "SpecialCreator : the level has " + std::to_string(count) +
                                    " dispenser settings, none numbered " + std::to_string(index) +
                                    "; nothing is released.");
    return nullptr;
}

void SpecialCreator::Init() {
    engine::Transform& root = transform();
    engine::Transform* body = root.Find("content");
    // Without a "content" child the whole object takes its place, and Hide then switches off the
    // dispenser itself.
    content = body ? body->gameObject().ref() : gameObject().ref();
    if (engine::Transform* part = root.Find("content/image"))
        image =
            engine::Ref<engine::SpriteRenderer>(part->gameObject().GetComponent<engine::SpriteRenderer>());
    if (engine::Transform* part = root.Find("content/handle")) handle = part->gameObject().ref();
    animator = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
    images.clear();
    for (auto* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        images.emplace_back(sr);
}

void SpecialCreator::Reset() {
    Panel::Reset();
    if (engine::GameObject* go = handle.get_if()) go->transform().SetLocalEulerAngles({});
    if (engine::GameObject* go = content.get_if()) go->SetActive(true);
}

// The subscriptions are kept as members so that OnDisable can end them. A disabled dispenser
// therefore counts no moves and refills nothing.
void SpecialCreator::OnEnable() {
    readySubscription = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
    moveSubscription = SLFRelay::OnPlayerMove.Subscribe([this] { OnPlayerMove(); });
    stableSubscription = SLFRelay::OnBoardStable.Subscribe([this] { OnBoardStable(); });
}

void SpecialCreator::OnDisable() {
    readySubscription.Reset();
    moveSubscription.Reset();
    stableSubscription.Reset();
}

void SpecialCreator::ChangePanelInfo(int colorIndex, int /*durability*/) {
    typeIndex = colorIndex;
    // Cleared first, so that either early return below leaves the panel without a table entry and
    // a reused panel does not go on releasing its former type.
    spawnPieceType = PieceType::NONE;
    const Data::ImpressionInfo* setting = Setting(typeIndex, true);
    if (!setting) return;
    auto entry = SpecialCreatorInfoDict.find(static_cast<PieceType>(setting->spawnType));
    if (entry == SpecialCreatorInfoDict.end()) {
        Debugger::Assert(false, "SpecialCreator.ChangePanelInfo : setting " + std::to_string(typeIndex) +
                                    " names piece type " + std::to_string(setting->spawnType) +
                                    ", which no dispenser releases; nothing is released.");
        return;
    }
    spawnPieceType = entry->first;
    // Targets add up because each dispenser also adds its own step per move: two with an interval
    // of 3 share a target of 6, gain 2 a move and come due after 3 moves.
    entry->second.targetInterval += setting->interval;
    if (engine::SpriteRenderer* sr = image.get_if())
        sr->SetSprite(
            OrvModule::Utility::SpriteCacheManager::Instance()->GetSprite(entry->second.spriteName));
    for (auto& ref : images)
        if (engine::SpriteRenderer* sr = ref.get_if()) sr->sortingOrder = kSortingOrder;
}

// The pointer leads into the shared table, so a change made through it is seen by the other
// dispensers of the type. It is null while spawnPieceType is NONE.
SpecialCreatorInfo* SpecialCreator::Entry() const {
    auto entry = SpecialCreatorInfoDict.find(spawnPieceType);
    return entry == SpecialCreatorInfoDict.end() ? nullptr : &entry->second;
}

int SpecialCreator::SpawnCount() const {
    const SpecialCreatorInfo* entry = Entry();
    return entry ? entry->spawnCount : 0;
}

int SpecialCreator::TotalCount() const {
    GameManager* gm = SLFUtils::GM();
    if (!gm) return 0;
    // The filled test comes first, so PD is asked only of cells that hold a piece.
    return static_cast<int>(std::count_if(
        gm->Boards().begin(), gm->Boards().end(),
        [this](const Board* cell) { return cell->IsFilled() && cell->PD()->pieceType == spawnPieceType; }));
}

bool SpecialCreator::IsChanceOfSpawn(bool isNeed2Spawn) const {
    const Data::ImpressionInfo* setting = Setting(typeIndex, false);
    const SpecialCreatorInfo* entry = Entry();
    if (!setting || !entry || !setting->enable) return false;
    const int total = TotalCount();
    // The order of these tests sets their rank. The maximum blocks even a needed spawn; a needed
    // spawn passes over the allowance; too few pieces on the board passes over the interval. With
    // minCount 1, maxCount 3 and allowance left, 0 pieces release at once, 1 or 2 wait for the
    // interval, and 3 block.
    if (total >= setting->maxCount) return false;
    if (isNeed2Spawn) return true;
    if (entry->spawnCount <= 0) return false;
    // A minCount of -1 means no minimum, which leaves the decision to the interval.
    if (setting->minCount != -1 && total < setting->minCount) return true;
    return entry->interval >= entry->targetInterval;
}

void SpecialCreator::ReserveSpawn(PieceDefinition* definition, Board* target) {
    pd = definition;
    bd = target;
}

void SpecialCreator::Spawned() {
    SetSwitch(true);
    // A needed spawn is allowed with nothing left, so the count can fall below 0; the refill
    // treats that as used up too.
    if (SpecialCreatorInfo* entry = Entry()) entry->spawnCount -= 1;
    spawned = true;
    // A hidden dispenser row releases silently.
    if (engine::GameObject* body = content.get_if(); body && body->activeSelf())
        OrvModule::LSSound::LSSoundHelper::Play("generator_release");
}

void SpecialCreator::SetSwitch(bool isOn) {
    if (!isOn) return;
    if (engine::Animator* a = animator.get_if()) a->Play("on");
}

void SpecialCreator::Hide() {
    if (engine::GameObject* body = content.get_if()) body->SetActive(false);
}

void SpecialCreator::OnGameReady() {
    spawned = false;
    const Data::ImpressionInfo* setting = Setting(typeIndex, false);
    SpecialCreatorInfo* entry = Entry();
    if (!setting || !entry) return;
    entry->interval = 0;
    // Assigned, not added, so two dispensers of a type with a spawnCount of 2 share an allowance
    // of 2. A setting of 0 still gives 1.
    if (setting->enable) entry->spawnCount = std::max(1, setting->spawnCount);
}

void SpecialCreator::OnPlayerMove() {
    const Data::ImpressionInfo* setting = Setting(typeIndex, false);
    SpecialCreatorInfo* entry = Entry();
    if (!setting || !entry || !setting->enable) return;
    // Each dispenser of the type counts its own step.
    if (TotalCount() < setting->maxCount) entry->interval += 1;
}

void SpecialCreator::OnBoardStable() {
    const Data::ImpressionInfo* setting = Setting(typeIndex, false);
    SpecialCreatorInfo* entry = Entry();
    // The refill waits until this dispenser has released something and the shared allowance is
    // gone. With 2 allowed and 1 released, spawned stays set and nothing changes yet.
    if (!setting || !entry || !setting->enable || !spawned || entry->spawnCount > 0) return;
    entry->spawnCount = std::max(1, setting->spawnCount);
    // The wait starts over with the refill, so moves counted before it do not bring the next
    // release closer.
    entry->interval = 0;
    spawned = false;
}
