#pragma once
// The base of every page: a scene object that the page manager enters and leaves by its object
// name. The page's object is active from before its OnWillEnter until right after its OnDidLeave.
#include <string>

#include "engine/core/Component.h"
#include "screenfw/IHandler.h"

class PageHandler : public engine::Component, public IPageHandler {
  public:
    // Activating the object runs its Awake (first time) and OnEnable inside the call.
    void Show() final;
    void Hide() final;
    const std::string& GetName() const final;

    void OnWillEnter(const engine::Value& /*param*/) override {}
    void OnDidEnter(const engine::Value& /*param*/) override {}
    void OnWillLeave() override {}
    void OnDidLeave() override {}
    void OnEscape() override {}

    std::string TypeName() const override { return "PageHandler"; }
};
