#pragma once
// A cage over a cell (slot CAGE): it holds the cell's piece in place and takes every hit that is
// not a splash, one layer a hit, instead of the piece. Its last layer counts one item of its
// kind's goal: the wire cage the chain goal, the ice cage the ice-brick goal.
#include <functional>
#include <map>
#include <string>

#include "board/HitTargets.h"
#include "engine/core/Ref.h"

class Cage;

class CageLayer : public CageHitLayer {
  public:
    static constexpr int WIRE = 1;
    static constexpr int ICE = 2;
    static constexpr int kBreakScore = 20;

    // View template by kind.
    std::map<int, std::string> CageDefinition;

    // Kinds with a view: the wire and the ice cage.
    static bool IsKnownKind(int kind) { return kind == WIRE || kind == ICE; }
    // "ELIMINATE_ICEBRICK" for the ice cage, "ELIMINATE_CHAIN" for the wire cage.
    static std::string MissionKey(int kind);
    // The effect shown at the goal widget when the kind's item arrives.
    static const char* GoalEffect(int kind) { return kind == ICE ? "CrashIceEffect" : "CrashCageEffect"; }

    // param: the cell entry's parameters; its strength is the layers, as it stands.
    CageLayer(int kind, Board* cell, const std::string& param);

    engine::GameObject* GO() const override { return go.get_if(); }
    void GO(engine::GameObject* value) override { go = value ? value->ref() : nullptr; }
    Board* Owner() const override { return owner; }
    void Owner(Board* value) override { owner = value; }
    // Gives the view back.
    void RemoveAll() override;
    int Durability() const override { return durability; }
    int Index() const { return index; }
    Cage* View() const;

    // A cage set again gives its old view back first.
    void Reset(int kind, const std::string& param);
    // One layer off (all of them with destroyAll); the last one flies its goal item and, while
    // that goal was open, adds 20 in matchColor. onComplete runs once, before this returns.
    void Destroy(int matchColor, bool destroyAll, std::function<void()> onComplete) override;

  private:
    engine::Ref<engine::GameObject> go;
    engine::Ref<Cage> cage;
    int durability = 0;
    int index = 0;
};
