/*
 * Fetches remote settings and, when they name the installed app version, brings the local data
 * file in line with the remote checksum. Init registers the default values; FetchDataAsync starts
 * a fetch whose end reaches FetchComplete, which activates the values, compares versions, hashes
 * the local file and starts a download if needed. Results reach subscribers through two events,
 * each guarding its handler list with its own mutex. The class's mutex guards only the two service
 * pointers, which Use can replace.
 */
#include "platform/RemoteConfigDataModel.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "services/FirebaseInitializer.h"

namespace {

// Each key gets a default and is logged by DisplayData. Only ApkVersion, checksum and AndroidURL
// steer the code here: the first gates the update, the second decides on a download and the third
// says where to fetch from.
constexpr std::array<const char*, 5> kKeys = {"DataURL", "ApkVersion", "DataVersion", "checksum", "AndroidURL"};

}  // namespace

int RemoteConfigDataModel::Event::Add(std::function<void(bool)> handler) {
    std::lock_guard lock(mutex_);
    // The id is raised before it is stored, so the first handler gets 1, and removing a handler
    // does not free its id for reuse.
    handlers_.emplace_back(++next_, std::move(handler));
    return next_;
}

void RemoteConfigDataModel::Event::Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

bool RemoteConfigDataModel::Event::Raise(bool success) {
    // Handlers run from a copy, outside the lock, so one may call Add or Remove on this event
    // without deadlocking. A handler removed while a raise is under way can still be called by
    // that raise; one added then waits for the next.
    std::vector<std::pair<int, std::function<void(bool)>>> handlers;
    {
        std::lock_guard lock(mutex_);
        handlers = handlers_;
    }
    for (auto& [id, handler] : handlers)
        if (handler) handler(success);
    return !handlers.empty();
}

RemoteConfigDataModel& RemoteConfigDataModel::s_Instance() {
    // The fetch and download callbacks capture this, so the object has to outlive them; a
    // function-local static lives until the program exits.
    static RemoteConfigDataModel instance;
    return instance;
}

void RemoteConfigDataModel::Use(std::shared_ptr<sdk::RemoteConfig> config, std::shared_ptr<sdk::CloudStorage> storage) {
    std::lock_guard lock(mutex_);
    config_ = std::move(config);
    storage_ = std::move(storage);
}

std::shared_ptr<sdk::RemoteConfig> RemoteConfigDataModel::Config() {
    std::lock_guard lock(mutex_);
    // Returns an owning copy, so a service in use stays alive even if Use swaps the pointer
    // meanwhile.
    return config_ ? config_ : sdk::RemoteConfig::DefaultInstance();
}

std::shared_ptr<sdk::CloudStorage> RemoteConfigDataModel::Storage() {
    std::lock_guard lock(mutex_);
    return storage_ ? storage_ : sdk::CloudStorage::DefaultInstance();
}

std::string RemoteConfigDataModel::LocalFile() {
    return (engine::DataFolder::Path() / kFileName).string();
}

void RemoteConfigDataModel::Init() {
    Larkspire::Diagnostics::Debugger::Log("RemoteConfig Init!");
    if (FirebaseInitializer::CheckAndFixedFirebase()) {
        std::map<std::string, std::string> defaults;
        // A key the server does not set reads as this text. For ApkVersion it would not equal a
        // version such as "1.2.0", so the update stops at the version check.
        for (const char* key : kKeys) defaults[key] = kDefaultValue;
        Config()->SetDefaults(defaults);
        Larkspire::Diagnostics::Debugger::Log("RemoteConfig defaults set");
        isFirebaseInitialized = true;
    } else {
        engine::Log::Error("RemoteConfig: could not resolve all of the analytics back end's dependencies");
    }
}

void RemoteConfigDataModel::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    // Read here, on the main thread: the answer comes on the service's.
    std::string installed = Larkspire::NativeInterface::GetBundleVersion();
    Config()->FetchAsync([this, installed](sdk::TaskEnd end) { FetchComplete(end, installed); });
}

