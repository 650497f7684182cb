/*
 * Takes effect objects from the pool, places and plays them, and gives them back after a time.
 * Most showings go through TakeAs, which checks the component, then start the effect and call
 * Recycle. Recycle notes the object in recycleList under a ticket and starts a waiting routine;
 * RecycleAll empties the same list early. The ticket lets a late routine notice that its object
 * has already gone back.
 */
#include "specials/EffectManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/BoardTypes.h"
#include "engine/core/TypeName.h"
#include "engine/render/Animator.h"
#include "modules/pool/LSPool.h"
#include "platform/Debugger.h"
#include "platform/TaskManager.h"
#include "specials/DefaultEffect.h"
#include "specials/LineEffect.h"
#include "specials/ScoreEffect.h"
#include "specials/ShadeEffect.h"

namespace {
constexpr std::string_view kNames[] = {"red", "yellow", "green", "blue", "purple", "orange"};
// Index 3 gives "blue"; an index outside the table gives its number, so 7 leads to the template
// name "Crash_7".
std::string ColorName(int colorIndex) {
    return colorIndex >= 0 && colorIndex < 6 ? std::string(kNames[colorIndex]) : std::to_string(colorIndex);
}
}  // namespace

void EffectManager::Awake() {
    ins = this;
}

void EffectManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that registered later is not lost.
    if (ins.get_if() == this) ins = nullptr;
}

std::string EffectManager::CrashName(int colorIndex) {
    return "Crash_" + ColorName(colorIndex);
}

std::string EffectManager::LineName(int colorIndex) {
    return "Line_" + ColorName(colorIndex);
}

// With atTop the object is taken without a parent, otherwise under this manager. Position and
// scale are set on each take, because a pooled object may keep those of its last use, such as the
// stretched scale of a beam.
engine::GameObject* EffectManager::Take(std::string_view name, engine::Vector3 position, bool atTop) {
    engine::GameObject* obj = LSPool::GetItem(name, atTop ? nullptr : &transform());
    Larkspire::Diagnostics::Debugger::Assert(obj != nullptr,
                                             "EffectManager : no effect template " + std::string(name));
    if (!obj) return nullptr;
    obj->transform().SetPosition(position);
    obj->transform().SetLocalScale(1.f);
    return obj;
}

// Returns null both for a missing template and for one without the component, so each caller tests
// just the pointer.
template <typename T>
T* EffectManager::TakeAs(std::string_view name, engine::Vector3 position, bool atTop) {
    engine::GameObject* obj = Take(name, position, atTop);
    if (!obj) return nullptr;
    T* effect = obj->GetComponent<T>();
    if (!effect) {
        Larkspire::Diagnostics::Debugger::Assert(
            false, "EffectManager : " + std::string(name) + " has no " + engine::FullTypeName<T>());
        // The object has already been taken, so it must go back before null is returned.
        LSPool::Abandon(obj);
    }
    return effect;
}

// Each call gets a new ticket, even for the same object. If RecycleAll returns an object and it is
// taken again, the old routine finds its old ticket gone and leaves the new use alone.
void EffectManager::Recycle(engine::GameObject* obj, float waitTime) {
    if (!obj) return;
    uint64_t ticket = ++nextTicket;
    recycleList.push_back({engine::Ref<engine::GameObject>(obj), ticket});
    // The values are passed as parameters because a coroutine keeps copies of those, while
    // captures would die with the temporary lambda.
    StartRoutine([](EffectManager* self, uint64_t ticket, float wait) -> engine::Routine {
        co_await engine::WaitSeconds(wait);
        auto it = std::find_if(self->recycleList.begin(), self->recycleList.end(),
                               [ticket](const Pending& p) { return p.ticket == ticket; });
        // Gone from the list: RecycleAll gave it back already, and it may be someone else's now.
        if (it == self->recycleList.end()) co_return;
        // Copied out before the erase, which invalidates the iterator.
        engine::Ref<engine::GameObject> object = it->object;
        self->recycleList.erase(it);
        // The reference yields null when the object was destroyed during the wait.
        if (auto* o = object.get_if()) LSPool::Abandon(o);
    }(this, ticket, waitTime));
}

