#pragma once
// Whole-file access for the player's data. Writes are atomic: the bytes go to a temporary file
// beside the target, reach the disk (fsync), and only then replace the target by a rename, so a
// crash leaves the old file or the new one, never half of one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
  public:
    static bool Exists(const std::filesystem::path& path);
    // The file's size in bytes; none when it is missing or not a regular file.
    static std::optional<uintmax_t> Size(const std::filesystem::path& path);
    // The whole file; none (and the reason in error) when it cannot be read.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                              std::string* error = nullptr);
    // As ReadAll, with a leading UTF-8 byte-order mark dropped.
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               std::string* error = nullptr);
    // Through path + ".tmp"; false (and the reason) when any step fails, the target then unchanged.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                            std::string* error = nullptr);
    // True when the file is gone afterwards (a missing file is no error).
    static bool Delete(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace engine