// How the task ended is only logged; the service's lastFetchStatus decides what happens next. A
// pending status returns without raising an event.
void RemoteConfigDataModel::FetchComplete(sdk::TaskEnd end, const std::string& installedVersion) {
    switch (end) {
        case sdk::TaskEnd::Canceled:
            engine::Log::Info("Fetch canceled.");
            break;
        case sdk::TaskEnd::Faulted:
            engine::Log::Info("Fetch encountered an error.");
            break;
        case sdk::TaskEnd::Completed:
            engine::Log::Info("Fetch completed successfully!");
            break;
    }
    auto config = Config();
    const sdk::ConfigInfo info = config->Info();
    switch (info.lastFetchStatus) {
        case sdk::LastFetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            return;
        case sdk::LastFetchStatus::Failure:
            // Subscribers hear of the failure before its reason is logged.
            OnFetchComplete.Raise(false);
            if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
                engine::Log::Info("Fetch throttled until " + engine::Culture::FormatDateTime(info.throttledEndTime));
            else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
                engine::Log::Info("Fetch failed for unknown reason");
            return;
        case sdk::LastFetchStatus::Success:
            break;
    }
    // Fetched values take effect only once activated, so this must precede the GetValue calls
    // below.
    config->ActivateFetched();
    engine::Log::Info("Remote data loaded and ready to download url : " + config->GetValue("DataURL"));
    DisplayData();
    // A version mismatch ends here with neither event raised, so a subscriber cannot count on an
    // answer to every fetch.
    if (!VersionCheck(config->GetValue("ApkVersion"), installedVersion)) {
        engine::Log::Info("ApkVersion check failed");
        return;
    }
    const std::string file = LocalFile();
    std::error_code ec;
    // With the error_code overload a failed lookup does not throw; it reads as a missing file and
    // leads to a download.
    const bool exists = std::filesystem::exists(file, ec);
    std::string md5;
    if (exists) {
        engine::Log::Info("file already exist");
        md5 = CalculateMD5(file);
        engine::Log::Info("download file md5 checksum : " + md5);
    }
    // The comparison is exact text against lower-case digits, so the remote checksum must be lower
    // case too. An unreadable file hashes to "" and is fetched again unless the checksum is also
    // empty.
    if (!exists || md5 != config->GetValue("checksum")) {
        engine::Log::Info("start download file");
        DownloadFileAsync();
    }
    // Success here means the settings arrived and the version matched. A download started above
    // may still be running; OnDownloadComplete reports its end.
    OnFetchComplete.Raise(true);
}

void RemoteConfigDataModel::DisplayData() {
    auto config = Config();
    engine::Log::Info("Remote Data:");
    for (const char* key : kKeys) engine::Log::Info(std::string(key) + ": " + config->GetValue(key));
}

bool RemoteConfigDataModel::VersionCheck(const std::string& newVersion, const std::string& currentVersion) {
    Larkspire::Diagnostics::Debugger::Log("Version Check A : " + newVersion + " , B : " + currentVersion);
    // Plain text equality, not version ordering: "1.2" and "1.2.0" differ, and a newer installed
    // version fails as well.
    const bool passed = newVersion == currentVersion;
    Larkspire::Diagnostics::Debugger::Log(passed ? "Version Check passed" : "Version Check failed");
    return passed;
}

std::string RemoteConfigDataModel::CalculateMD5(const std::string& filename) {
    std::ifstream in(filename, std::ios::binary);
    if (!in) return "";
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return "";
    std::string hex;
    if (EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1) {
        std::array<char, 64 * 1024> buffer;
        bool ok = true;
        while (ok && in) {
            // The last read usually comes up short and sets the fail state, yet gcount still holds
            // its bytes. A 100000-byte file is hashed as 65536 and then 34464 bytes.
            in.read(buffer.data(), buffer.size());
            if (in.gcount() > 0) ok = EVP_DigestUpdate(ctx, buffer.data(), static_cast<size_t>(in.gcount())) == 1;
        }
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // Reaching the end of the file also stops the loop, so bad() is what tells a real read
        // error apart and keeps the hash of a partial file from being returned.
        if (ok && !in.bad() && EVP_DigestFinal_ex(ctx, digest, &length) == 1) {
            static constexpr char kHex[] = "0123456789abcdef";
            for (unsigned int i = 0; i < length; ++i) {
                // High half first: byte 0xA7 becomes "a7", and the 16 digest bytes become 32
                // digits.
                hex += kHex[digest[i] >> 4];
                hex += kHex[digest[i] & 15];
            }
        }
    }
    EVP_MD_CTX_free(ctx);
    return hex;
}

void RemoteConfigDataModel::DownloadFileAsync() {
    const std::string file = LocalFile();
    // Kept beside the final file, so the rename stays within one folder and needs no copy across
    // file systems.
    const std::string partial = file + ".download";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    Storage()->GetFileAsync(
        Config()->GetValue("AndroidURL"), partial,
        [](int64_t transferred, int64_t total) {
            engine::Log::Info("Progress : " + std::to_string(transferred) + " of " + std::to_string(total) +
                              " bytes transferred.");
        },
        [this, file, partial](sdk::TaskEnd end) {
            std::error_code ec;
            if (end != sdk::TaskEnd::Completed) {
                // The earlier file stays as it was.
                std::filesystem::remove(partial, ec);
                return;
            }
            std::filesystem::rename(partial, file, ec);
            if (ec) {
                // The message is built before the remove below overwrites ec.
                engine::Log::Warning("RemoteConfig: cannot replace " + file + ": " + ec.message());
                std::filesystem::remove(partial, ec);
                return;
            }
            engine::Log::Info("Download finished.");
            if (std::filesystem::exists(file, ec)) {
                engine::Log::Info("Data Download Test Succeed");
                OnDownloadComplete.Raise(true);
            }
        });
}