// Without a manager the wait is left to TaskManager. Such an object is not in recycleList, so
// RecycleAll does not reach it.
void EffectManager::RecycleAfterSeconds(engine::GameObject* obj, float seconds) {
    if (!obj) return;
    if (EffectManager* manager = ins.get_if()) {
        manager->Recycle(obj, seconds);
        return;
    }
    engine::Ref<engine::GameObject> ref(obj);
    TaskManager::DoSecondsAfter(
        [ref] {
            if (auto* o = ref.get_if()) LSPool::Abandon(o);
        },
        seconds);
}

void EffectManager::RecycleAll() {
    // The list is emptied before anything is given back, so a routine that wakes later finds no
    // ticket, and a change to recycleList meanwhile cannot disturb the loop.
    auto list = std::move(recycleList);
    recycleList.clear();
    for (auto& pending : list)
        if (auto* o = pending.object.get_if()) LSPool::Abandon(o);
}

// The common path for plain particle effects: take, play, then schedule the return; a missing
// template shows nothing.
void EffectManager::DefaultShow(std::string_view name, engine::Vector3 position, float seconds,
                                bool isSmall) {
    if (auto* e = TakeAs<DefaultEffect>(name, position)) {
        e->ShowEffect(isSmall);
        Recycle(&e->gameObject(), seconds);
    }
}

void EffectManager::CrashNormalBlock(engine::Vector3 position, int colorIndex, BLOCK_EFFECT_TYPE type) {
    if (auto* e = TakeAs<BlockEffect>(CrashName(colorIndex), position)) {
        e->ShowEffectBlock(type);
        Recycle(&e->gameObject(), 1);
    }
}

void EffectManager::CrushIncreaserHolder(engine::Vector3 position) {
    DefaultShow("Crash_increaserHolder", position, 0.5f);
}

void EffectManager::CrashCracker(engine::Vector3 position, int backlayersDurability) {
    if (auto* e = TakeAs<ShadeEffect>("CrashShadeEffect", position)) {
        // A durability above 0 selects image 2, and 0 selects image 1.
        e->SetImage(backlayersDurability <= 0 ? backlayersDurability + 1 : 2);
        e->ShowEffect(false);
        Recycle(&e->gameObject(), 3);
    }
}

// The line is reset and turned before it starts, since a pooled one may still have the angle of
// its last use. Vertical lines use 0 degrees and horizontal ones -90.
void EffectManager::LineAt(engine::Vector3 position, int colorIndex, float rotationZ, LINE_EFFECT_TYPE type,
                           bool atTop) {
    if (auto* e = TakeAs<LineEffect>(LineName(colorIndex), position, atTop)) {
        e->Reset();
        e->transform().SetLocalEulerAngles({0, 0, rotationZ});
        e->ShowEffectLine(type);
        Recycle(&e->gameObject(), 3);
    }
}

void EffectManager::ShowHorizontalLineEffect(engine::Vector3 position, int colorIndex, bool isBig) {
    LineAt(position, colorIndex, -90, isBig ? LINE_EFFECT_TYPE::BIG : LINE_EFFECT_TYPE::NORMAL, true);
}

void EffectManager::ShowVerticalLineEffect(engine::Vector3 position, int colorIndex, bool isBig) {
    LineAt(position, colorIndex, 0, isBig ? LINE_EFFECT_TYPE::BIG : LINE_EFFECT_TYPE::NORMAL, true);
}

// Two lines at 45 and -45 degrees form the X; unlike the straight lines they stay under this
// manager.
void EffectManager::ShowXLineEffect(engine::Vector3 position, int colorIndex, bool isSmall) {
    LINE_EFFECT_TYPE type = isSmall ? LINE_EFFECT_TYPE::SMALL : LINE_EFFECT_TYPE::NORMAL;
    LineAt(position, colorIndex, 45, type, false);
    LineAt(position, colorIndex, -45, type, false);
}

// Takes four line objects from the pool, each with its own ticket and return.
void EffectManager::ShowCrossXLineEffect(engine::Vector3 position, int colorIndex) {
    ShowHorizontalLineEffect(position, colorIndex, false);
    ShowVerticalLineEffect(position, colorIndex, false);
    ShowXLineEffect(position, colorIndex, false);
}

