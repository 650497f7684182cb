#pragma once
// The back-key stack: the current page at the bottom, the open popups above it in opening order.
// Each frame a release of the back key reaches the top listener only, unless a page or popup
// change holds the lock. Found in the scene or made on first use, and kept across scene loads.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "modules/core/SingletonComponent.h"
#include "screenfw/IHandler.h"

class EscapeButtonHandler : public OrvModule::Core::SingletonComponent<EscapeButtonHandler> {
  public:
    // Raised and lowered by the page and popup changes; the back key is ignored while above 0.
    int lockCount = 0;

    void PushListener(IEscapeListener* handler);
    // Removes the top entry, whoever it is; with none, reported and nothing changes.
    void PopListener();
    void Insert(int index, IEscapeListener* handler);
    void Remove(int index);
    // Removes the topmost entry of that listener; false when it has none.
    bool RemoveListener(IEscapeListener* handler);
    void Lock() { ++lockCount; }
    void Unlock() { --lockCount; }

    // Bottom first; listeners whose component has gone are left out.
    std::vector<IEscapeListener*> Listeners();
    int ListenerCount() { return static_cast<int>(Listeners().size()); }

    // Whether an instance is live, without making one (the window's Escape quits only while none is).
    static bool Exists();

    void Update() override;
    std::string TypeName() const override { return "EscapeButtonHandler"; }

  private:
    struct Entry {
        engine::Ref<engine::Component> owner;  // the listener's component, when it is one
        IEscapeListener* listener = nullptr;
        bool IsLive() const { return listener && (!hasOwner || owner); }
        bool hasOwner = false;
    };
    static Entry MakeEntry(IEscapeListener* handler);
    // Entries whose component has gone are dropped before any index is used.
    void DropDead();

    std::vector<Entry> listeners;
};
