/*
 * Ties a folder's lifetime to one owning object: the constructor has mkdtemp create it, and path_
 * then serves both as its location and as the mark of ownership. An empty path_ means there is
 * nothing to delete, which lets a move hand the folder over without it being removed twice.
 * Destruction and move assignment both go through Remove, which reports no failure.
 */
#pragma once
// A fresh folder under $TMPDIR (or /tmp) for one test, removed with everything in it when the
// TempDir goes away.
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace support {

class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "floe-test") {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp rewrites the six X's in place, so they must come last: TMPDIR=/var/t with the
        // default prefix gives /var/t/floe-test-XXXXXX.
        std::string pattern =
            (base && *base ? std::string(base) : std::string("/tmp")) + "/" + std::string(prefix) + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("TempDir: mkdtemp(" + pattern + ") failed: " + std::strerror(errno));
        path_ = pattern;
    }
    ~TempDir() { Remove(); }

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TempDir& operator=(TempDir&& other) noexcept {
        if (this != &other) {
            // Must run before path_ is overwritten, the only record of the old folder.
            Remove();
            path_ = std::exchange(other.path_, {});
        }
        return *this;
    }

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

  private:
    void Remove() noexcept {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (ec) {
            // A test may have taken permissions away; give them back and try once more.
            GrantOwner(path_);
            std::filesystem::remove_all(path_, ec);
        }
        path_.clear();
    }

    static void GrantOwner(const std::filesystem::path& dir) noexcept {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        // symlink_status does not follow links, so a link to a directory outside the tree is not
        // entered.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (fs::is_directory(it->symlink_status(ec))) GrantOwner(it->path());
    }

    std::filesystem::path path_;
};

}  // namespace support
