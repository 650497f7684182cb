/*
 * Downloads objects to local files on worker threads and holds the process-wide service that
 * callers ask for them. DefaultInstance hands out the installed service, made on first use. A
 * local download first resolves its address on the caller's thread, then a worker copies the file
 * and calls progress and done. The recording variant notes the call and plays a script copied at
 * that moment. Both start workers through the same base, which joins them in Join or on
 * destruction.
 */
#include "sdk/cloud/CloudStorage.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<CloudStorage> installed;
};

Slot& Installed() {
    static Slot slot;
    return slot;
}

}  // namespace

std::shared_ptr<CloudStorage> CloudStorage::DefaultInstance() {
    std::lock_guard lock(Installed().mutex);
    // The check and the creation share one lock, so two first callers get the same instance. An
    // Install of nullptr leads back here.
    if (!Installed().installed) Installed().installed = std::make_shared<LocalCloudStorage>();
    return Installed().installed;
}

void CloudStorage::Install(std::shared_ptr<CloudStorage> storage) {
    std::lock_guard lock(Installed().mutex);
    Installed().installed = std::move(storage);
}

ThreadedCloudStorage::~ThreadedCloudStorage() {
    Join();
}

void ThreadedCloudStorage::Join() {
    // Joining happens on a swapped-out list with the mutex free, so a callback that starts another
    // download does not deadlock. That new thread waits for the next Join.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

void ThreadedCloudStorage::Start(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    threads_.emplace_back(std::move(work));
}

std::optional<std::filesystem::path> LocalCloudStorage::Resolve(const std::string& address) {
    std::string path = address;
    if (path.rfind("gs://", 0) == 0) {
        // The bucket is the folder itself.
        auto slash = path.find('/', 5);
        if (slash == std::string::npos) return std::nullopt;
        path = path.substr(slash + 1);
    }
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    std::filesystem::path relative(path);
    if (relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return engine::DataFolder::Path() / kFolder / relative.lexically_normal();
}

void LocalCloudStorage::GetFileAsync(const std::string& address, const std::filesystem::path& destination,
                                     Progress progress, Done done) {
    auto source = Resolve(address);
    Start([address, source, destination, progress = std::move(progress), done = std::move(done)] {
        auto fail = [&](const std::string& why) {
            engine::Log::Warning("CloudStorage: " + address + ": " + why);
            if (done) done(TaskEnd::Faulted);
        };
        if (!source) return fail("not an address under the cloud folder");
        std::error_code ec;
        const auto size = std::filesystem::file_size(*source, ec);
        std::ifstream in(*source, std::ios::binary);
        if (ec || !in) return fail("no such object");
        std::ofstream out(destination, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot write " + destination.string());
        const auto total = static_cast<int64_t>(size);
        int64_t transferred = 0;
        std::vector<char> buffer(static_cast<size_t>(kChunk));
        while (in) {
            in.read(buffer.data(), kChunk);
            const auto got = in.gcount();
            // The last read may fail and still deliver bytes, so the count decides. 150000 bytes
            // report 65536, 131072, 150000; an empty object completes without any progress call.
            if (got <= 0) break;
            out.write(buffer.data(), got);
            transferred += got;
            if (progress) progress(transferred, total);
        }
        // The flush brings out late write errors, and the count catches a source whose size
        // changed during the copy.
        if (!out.flush() || transferred != total) return fail("copy incomplete");
        out.close();
        if (done) done(TaskEnd::Completed);
    });
}

void RecordingCloudStorage::GetFileAsync(const std::string& address, const std::filesystem::path& destination,
                                         Progress progress, Done done) {
    {
        std::lock_guard lock(callsMutex_);
        calls_.push_back("GetFileAsync " + nlohmann::json::array({address, destination.string()}).dump());
    }
    Script s = script;
    Start([s, destination, progress = std::move(progress), done = std::move(done)] {
        const bool ok = s.end == TaskEnd::Completed;
        // With bytes "abcdef", writtenBeforeFailure 4 and end Faulted, the file gets "abcd" and
        // progress reports 4 of 6.
        const std::string bytes = ok ? s.bytes : s.bytes.substr(0, std::min(s.writtenBeforeFailure, s.bytes.size()));
        {
            std::ofstream out(destination, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        if (progress) progress(static_cast<int64_t>(bytes.size()), static_cast<int64_t>(s.bytes.size()));
        if (done) done(s.end);
    });
}

std::vector<std::string> RecordingCloudStorage::Calls() {
    std::lock_guard lock(callsMutex_);
    return calls_;
}

}  // namespace sdk
