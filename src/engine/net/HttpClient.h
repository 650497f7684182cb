#pragma once
// HTTP(S) on libcurl's multi interface: GET and HEAD, and any verb with a body (PUT, POST forms,
// DELETE...), with extra request headers and a time limit. One worker thread drives every transfer; what a
// request shows (progress, then the finished answer) is handed to the main thread through
// MainThreadQueue, so a request object is read and changed on the main thread only. TLS is always
// verified, chain and host name, against the "caBundle" setting or the system's bundle.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpClient;

// What one request sends beyond its URL.
struct HttpRequestOptions {
    std::string verb = "GET";  // "HEAD" asks for no body
    // Sent in this order; a name here replaces the client's own header of that name.
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent as the request's body, also when empty (a PUT of nothing).
    bool hasBody = false;
    std::string body;
    // A PEM file of trusted CAs for this request; empty: the network setting's.
    std::string caBundle;
    // The whole transfer's limit; 0: none. Past it the request ends with a network error.
    double timeoutSeconds = 0;

    // A POST of the pairs as an urlencoded form, in their order (each side form-escaped).
    static HttpRequestOptions UrlencodedForm(const std::vector<std::pair<std::string, std::string>>& form);
};

class HttpRequest {
  public:
    // Other: any verb but GET and HEAD (verb() names it).
    enum class Method { Get, Head, Other };

    const std::string& url() const { return url_; }
    Method method() const { return method_; }
    const std::string& verb() const { return verb_; }
    bool isDone() const { return isDone_; }
    // 0..1 while the body arrives (0 while its length is unknown), 1 when done.
    float downloadProgress() const { return progress_; }
    const std::string& text() const { return body_; }
    const std::map<std::string, std::string>& responseHeaders() const { return headers_; }
    long responseCode() const { return status_; }
    // The transfer failed: connection, name lookup, TLS, transport timeout, or an abort.
    bool isNetworkError() const { return networkError_; }
    // The server answered with a status of 400 or above.
    bool isHttpError() const { return httpError_; }
    const std::string& error() const { return error_; }

    // Ends the transfer: the connection is closed, the request is done with a network error
    // "aborted". Nothing happens to a finished request.
    void Abort();

  private:
    friend class HttpClient;
    std::string url_;
    Method method_ = Method::Get;
    std::string verb_ = "GET";
    bool isDone_ = false;
    float progress_ = 0;
    std::string body_;
    std::map<std::string, std::string> headers_;
    long status_ = 0;
    bool networkError_ = false, httpError_ = false;
    std::string error_;
    bool abortAsked_ = false;
    HttpClient* client_ = nullptr;
};

class HttpClient {
  public:
    // Made on first use; lives to the end of the process, when it ends every transfer.
    static HttpClient& Instance();

    // Starts the transfer at once.
    std::shared_ptr<HttpRequest> Send(HttpRequest::Method method, const std::string& url);
    std::shared_ptr<HttpRequest> Get(const std::string& url) { return Send(HttpRequest::Method::Get, url); }
    std::shared_ptr<HttpRequest> Head(const std::string& url) { return Send(HttpRequest::Method::Head, url); }
    std::shared_ptr<HttpRequest> Send(const std::string& url, HttpRequestOptions options);

    // Transfers the worker still has: sent and not yet ended or aborted (tests wait while any runs).
    int Active() const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct Impl;

  private:
    HttpClient();
    friend class HttpRequest;
    void Abort(HttpRequest* request);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
