#pragma once
// The user profile, first cut: the identifiers and install facts that other services receive (the
// crash reports' user id and keys). User level, sessions and version tracking come with the
// profile's own work.
#include <optional>
#include <string>

#include "engine/core/Clock.h"

namespace Larkspire {

class Profile {
  public:
    // The device's advertising id; when it is empty, UUID (with a warning).
    static std::string ADID();
    // The stored "UUID", else a new GUID text + "_GUID", stored and saved.
    static std::string UUID();
    // The stored "InstallVersion", else the bundle version, stored and saved.
    static std::string InstallVersion();
    static void InstallVersion(const std::string& version);
    // The stored "InstallTime" (escaped "yyyy-MM-dd HH:mm:ss GMT"); absent, empty or unreadable
    // gives now, which is then stored.
    static engine::SystemTime InstallTime();
    static void InstallTime(engine::SystemTime utc);
    // "2024-05-06+10%3a11%3a12+GMT": the install time in UTC, URL-escaped.
    static std::string InstallTimeStr();

    // Developer functions for this user: no server-set user level yet, so never unless a test
    // says otherwise.
    static bool IsEnableCheat();
    static void SetEnableCheat(bool enabled);

    // Forgets the cached values (tests; the store keeps what was saved).
    static void Reset();
};

}  // namespace Larkspire
