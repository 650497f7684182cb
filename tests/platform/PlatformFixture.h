#pragma once
// The platform's tests: the core services over the real SQLite store in the test's data folder,
// with helpers to reopen it (a restart) and read eventlog.log.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "platform/EventLogFile.h"
#include "support/Services.h"

namespace platform_test {

class PlatformTest : public support::ServicesTest {
  protected:
    PlatformTest() { Open(); }

    // A restart: everything saved stays, the process-wide state goes.
    void Reopen() {
        engine::Preferences::Save();
        engine::Preferences::Install(nullptr);
        ResetPlatform();
        Larkspire::Profile::Reset();
        Larkspire::PlatformStartup::BeforeSceneLoad();
        Open();
    }

    // Each line of eventlog.log.
    std::vector<nlohmann::json> EventLog() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(engine::DataFolder::Path() / EventLogFile::kFileName);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The event-log lines of one event name.
    std::vector<nlohmann::json> EventLog(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (auto& line : EventLog())
            if (line["name"] == name) out.push_back(line);
        return out;
    }
    engine::FixedClock& Clock() { return *env.clock; }

  private:
    static void Open() { engine::Preferences::Install(engine::SqlitePreferences::OpenInDataFolder()); }
};

}  // namespace platform_test
