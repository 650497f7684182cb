// What the built game does at start-up with the player's data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the comparison with the moved file relies on.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Startup, ACorruptSecurePreferencesFileIsMovedAsideAndTheRunGoesOn) {
    support::TempDir dir("floe-startup");
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // The spaces alone keep this text from being Base64, so reading fails at the decoding step
    // that the expected message names.
    std::ofstream(data / "7C96D84B.psp", std::ios::binary) << "not an encrypted file";
    const fs::path err = dir / "err";
    const std::string command = std::string("'") + FLOE_BINARY + "' --headless --frames 2 --data-dir '" +
                                data.string() + "' >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only for a process that exited normally, hence the ASSERT first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(err);
    EXPECT_NE(Slurp(err).find("PlayerSecurePrefs: 7C96D84B.psp unreadable (not Base64), moved aside to "
                              "7C96D84B.psp.bad"),
              std::string::npos)
        << Slurp(err);
    // The old name must be gone and its content must live on under the new one: the file is moved,
    // neither copied nor deleted.
    EXPECT_FALSE(fs::exists(data / "7C96D84B.psp"));
    EXPECT_EQ(Slurp(data / "7C96D84B.psp.bad"), "not an encrypted file");
}

}  // namespace
