#pragma once
// The game binary run once from a test: its exit code and both output streams. FLOE_BINARY comes
// from the test target.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace support {

struct FloeRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `floe --data-dir DATA ARGS`, started in `workDir` when one is given; the streams land in `logs`.
inline FloeRun RunFloe(const std::filesystem::path& logs, const std::filesystem::path& data,
                       const std::string& args, const std::filesystem::path& workDir = {}) {
    const std::string out = (logs / "out").string();
    const std::string err = (logs / "err").string();
    std::string command = workDir.empty() ? std::string() : "cd '" + workDir.string() + "' && ";
    command += std::string("'") + FLOE_BINARY + "' --data-dir '" + data.string() + "' " + args + " >'" + out +
               "' 2>'" + err + "'";
    FloeRun run;
    const int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

}  // namespace support
