#pragma once
// The social network SDK, first cut: initialising completes at once; the app activation is recorded.
#include <functional>

class SocialSdk {
  public:
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    static void Reset();
};