void EffectManager::ShowBombEffect(engine::Vector3 position, int colorIndex, LINE_EFFECT_TYPE type) {
    // The size comes from the template chosen here, because ShowEffectBomb ignores the type it is
    // given.
    const char* name = type == LINE_EFFECT_TYPE::BIG     ? "Crash_bombBig"
                       : type == LINE_EFFECT_TYPE::SMALL ? "Crash_bombSmall"
                                                         : "Crash_bomb";
    if (auto* e = TakeAs<BombEffect>(name, position)) {
        e->ShowEffectBomb(colorIndex, type);
        Recycle(&e->gameObject(), 1);
    }
}

void EffectManager::ShowRainbowBombEffect(engine::Vector3 position, int colorIndex) {
    ShowBombEffect(position, colorIndex, LINE_EFFECT_TYPE::SMALL);
}

void EffectManager::ShowRainbowXEffect(engine::Vector3 position) {
    if (auto* e = TakeAs<DefaultEffect>("XBreakerEffect", position)) {
        // The Animator state "play" runs this effect instead of ShowEffect; without an Animator
        // the object is still given back after 3 seconds.
        if (auto* animator = e->gameObject().GetComponent<engine::Animator>()) animator->Play("play");
        Recycle(&e->gameObject(), 3);
    }
}

void EffectManager::ShowRainbowEffect(engine::Vector3 position, int /*colorIndex*/) {
    DefaultShow("RainbowEffect", position, 1);
}

void EffectManager::ShowColorChangeEffect(engine::Vector3 position) {
    DefaultShow("ColorChangerEffect", position, 1);
}

void EffectManager::ShowMagicPotionEffect(engine::Vector3 position) {
    DefaultShow("MagicPotionCrash", position, 1);
}

void EffectManager::ShowMagicStoneGetEffect(engine::Vector3 position) {
    DefaultShow("MagicStoneGetEffect", position, 1);
}

void EffectManager::ShowMagicbookEffect(engine::Vector3 position) {
    DefaultShow("MagicBookCrash", position, 1);
}

void EffectManager::ShowRainbowBeamEffect(engine::Vector3 from, engine::Vector3 to, float destroyTime) {
    if (auto* e = TakeAs<DefaultEffect>("RainbowBeamEffect", from)) {
        engine::Vector3 d = to - from;
        // The x scale is the distance to cover: from (0, 0, 0) to (3, 4, 0) it is 5. LookAlong
        // then turns the beam towards its target.
        e->transform().SetLocalScale({d.Length(), 1, 1});
        e->transform().LookAlong(d);
        e->ShowEffect(false);
        Recycle(&e->gameObject(), destroyTime);
    }
}

void EffectManager::ShowEffect(engine::Vector3 position, std::string_view name, float seconds) {
    DefaultShow(name, position, seconds);
}

void EffectManager::ShowItemChooseEffect(engine::Vector3 position) {
    DefaultShow("ItemChooseEffect", position, 1);
}

void EffectManager::ShowLineBombEffect(engine::Vector3 position, int colorIndex) {
    StartRoutine([](EffectManager* self, engine::Vector3 p, int c) -> engine::Routine {
        self->ShowHorizontalLineEffect(p, c, true);
        self->ShowVerticalLineEffect(p, c, true);
        co_return;
    }(this, position, colorIndex));
}

void EffectManager::ShowScoreEffect(int score, engine::Vector3 position, int colorIndex) {
    if (auto* e = TakeAs<ScoreEffect>("ScoreEffect", position)) {
        e->ShowEffect(score, 1, colorIndex);
        Recycle(&e->gameObject(), 1);
    }
}

// The flying form does not use Recycle: its completion callback gives the object back, so
// RecycleAll does not touch it while it flies.
void EffectManager::ShowScoreEffect(int score, engine::Vector3 start, engine::Vector3 dest, int colorIndex,
                                    std::function<void()> onComplete) {
    auto* e = TakeAs<ScoreEffect>("ScoreEffect", start);
    if (!e) {
        // Nothing to fly: the score still arrives.
        if (onComplete) onComplete();
        return;
    }
    // Held by reference, because the object may be destroyed before the flight ends; onComplete
    // still runs in that callback.
    engine::Ref<engine::GameObject> object(&e->gameObject());
    e->ShowEffect(score, dest, 0.8f, colorIndex, [object, done = std::move(onComplete)] {
        // Given back before done runs, so the caller's code can already take this object again.
        if (auto* o = object.get_if()) LSPool::Abandon(o);
        if (done) done();
    });
}
