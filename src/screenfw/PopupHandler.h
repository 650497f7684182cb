#pragma once
// The base of every popup: a scene object that the popup manager opens and closes by its object name.
// The popup's object stays inactive while it is closed; derived popups fill themselves in the enter
// callbacks and close through PopupManager::Close.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

// The open and close animations of a popup; the first component of the popup's object that
// implements it animates that popup, and the popup change waits for each routine to end.
class IPopupAnimation {
  public:
    virtual ~IPopupAnimation() = default;
    virtual engine::Routine AnimationIn() = 0;
    virtual engine::Routine AnimationOut() = 0;
};

class PopupHandler : public engine::Component {
  public:
    void Show();
    void Hide();
    const std::string& GetName() const;
    // The object's own active flag; its parents do not count.
    bool IsActive() const;
    IPopupAnimation* GetAnimation();

    virtual void OnWillEnter(const engine::Value& /*param*/) {}
    virtual void OnDidEnter(const engine::Value& /*param*/) {}
    virtual void OnWillLeave() {}
    virtual void OnDidLeave() {}
    virtual void OnEscape() {}

    std::string TypeName() const override { return "PopupHandler"; }
};
