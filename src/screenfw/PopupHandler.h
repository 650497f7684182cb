#pragma once
// The base of every popup: a scene object that the popup manager opens and closes by its object
// name. The popup's object stays inactive while it is closed; derived popups fill themselves in the
// enter callbacks and close through PopupManager::Close. Its drawing layers (every canvas, then
// every sorting group, on its object and below) are lifted above the popup under it while it is open.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "screenfw/IHandler.h"

namespace engine {
class Canvas;
class SortingGroup;
}  // namespace engine

class IPopupHandler : public IHandler, public IEscapeListener {
  public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual const std::string& GetName() const = 0;
    virtual bool IsActive() const = 0;
    virtual int GetSortingOrder() = 0;
    virtual void AddSortingOrder(int value) = 0;
    virtual void ResetSortingOrder() = 0;
    virtual IPopupAnimation* GetAnimation() = 0;
};

class PopupHandler : public engine::Component, public IPopupHandler {
  public:
    // One drawing layer of the popup: a canvas or a sorting group, with the order it had when wrapped.
    struct SortingObject {
        engine::Ref<engine::Canvas> cv;
        engine::Ref<engine::SortingGroup> sg;
        int initialValue = 0;

        int GetSortingOrder() const;
        void AddSortingOrder(int v);
        void ResetSortingOrder();
    };

    void Show() final;
    void Hide() final;
    const std::string& GetName() const final;
    // The object's own active flag; its parents do not count.
    bool IsActive() const final;
    // The highest order among its layers; 0 with none, or when all are negative.
    int GetSortingOrder() final;
    // Every layer at its initial order plus value.
    void AddSortingOrder(int value) final;
    void ResetSortingOrder() final;
    IPopupAnimation* GetAnimation() final;

    void OnWillEnter(const engine::Value& /*param*/) override {}
    void OnDidEnter(const engine::Value& /*param*/) override {}
    void OnWillLeave() override {}
    void OnDidLeave() override {}
    void OnEscape() override {}

    // Read by derived popups; nothing sets it.
    bool IsPlayingAnimation = false;

    std::string TypeName() const override { return "PopupHandler"; }

  private:
    // Built on the first sorting call, so the initial orders are those before the first opening.
    std::vector<SortingObject>& SortingObjects();
    std::vector<SortingObject> _sortingObjects;
    bool sortingBuilt = false;
};
