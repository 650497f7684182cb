/*
 * Fetches a URL in a coroutine, decrypts the body and hands over the plain text. GET logs the
 * redacted URL and gives the coroutine to the task runner; CoGet sends, waits for the end and then
 * runs at most one of the two callbacks.
 */
#include "platform/LarkspireRequest.h"

#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"
#include "platform/ControlCenter.h"
#include "platform/Debugger.h"
#include "platform/Encryptor.h"
#include "platform/TaskManager.h"

namespace Larkspire {
namespace {

using Diagnostics::Debugger;

// Parameters are taken by value because the coroutine outlives the call to GET, whose references
// may be gone after the first suspension.
engine::Routine CoGet(std::string url, LarkspireRequest::TextCallback callback,
                      std::function<void()> failed) {
    const auto& settings = ControlCenter::Settings::Current();
    engine::HttpRequestOptions options;
    options.caBundle = settings.caBundle;
    options.timeoutSeconds = settings.timeoutSeconds;
    auto request = engine::HttpClient::Instance().Send(url, std::move(options));
    auto finished = engine::WaitUntil([request] { return request->isDone(); });
    co_await finished;
    if (request->isNetworkError()) {
        Debugger::LogError(request->error());
        if (failed) failed();
        co_return;
    }
    // Any status: an error page goes to decrypt like a reply and fails there.
    std::optional<std::string> plain;
    try {
        plain = Encryptor::Decrypt(request->text());
        Debugger::Log("LarkspireRequest.decrypted : " + std::to_string(plain->size()) + " bytes");
    } catch (const std::exception&) {
        Debugger::LogError("LarkspireRequest.decrypt Fail.. text : " + request->text());
    }
    // Called outside the try block, so an exception from the callback is not reported as a failed
    // decryption.
    if (callback) callback(plain ? *plain : std::string());
}

}  // namespace

void LarkspireRequest::GET(const std::string& url, TextCallback callback, std::function<void()> failed) {
    Debugger::Log("LarkspireRequest.Get url : " + RedactedUrl(url));
    TaskManager::StartCoroutine(CoGet(url, std::move(callback), std::move(failed)));
}

std::string LarkspireRequest::RedactedUrl(const std::string& url) {
    const size_t query = url.find('?');
    if (query == std::string::npos) return url;
    std::string out = url.substr(0, query + 1);
    size_t at = query + 1;
    // The <= keeps a trailing empty pair: "u?a=1&" comes back with its last '&'.
    while (at <= url.size()) {
        size_t end = url.find('&', at);
        if (end == std::string::npos) end = url.size();
        const std::string pair = url.substr(at, end - at);
        if (at > query + 1) out += '&';
        // "u?x=1&data=abc&y=2" becomes "u?x=1&data=(left out)&y=2". The match is at the start of
        // the pair, so "mydata=1" stays.
        out += pair.rfind("data=", 0) == 0 ? "data=(left out)" : pair;
        at = end + 1;
    }
    return out;
}

}  // namespace Larkspire
