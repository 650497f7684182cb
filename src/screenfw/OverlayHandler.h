#pragma once
// The base of every overlay: a screen layer a page shows beside itself, by its object name. No back
// key, no stack, no animation, no lock; its object is active from after OnWillEnter until before
// OnDidLeave.
#include <string>

#include "engine/core/Component.h"
#include "screenfw/IHandler.h"

class OverlayHandler : public engine::Component, public IHandler {
  public:
    void OnWillEnter(const engine::Value& /*param*/) override {}
    void OnDidEnter(const engine::Value& /*param*/) override {}
    void OnWillLeave() override {}
    void OnDidLeave() override {}

    std::string TypeName() const override { return "OverlayHandler"; }
};
