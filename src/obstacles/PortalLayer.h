#pragma once
// The portal on a cell (slot PORTAL): the IN or OUT end of a numbered pair. The drop step refills an
// OUT cell from its paired IN cell, so pieces fall from one place of the board into another.
#include <string>

#include "board/Layer.h"
#include "engine/core/Ref.h"
#include "leveldata/ExtraData.h"

class Portal;

enum class PORTAL_TYPE : int { NONE = 0, IN = 1, OUT = 2 };

class PortalLayer : public Layer {
  public:
    static constexpr const char* kInTemplate = "PortalA";
    static constexpr const char* kOutTemplate = "PortalB";

    PortalLayer(Board* owner, const std::string& param);

    engine::GameObject* GO() const override { return go.get_if(); }
    void GO(engine::GameObject* value) override { go = value ? value->ref() : nullptr; }
    Board* Owner() const override { return owner; }
    void Owner(Board* value) override { owner = value; }
    void RemoveAll() override { Remove(); }

    // An entry whose kind is neither IN nor OUT is reported and gets no view; it pairs with nothing.
    void Reset(const std::string& param);
    void Remove();

    PORTAL_TYPE Type = PORTAL_TYPE::NONE;
    int Index = 0;
    ::Portal* View() const { return portal.get_if(); }

  private:
    engine::Ref<engine::GameObject> go;
    engine::Ref<::Portal> portal;
};

// The kind of the cell's portal end; NONE without a portal layer.
PORTAL_TYPE PortalTypeOf(const Board* bd);
