#pragma once
// Screens for the page, popup and overlay tests: handlers that write every callback into one
// journal ("Name:Callback" with "+" when the object is active, "-" when not), animations that take
// a fixed number of frames, and a fixture that builds page, popup and overlay parents, resets the
// managers and keeps the screen trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/ValueJson.h"
#include "engine/input/InputSystem.h"
#include "modules/core/ScreenLock.h"
#include "screenfw/EscapeButtonHandler.h"
#include "screenfw/OverlayHandler.h"
#include "screenfw/OverlayManager.h"
#include "screenfw/OverlayParent.h"
#include "screenfw/PageHandler.h"
#include "screenfw/PageManager.h"
#include "screenfw/PageParent.h"
#include "screenfw/PopupHandler.h"
#include "screenfw/PopupManager.h"
#include "screenfw/PopupParent.h"
#include "screenfw/ScreenTrace.h"
#include "support/Services.h"

namespace screen_test {

inline std::vector<std::string> journal;

inline void Note(const engine::Component& c, const std::string& what) {
    journal.push_back(c.gameObject().name() + ":" + what + (c.gameObject().activeSelf() ? "+" : "-"));
}

// Param texts in the journal are JSON ("WillEnter(7)").
inline std::string Arg(const engine::Value& v) {
    return "(" + engine::ValueJsonText(v) + ")";
}

class JournalPage : public PageHandler {
  public:
    void OnWillEnter(const engine::Value& p) override { Note(*this, "WillEnter" + Arg(p)); }
    void OnDidEnter(const engine::Value& p) override {
        Note(*this, "DidEnter" + Arg(p));
        if (onDidEnter) onDidEnter();
    }
    void OnWillLeave() override { Note(*this, "WillLeave"); }
    void OnDidLeave() override { Note(*this, "DidLeave"); }
    void OnEscape() override { Note(*this, "Escape"); }
    std::function<void()> onDidEnter;
};

class JournalPopup : public PopupHandler {
  public:
    void OnWillEnter(const engine::Value& p) override { Note(*this, "WillEnter" + Arg(p)); }
    void OnDidEnter(const engine::Value& p) override { Note(*this, "DidEnter" + Arg(p)); }
    void OnWillLeave() override { Note(*this, "WillLeave"); }
    void OnDidLeave() override { Note(*this, "DidLeave"); }
    // Closes itself, as the game's popups do on the back key.
    void OnEscape() override {
        Note(*this, "Escape");
        PopupManager::Close(engine::Value("back"));
    }
};

class JournalOverlay : public OverlayHandler {
  public:
    void OnWillEnter(const engine::Value& p) override { Note(*this, "WillEnter" + Arg(p)); }
    void OnDidEnter(const engine::Value& p) override { Note(*this, "DidEnter" + Arg(p)); }
    void OnWillLeave() override { Note(*this, "WillLeave"); }
    void OnDidLeave() override { Note(*this, "DidLeave"); }
};

// Ten frames in, ten frames out.
class FramesAnimation : public engine::Component, public IPopupAnimation {
  public:
    int frames = 10;
    engine::Routine AnimationIn() override {
        journal.push_back(gameObject().name() + ":AnimIn");
        co_await engine::WaitFrames(frames);
    }
    engine::Routine AnimationOut() override {
        journal.push_back(gameObject().name() + ":AnimOut");
        co_await engine::WaitFrames(frames);
    }
};

// A transition of a fixed number of frames each way.
class FramesTransition : public IPageTransition {
  public:
    engine::Routine TransitionIn(PageHandler* page) override {
        journal.push_back(page->GetName() + ":TransitionIn" + (page->gameObject().activeSelf() ? "+" : "-"));
        co_await engine::WaitFrames(5);
    }
    engine::Routine TransitionOut(PageHandler* page) override {
        journal.push_back(page->GetName() + ":TransitionOut" + (page->gameObject().activeSelf() ? "+" : "-"));
        co_await engine::WaitFrames(5);
    }
};

class ScreenTest : public support::ServicesTest {
  protected:
    ScreenTest() {
        journal.clear();
        ResetScreens();
        Engine().System<engine::InputSystem>();
        ScreenTrace::SetSink([this](const std::string& line) { trace.push_back(line); });
    }
    ~ScreenTest() override {
        ScreenTrace::SetSink(nullptr);
        ResetScreens();
    }
    static void ResetScreens() {
        PageManager::Clear();
        PageManager::Transition(nullptr);
        PopupManager::Clear();
        PopupManager::ClearPopups();
        PopupManager::GlobalAnimation(nullptr);
        OrvModule::Core::ScreenLock::IsLock(false);
    }

    // A parent of the given kind holding objects of those names; a popup name ending in "~"
    // animates for ten frames (the mark is dropped).
    template <typename Parent, typename Handler>
    engine::GameObject* Build(const std::string& parentName, const std::vector<std::string>& names) {
        auto root = engine::GameObject::Create(parentName);
        root->SetActive(false);
        for (std::string name : names) {
            const bool animated = !name.empty() && name.back() == '~';
            if (animated) name.pop_back();
            auto go = engine::GameObject::Create(name, root.get());
            go->AddComponent<Handler>();
            if (animated) go->AddComponent<FramesAnimation>();
        }
        root->AddComponent<Parent>();
        root->SetActive(true);
        return root.get();
    }
    engine::GameObject* Pages(const std::vector<std::string>& names) {
        return Build<PageParent, JournalPage>("Pages", names);
    }
    engine::GameObject* Popups(const std::vector<std::string>& names) {
        return Build<PopupParent, JournalPopup>("Popups", names);
    }
    engine::GameObject* Overlays(const std::vector<std::string>& names) {
        return Build<OverlayParent, JournalOverlay>("Overlays", names);
    }

    std::string Top() {
        PopupHandler* top = PopupManager::CurrentPopup();
        return top ? top->GetName() : "";
    }
    std::string Page() {
        PageHandler* page = PageManager::CurrentPage();
        return page ? page->GetName() : "";
    }
    // The back-key stack's listeners by object name, bottom first.
    std::vector<std::string> BackKeyStack() {
        std::vector<std::string> names;
        for (IEscapeListener* l : EscapeButtonHandler::Instance()->Listeners())
            names.push_back(dynamic_cast<engine::Component*>(l)->gameObject().name());
        return names;
    }
    int LockCount() { return EscapeButtonHandler::Instance()->lockCount; }
    // The back key released in the next frame.
    void Back() {
        engine::PlatformEvent e;
        e.kind = engine::PlatformEvent::Kind::KeyDown;
        e.key = "Escape";
        engine::PlatformEvents::Push(e);
        e.kind = engine::PlatformEvent::Kind::KeyUp;
        engine::PlatformEvents::Push(e);
        Frames(1);
    }
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }

    std::vector<std::string> trace;
};

using Lines = std::vector<std::string>;

}  // namespace screen_test
