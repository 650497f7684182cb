/*
 * Runs Files against real temporary folders to check that a write replaces the file whole or
 * leaves the old one, and that reading a missing file gives nullopt with an error text.
 */
#include "engine/storage/Files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;

TEST(Files, WritesAtomicallyAndReadsBack) {
    support::TempDir dir("floe-files");
    fs::path file = dir / "save.txt";
    std::string error;
    ASSERT_TRUE(Files::WriteAtomic(file, "first", &error)) << error;
    // Eleven bytes: a three-byte UTF-8 mark, "second", a NUL and "x". The explicit length keeps
    // the part after the NUL; ReadAll returns all 11 and ReadText drops the mark, leaving 8.
    ASSERT_TRUE(Files::WriteAtomic(file, std::string("\xEF\xBB\xBFsecond\0x", 11), &error)) << error;
    EXPECT_EQ(Files::ReadAll(file), std::string("\xEF\xBB\xBFsecond\0x", 11));
    EXPECT_EQ(Files::ReadText(file), std::string("second\0x", 8));
    EXPECT_EQ(Files::Size(file), 11u);
    EXPECT_FALSE(fs::exists(dir / "save.txt.tmp"));
}

TEST(Files, FailedWriteKeepsTheOldFile) {
    support::TempDir dir("floe-files");
    fs::path file = dir / "save.txt";
    ASSERT_TRUE(Files::WriteAtomic(file, "old"));
    fs::create_directory(dir / "save.txt.tmp");  // the temporary file cannot be made
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(file, "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Files::ReadAll(file), "old");
    EXPECT_FALSE(Files::WriteAtomic(dir / "no-such-folder" / "x", "new"));
}

TEST(Files, DeleteAndMissingFiles) {
    support::TempDir dir("floe-files");
    fs::path file = dir / "gone.txt";
    EXPECT_TRUE(Files::Delete(file));  // missing is no error
    std::ofstream(file) << "x";
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_TRUE(Files::Delete(file));
    EXPECT_FALSE(Files::Exists(file));
    std::string error;
    EXPECT_EQ(Files::ReadAll(file, &error), std::nullopt);
    EXPECT_FALSE(error.empty());
    // A folder exists but still gives no size.
    EXPECT_EQ(Files::Size(dir.Path()), std::nullopt);
}

}  // namespace
