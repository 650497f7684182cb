#pragma once
// Loopback servers for network tests: a UDP responder and cpp-httplib servers (HTTP, and HTTPS with
// a CA and server certificate made in the test), all on 127.0.0.1 at a port the system picks, and a
// frame stepper that waits for the network's workers instead of running fixed time past them.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetWorkers.h"

namespace support {

// Steps one frame at a time until the predicate holds. Before a frame, while a network worker or a
// transfer is still busy and nothing is queued for the main thread, waits (real time) for its
// answer, so fixed time does not run past a loopback server. False after maxFrames.
inline bool StepUntil(engine::Engine& engine, const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        // A worker may still be winding down after its post was drained: wait in short slices.
        for (int slice = 0;
             slice < 2500 && engine::MainThreadQueue::Pending() == 0 &&
             (engine::NetWorkers::Running() > 0 || engine::HttpClient::Instance().Active() > 0);
             ++slice)
            engine::MainThreadQueue::WaitPending(std::chrono::milliseconds(2));
        engine.StepFrames(1);
    }
    return done();
}

// Answers datagrams sent to 127.0.0.1:port() with whatever `answer` gives (none: silence), after
// `delayMs` of real time.
class UdpResponder {
  public:
    using Answer = std::function<std::optional<std::vector<uint8_t>>(const std::vector<uint8_t>& request)>;

    explicit UdpResponder(Answer answer) : answer_(std::move(answer)) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
            throw std::runtime_error("UdpResponder: cannot bind 127.0.0.1");
        socklen_t size = sizeof at;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~UdpResponder() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    uint16_t port() const { return port_; }
    int heard() const { return heard_; }
    std::atomic<int> delayMs{0};

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            std::vector<uint8_t> buffer(2048);
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t n =
                recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (n < 0) continue;
            buffer.resize(static_cast<size_t>(n));
            ++heard_;
            auto reply = answer_(buffer);
            if (!reply) continue;
            if (delayMs > 0) poll(nullptr, 0, delayMs);  // a late server, not a test sleep
            sendto(fd_, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from), size);
        }
    }

    Answer answer_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> heard_{0};
    std::thread thread_;
};

// A cpp-httplib server (HTTP or HTTPS) listening on 127.0.0.1 on a thread of its own.
template <typename Server>
class LoopbackServer {
  public:
    template <typename... Args>
    explicit LoopbackServer(Args&&... args) : server(std::forward<Args>(args)...) {}
    ~LoopbackServer() { Stop(); }

    // After the routes are set.
    void Start() {
        // One request a connection: a kept-alive connection would hold Stop() for its timeout.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
        // Bound and listening already: a client may connect before the accept loop runs.
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() is lost on a server whose loop has not begun, so wait for it to run.
        while (!server.is_running()) poll(nullptr, 0, 1);
    }
    void Stop() {
        if (!thread_.joinable()) return;
        server.stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string Url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    Server server;

  private:
    int port_ = 0;
    std::thread thread_;
};

using HttpServer = LoopbackServer<httplib::Server>;

// A CA made for the test and a server certificate it signed for 127.0.0.1 and localhost, or for
// the names given (subject-alternative-name form, "DNS:service.example").
class TestCertificates {
  public:
    explicit TestCertificates(std::string serverNames = "IP:127.0.0.1,DNS:localhost")
        : serverNames_(std::move(serverNames)) {
        caKey_ = EVP_EC_gen("P-256");
        serverKey_ = EVP_EC_gen("P-256");
        if (!caKey_ || !serverKey_) throw std::runtime_error("TestCertificates: key generation failed");
        ca_ = MakeCertificate("floe test CA", caKey_, nullptr, caKey_, true);
        server_ = MakeCertificate("127.0.0.1", serverKey_, ca_, caKey_, false, serverNames_.c_str());
    }
    ~TestCertificates() {
        X509_free(server_);
        X509_free(ca_);
        EVP_PKEY_free(serverKey_);
        EVP_PKEY_free(caKey_);
    }
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    X509* server() const { return server_; }
    EVP_PKEY* serverKey() const { return serverKey_; }
    // The CA as a PEM file, for the "caBundle" setting.
    void WriteCaPem(const std::filesystem::path& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f || PEM_write_X509(f, ca_) != 1) throw std::runtime_error("TestCertificates: cannot write CA");
        std::fclose(f);
    }

  private:
    static void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) throw std::runtime_error("TestCertificates: bad extension");
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }

    static X509* MakeCertificate(const char* name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                                 bool isCa, const char* serverNames = nullptr) {
        static std::atomic<long> serial{1};
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
        X509_set_pubkey(cert, key);
        X509_NAME* subject = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : subject);
        if (isCa) {
            AddExtension(cert, issuer, NID_basic_constraints, "critical,CA:TRUE");
            AddExtension(cert, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
            AddExtension(cert, issuer, NID_subject_key_identifier, "hash");
        } else {
            AddExtension(cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
            AddExtension(cert, issuer, NID_key_usage, "critical,digitalSignature");
            AddExtension(cert, issuer, NID_ext_key_usage, "serverAuth");
            AddExtension(cert, issuer, NID_subject_alt_name, serverNames);
        }
        if (X509_sign(cert, issuerKey, EVP_sha256()) == 0)
            throw std::runtime_error("TestCertificates: signing failed");
        return cert;
    }

    std::string serverNames_;
    EVP_PKEY* caKey_ = nullptr;
    EVP_PKEY* serverKey_ = nullptr;
    X509* ca_ = nullptr;
    X509* server_ = nullptr;
};

}  // namespace support
