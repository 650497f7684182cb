#pragma once
// The current call stack as text, one frame per line, innermost first. Tests install a fixed text
// so that messages which carry a trace (failed assertions) can be compared exactly.
#include <functional>
#include <string>

namespace engine {

class StackTrace {
  public:
    using Provider = std::function<std::string()>;

    // The first line is the caller of Current.
    static std::string Current();
    // Replaces the real trace; an empty provider goes back to it.
    static void SetProvider(Provider provider);
};

// Installs a fixed trace text for its lifetime (tests).
class ScopedStackTrace {
  public:
    explicit ScopedStackTrace(std::string text);
    ~ScopedStackTrace();
    ScopedStackTrace(const ScopedStackTrace&) = delete;
    ScopedStackTrace& operator=(const ScopedStackTrace&) = delete;
};

}  // namespace engine
