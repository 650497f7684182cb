#pragma once
// The overlays, shown and closed by name at once inside the call, at any time (also during a page
// or popup change). Showing a shown overlay or closing a closed one does nothing. An unregistered
// name is reported ("OVERLAY NOT EXIST: NAME") and nothing changes. All state is process-wide.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "screenfw/OverlayHandler.h"

class OverlayManager {
  public:
    static void Show(const std::string& name, const engine::Value& param = engine::Value());
    static void Close(const std::string& name);
    // The overlay object's own active flag; false for an unregistered name.
    static bool IsActive(const std::string& name);
    // An overlay is registered under that name.
    static bool Has(const std::string& name) { return Find(name, false) != nullptr; }

    // Called by the overlay parent: a name already registered keeps its first overlay (false).
    static bool Add(const std::string& name, OverlayHandler* overlay);
    static void Remove(const std::string& name);
    static int GetOverlayCount();

  private:
    static OverlayHandler* Find(const std::string& name, bool report);
    static inline std::vector<std::pair<std::string, engine::Ref<OverlayHandler>>> overlays;
};
