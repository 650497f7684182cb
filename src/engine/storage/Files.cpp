/*
 * Reads, measures, replaces and deletes whole files, reporting failure through return values and
 * an optional error text. Filesystem queries take an error_code so that they answer instead of
 * throwing. WriteAtomic() does the careful work with raw descriptors, since fsync needs one.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Returns false so that a failing step can record its reason and leave in one statement.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

std::string Errno(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

// Writes everything, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // An interrupted call wrote nothing, so the same range is tried again. After a short
            // write, say 4 of 10 bytes, p moves on by 4 and 6 remain.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<uintmax_t> Files::Size(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

std::optional<std::string> Files::ReadAll(const fs::path& path, std::string* error) {
    std::error_code ec;
    // Checked first because on Linux a folder can be opened for reading and only fails later.
    if (!fs::is_regular_file(path, ec)) {
        Fail(error, "not a file");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, Errno("open"));
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Fail(error, "read failed");
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Files::ReadText(const fs::path& path, std::string* error) {
    auto text = ReadAll(path, error);
    // Text shorter than three bytes, even empty, simply compares unequal, so no length check is
    // needed.
    if (text && text->compare(0, 3, "\xEF\xBB\xBF") == 0) text->erase(0, 3);
    return text;
}

bool Files::WriteAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    fs::path temp = path;
    // Same folder as the target, because rename cannot cross filesystems. O_TRUNC clears anything
    // an interrupted write left under this name.
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, Errno("open temporary file"));
    bool written = WriteAll(fd, bytes);
    // The reason is taken before close and unlink, which may overwrite errno.
    std::string why = written ? "" : Errno("write");
    if (written && ::fsync(fd) != 0) {
        written = false;
        why = Errno("fsync");
    }
    // The descriptor is closed even after a failure, but an earlier reason is kept over a close
    // error.
    if (::close(fd) != 0 && written) {
        written = false;
        why = Errno("close");
    }
    if (!written) {
        ::unlink(temp.c_str());
        return Fail(error, why);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        why = Errno("rename");
        ::unlink(temp.c_str());
        return Fail(error, why);
    }
    // The rename itself is durable once the folder is synced.
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Files::Delete(const fs::path& path, std::string* error) {
    // ENOENT counts as success, so deleting twice is harmless.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return Fail(error, Errno("delete"));
}

}  // namespace engine
