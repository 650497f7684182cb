#pragma once
// Host name lookups off the main thread: IPv4 only, the first address of the answer as text.
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct ResolveResult {
    std::optional<std::string> address;  // dotted IPv4 text; none when the lookup failed
    std::string error;                   // why it failed
};

class Resolver {
  public:
    using Callback = std::function<void(const ResolveResult&)>;
    // Worker-side lookup; tests install one that knows their names (nullptr: the system's).
    using LookupFunction = std::function<ResolveResult(const std::string& host)>;

    // Looks the host up on a worker; the callback runs on the main thread.
    static void Lookup(const std::string& host, Callback callback);
    // The system's lookup (getaddrinfo, AF_INET), blocking the calling thread.
    static ResolveResult LookupNow(const std::string& host);
    static void SetLookupFunction(LookupFunction lookup);
};

}  // namespace engine
