#pragma once
// The control center's encrypted GET: one request on the task runner, its body (whatever the
// status) decrypted, the plain text to the callback. The log never shows the "data" value of the
// URL nor the plain text, which carry the player's identifiers.
#include <functional>
#include <string>

namespace Larkspire {

class LarkspireRequest {
  public:
    using TextCallback = std::function<void(const std::string&)>;

    // callback: the plain text, or "" when the body did not decrypt. failed: a network failure
    // (no connection, name, TLS, timeout), after its error line; the callback is not called then.
    static void GET(const std::string& url, TextCallback callback, std::function<void()> failed = {});

    // The URL as the log shows it: the "data" query value left out.
    static std::string RedactedUrl(const std::string& url);
};

}  // namespace Larkspire
