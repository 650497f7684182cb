#pragma once
// The belt on a cell (slot CONVEYOR): the cell's belt info and its pooled view. Never hit.
#include <optional>
#include <string>

#include "board/Layer.h"
#include "engine/core/Ref.h"
#include "obstacles/ConveyorControl.h"

class Conveyor;

class ConveyorLayer : public Layer {
  public:
    static constexpr const char* kTemplate = "Conveyor";

    ConveyorLayer(Board* owner, const std::string& param);

    engine::GameObject* GO() const override { return go.get_if(); }
    void GO(engine::GameObject* value) override { go = value ? value->ref() : nullptr; }
    Board* Owner() const override { return owner; }
    void Owner(Board* value) override { owner = value; }
    void RemoveAll() override { Remove(); }

    // The entry parameters again: the info from their settings text, and a fresh view.
    void Reset(const std::string& param);
    void Remove();

    // None when the entry carried no settings text.
    const ConveyorControl::Info* GetInfo() const { return info ? &*info : nullptr; }
    ::Conveyor* View() const { return conveyor.get_if(); }

  private:
    std::optional<ConveyorControl::Info> info;
    engine::Ref<engine::GameObject> go;
    engine::Ref<::Conveyor> conveyor;
};
