#pragma once
// Static access to the context components of the platform, the store and the advertising manager.
class PlatformContext;
class TillboxContext;
class AdManager;

namespace Larkspire {

class Context {
  public:
    // The app context; none before the platform's holder is made.
    static PlatformContext* LSPlatform();
    // The store context; none before it is created.
    static TillboxContext* Tillbox();
    static ::AdManager& AdManager();
};

}  // namespace Larkspire
