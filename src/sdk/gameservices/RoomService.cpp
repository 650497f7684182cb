/*
 * Keeps the process's one room service behind a mutex and builds a TcpRoom on the first request
 * that finds none. That default is stored like an installed one, so IsInstalled then answers true;
 * installing null clears the slot again.
 */
#include "sdk/gameservices/RoomService.h"

#include <mutex>

#include "sdk/gameservices/TcpRoom.h"

namespace sdk {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<RoomService> service;
};

Installed& State() {
    static Installed state;
    return state;
}

}  // namespace

bool RoomService::IsInstalled() {
    std::lock_guard lock(State().mutex);
    return State().service != nullptr;
}

std::shared_ptr<RoomService> RoomService::DefaultInstance() {
    std::lock_guard lock(State().mutex);
    if (!State().service) State().service = std::make_shared<TcpRoom>(TcpRoom::LoadSettings());
    return State().service;
}

void RoomService::Install(std::shared_ptr<RoomService> service) {
    std::lock_guard lock(State().mutex);
    State().service = std::move(service);
}

}  // namespace sdk
