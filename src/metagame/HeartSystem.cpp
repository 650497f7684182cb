#include "metagame/HeartSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "metagame/Wallet.h"
#include "platform/StandIn.h"

HeartSystem& HeartSystem::Storage() {
    static HeartSystem instance;
    return instance;
}

HeartSystem& HeartSystem::Instance() {
    HeartSystem& instance = Storage();
    instance.EnsureCountdown();
    return instance;
}

void HeartSystem::EnsureCountdown() {
    if (countdown.IsRunning() || !engine::Engine::Exists()) return;
    // An engine-level routine: it outlives scene loads and ends with its engine.
    countdown = engine::Engine::Get().Routines().Start(CoCountdown(), nullptr);
}

engine::Routine HeartSystem::CoCountdown() {
    while (true) {
        co_await engine::WaitRealSeconds(1.0);
        Tick(1.0);
    }
}

void HeartSystem::UseHeart() {
    StandIn::Call("HeartSystem::UseHeart", {}, !IsInfinite());
    if (IsInfinite()) return;
    if (!Larkspire::Wallet::Use("heart", 1)) return;
    Larkspire::Wallet::Save();
    onChangeHeart().Raise(false);
}

void HeartSystem::AddHeart(int count, const std::string& where) {
    StandIn::Call("HeartSystem::AddHeart", {count, where});
    const int have = Larkspire::Wallet::GetItemCount("heart");
    const int add = std::min(count, MAX_HEART_COUNT - have);
    if (add <= 0) return;
    Larkspire::Wallet::Gain("heart", add, where);
    Larkspire::Wallet::Save();
    onChangeHeart().Raise(IsInfinite());
}

void HeartSystem::SetInfiniteForTest(double seconds) {
    const bool was = IsInfinite();
    infiniteLeft = std::max(0.0, seconds);
    if (was != IsInfinite()) onChangeHeart().Raise(IsInfinite());
}

void HeartSystem::SetLeftHeartTimeForTest(double seconds) {
    leftHeartTime = std::max(0.0, seconds);
}

void HeartSystem::ResetForTest() {
    HeartSystem& s = Storage();
    s.infiniteLeft = 0;
    s.leftHeartTime = 0;
    if (s.countdown.IsRunning() && engine::Engine::Exists())
        engine::Engine::Get().Routines().Stop(s.countdown);
    s.countdown = {};
}

void HeartSystem::Tick(double seconds) {
    if (IsInfinite()) {
        infiniteLeft = std::max(0.0, infiniteLeft - seconds);
        if (!IsInfinite()) onChangeHeart().Raise(false);
    } else if (leftHeartTime > 0) {
        if (Larkspire::Wallet::GetItemCount("heart") >= MAX_HEART_COUNT) {
            leftHeartTime = 0;  // full lives: no life is due
        } else {
            leftHeartTime = std::max(0.0, leftHeartTime - seconds);
            if (leftHeartTime <= 0) AddHeart(1, "charge");
        }
    }
    const bool infinite = IsInfinite();
    const int total = static_cast<int>(std::ceil(infinite ? infiniteLeft : leftHeartTime));
    onChangeTime().Raise(infinite, total / 3600, total / 60 % 60, total % 60);
}

engine::Event<bool>& HeartSystem::onChangeHeart() {
    static engine::Event<bool> event;
    return event;
}

engine::Event<bool, int, int, int>& HeartSystem::onChangeTime() {
    static engine::Event<bool, int, int, int> event;
    return event;
}
