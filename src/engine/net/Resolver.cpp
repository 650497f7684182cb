/*
 * Turns host names into IPv4 text without blocking the main thread. Lookup takes the installed
 * lookup function, or the system's when none is set, runs it on a network worker and posts the
 * result to the main-thread queue, where the callback runs.
 */
#include "engine/net/Resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <mutex>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/NetWorkers.h"

namespace engine {
namespace {

std::mutex gLookupMutex;
Resolver::LookupFunction gLookup;

}  // namespace

ResolveResult Resolver::LookupNow(const std::string& host) {
    ResolveResult result;
    if (host.empty()) {
        result.error = "empty host name";
        return result;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type; no
    // socket is opened with it.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* answer = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &answer);
    if (rc != 0) {
        result.error = gai_strerror(rc);
        return result;
    }
    for (addrinfo* a = answer; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
            result.address = text;
            break;
        }
    }
    // The list can go now because the address has been copied out as text.
    freeaddrinfo(answer);
    if (!result.address) result.error = "no IPv4 address";
    return result;
}

void Resolver::Lookup(const std::string& host, Callback callback) {
    LookupFunction lookup;
    {
        std::lock_guard lock(gLookupMutex);
        // Copied under the lock and called outside it, so a slow lookup does not block
        // SetLookupFunction, and a later replacement leaves this request alone.
        lookup = gLookup;
    }
    NetWorkers::Run([host, lookup, callback = std::move(callback)] {
        ResolveResult result = lookup ? lookup(host) : LookupNow(host);
        MainThreadQueue::Post([callback, result] {
            if (callback) callback(result);
        });
    });
}

void Resolver::SetLookupFunction(LookupFunction lookup) {
    std::lock_guard lock(gLookupMutex);
    gLookup = std::move(lookup);
}

}  // namespace engine
