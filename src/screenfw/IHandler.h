#pragma once
// The callbacks every screen shares. A page, popup or overlay hears, in this order, that it will
// enter and has entered (with the parameter it was opened with, which only it reads), then that it
// will leave and has left. Pages and popups also hear the back key while they are the top
// listener of the back-key stack.
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Value.h"

class IHandler {
  public:
    virtual ~IHandler() = default;
    virtual void OnWillEnter(const engine::Value& param) = 0;
    virtual void OnDidEnter(const engine::Value& param) = 0;
    virtual void OnWillLeave() = 0;
    virtual void OnDidLeave() = 0;
};

class IEscapeListener {
  public:
    virtual ~IEscapeListener() = default;
    virtual void OnEscape() = 0;
};

class IPageHandler : public IHandler, public IEscapeListener {
  public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual const std::string& GetName() const = 0;
};

class PageHandler;

// A page change's transition: the change waits for each routine to end.
class IPageTransition {
  public:
    virtual ~IPageTransition() = default;
    virtual engine::Routine TransitionIn(PageHandler* page) = 0;
    virtual engine::Routine TransitionOut(PageHandler* page) = 0;
};

// The open and close animations of a popup; the first component of the popup's object that
// implements it animates that popup, and the popup change waits for each routine to end.
class IPopupAnimation {
  public:
    virtual ~IPopupAnimation() = default;
    virtual engine::Routine AnimationIn() = 0;
    virtual engine::Routine AnimationOut() = 0;
};

// One animation for every popup it answers true for, in place of the popup's own.
class IGlobalPopupAnimation : public IPopupAnimation {
  public:
    virtual bool CanAnimateIn(const std::string& popupName) = 0;
    virtual bool CanAnimateOut(const std::string& popupName) = 0;
};
