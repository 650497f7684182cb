/*
 * Sends HTTP requests as coroutines on the task runner. The public calls log the request and start
 * a routine; the routine takes the pending headers, builds the options, sends, and hands over to
 * Finish, which waits and delivers the body text. Pending headers are one process-wide list shared
 * by all verbs and held without a lock, so SetHeader must come before the request it is meant for,
 * on the same thread as the routines.
 */
#include "platform/Request.h"

#include <algorithm>
#include <stdexcept>

#include "engine/net/HttpClient.h"
#include "platform/Debugger.h"
#include "platform/TaskManager.h"

namespace Larkspire {
namespace {

using Diagnostics::Debugger;
using Headers = std::vector<std::pair<std::string, std::string>>;

Headers& TempHeaders() {
    static Headers headers;
    return headers;
}

// The request takes every pending header; the next one starts with none.
Headers TakeHeaders() {
    Headers taken;
    // Swapping empties the shared list in the same step, so a header set for one request cannot
    // leak into the next.
    taken.swap(TempHeaders());
    return taken;
}

bool HasHeader(const Headers& headers, const std::string& name) {
    // Names are compared case-sensitively: "content-type" does not count as "Content-Type".
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return h.first == name; });
}

// Shared ending of the three routines. A network error is logged and the callback is not called,
// so a caller that must react to failure gets no signal here. The request is held by shared
// pointer, which keeps it alive while the routine is suspended.
engine::Routine Finish(std::shared_ptr<engine::HttpRequest> request, const char* success,
                       Request::TextCallback callback) {
    auto finished = engine::WaitUntil([request] { return request->isDone(); });
    co_await finished;
    if (request->isNetworkError()) {
        Debugger::LogError(request->error());
        co_return;
    }
    Debugger::Log(success);
    if (callback) callback(request->text());
}

std::string Text(const Request::Bytes& data) {
    // Copies byte for byte, zero bytes included, so the result serves as a binary body as well as
    // log text.
    return std::string(data.begin(), data.end());
}

}  // namespace

void Request::SetHeader(const std::string& name, const std::string& value) {
    // Checked before anything is added, so after the exception the earlier value is still pending.
    if (HasHeader(TempHeaders(), name))
        throw std::invalid_argument("Request.SetHeader : \"" + name + "\" is already set");
    TempHeaders().emplace_back(name, value);
}

void Request::GET(const std::string& url, TextCallback callback) {
    Debugger::Log("Request.Get url : " + url);
    TaskManager::StartCoroutine(WaitForRequestGet(url, std::move(callback)));
}

void Request::PUT(const std::string& url, const Bytes& data, TextCallback callback) {
    Debugger::Log("Request.Put url : " + url);
    Debugger::Log("Request.Put data : " + Text(data));
    TaskManager::StartCoroutine(WaitForRequestPut(url, "PUT", data, std::move(callback)));
}

void Request::PUT(const std::string& url, const std::string& method, const Bytes& data,
                  TextCallback callback) {
    Debugger::Log("Request.Put(" + method + ") url : " + url);
    Debugger::Log("Request.Put(" + method + ") data : " + Text(data));
    TaskManager::StartCoroutine(WaitForRequestPut(url, method, data, std::move(callback)));
}

void Request::POST(const std::string& url, const Form& form, TextCallback callback) {
    Debugger::Log("Request.Post url : " + url);
    Debugger::Log("Request.Post form: " + engine::HttpRequestOptions::UrlencodedForm(form).body);
    TaskManager::StartCoroutine(WaitForRequestPost(url, form, std::move(callback)));
}

// The routines take their arguments by value because they are suspended after the caller has
// returned; references could dangle. Headers are taken when the routine's body runs, not when it
// is created.
engine::Routine Request::WaitForRequestGet(std::string url, TextCallback callback) {
    engine::HttpRequestOptions options;
    options.headers = TakeHeaders();
    auto request = engine::HttpClient::Instance().Send(url, std::move(options));
    co_await Finish(request, "Request::GET success!", std::move(callback));
}

engine::Routine Request::WaitForRequestPut(std::string url, std::string method, Bytes data,
                                           TextCallback callback) {
    engine::HttpRequestOptions options;
    options.headers = TakeHeaders();
    // The binary type is only a fallback; a pending Content-Type wins and is not sent twice.
    if (!HasHeader(options.headers, "Content-Type"))
        options.headers.emplace_back("Content-Type", "application/octet-stream");
    options.verb = method;
    options.hasBody = true;
    options.body = Text(data);
    auto request = engine::HttpClient::Instance().Send(url, std::move(options));
    co_await Finish(request, "Request::PUT success!", std::move(callback));
}

engine::Routine Request::WaitForRequestPost(std::string url, Form form, TextCallback callback) {
    engine::HttpRequestOptions options = engine::HttpRequestOptions::UrlencodedForm(form);
    Headers pending = TakeHeaders();
    // A pending Content-Type stands for the form's own.
    if (HasHeader(pending, "Content-Type")) options.headers.clear();
    options.headers.insert(options.headers.end(), pending.begin(), pending.end());
    auto request = engine::HttpClient::Instance().Send(url, std::move(options));
    co_await Finish(request, "Form upload complete!", std::move(callback));
}

const std::vector<std::pair<std::string, std::string>>& Request::PendingHeaders() {
    return TempHeaders();
}

void Request::Reset() {
    TempHeaders().clear();
}

}  // namespace Larkspire
