#pragma once
// The tween manager: an engine-owned system that advances every tween in the frame's tween phase,
// in creation order, and answers the by-id and by-target calls. Everything it calls into game
// code (callbacks, setters) runs inside the exception boundary.
//
// Lookups take an id or a target: ints and texts match tween ids of the same kind and value; an
// object matches tweens with that object as id, tweens that animate it, and whole sequences with a
// tween inside that animates it. Tweens inside sequences are reached through their sequence only.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"

namespace engine {

class TweenManager : public EngineSystem {
  public:
    TweenManager() = default;
    ~TweenManager() override;

    // The current engine's manager, made on first use.
    static TweenManager& Instance() { return Engine::Get().System<TweenManager>(); }

    void OnTweens() override;

    // Each answers how many tweens it reached.
    static int Kill(const TweenId& idOrTarget, bool complete = false);
    static int Complete(const TweenId& idOrTarget);
    static int Pause(const TweenId& idOrTarget);
    static int Play(const TweenId& idOrTarget);
    static int KillAll(bool complete = false);
    static int CompleteAll();
    static int PauseAll();
    static int PlayAll();
    // A tween that matches is playing or paused (one still in its delay counts).
    static bool IsTweening(const TweenId& idOrTarget);
    // The active tweens that match, in creation order.
    static std::vector<TweenPtr> Find(const TweenId& idOrTarget);
    // Active tweens and sequences outside sequences.
    static int ActiveCount();

    // Sizing hints from game set-up; the manager grows as needed, so they change nothing but the
    // hint kept for inspection.
    static void SetCapacity(int tweens, int sequences);
    // The last hint: {tweens, sequences}; {0, 0} before any.
    static std::pair<int, int> Capacity();

    // Factories hand every new tween and sequence to the manager here.
    void Add(TweenPtr tween);

  private:
    template <typename F>
    int ForEachMatch(const TweenId* idOrTarget, F&& f);
    void Compact();

    std::vector<TweenPtr> tweens_;  // creation order
    int busy_ = 0;                  // inside an update or a lookup: the list must not shrink
};

}  // namespace engine
