// levelc: checks level sources and writes the binary level assets; dumps assets back to JSON.
//
//   levelc build LEVELS_DIR OUT_DIR          every set folder -> Data.Root.<SET>.bin (+ Data.Root.bin)
//   levelc compile SOURCE -o OUT.bin [--no-check]
//   levelc dump FILE.bin                     the records as JSON on stdout
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "leveldata/DataBuilder.h"
#include "leveldata/LevelCompiler.h"
#include "leveldata/LevelWriter.h"

namespace {

// Returns 2 for a malformed command line, distinct from the 1 that the commands return for failed
// work.
int Usage() {
    std::cerr << "usage: levelc build LEVELS_DIR OUT_DIR\n"
                 "       levelc compile SOURCE -o OUT.bin [--no-check]\n"
                 "       levelc dump FILE.bin\n";
    return 2;
}

// Turns a list of issues into the exit status: 0 when it is empty, otherwise 1 after printing each
// to stderr.
int Report(const std::vector<tools::LevelIssue>& issues) {
    for (const auto& issue : issues) std::cerr << "levelc: " << issue.Text() << "\n";
    return issues.empty() ? 0 : 1;
}

int Dump(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "levelc: " << file << ": cannot be read\n";
        return 1;
    }
    // The extra parentheses round the first iterator keep this from parsing as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        std::cout << tools::LevelCompiler::Dump(bytes);
    } catch (const DataFormatError& e) {
        std::cerr << "levelc: " << file << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

int Compile(const std::string& source, const std::string& out, bool check) {
    auto set = tools::LevelCompiler::Load(source, check);
    // Leaves before the output is opened, so a source with issues does not truncate an existing
    // file; root is dereferenced only past this point.
    if (!set.Ok()) return Report(set.issues);
    std::string bytes = LevelWriter::Write(*set.root);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also sets the stream's fail state, so this test covers it too.
    if (!file) {
        std::cerr << "levelc: " << out << ": cannot be written\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    if (args[0] == "dump" && args.size() == 2) return Dump(args[1]);
    if (args[0] == "build" && args.size() == 3)
        return Report(tools::LevelCompiler::BuildAll(args[1], args[2]));
    if (args[0] == "compile") {
        std::string source, out;
        bool check = true;
        // Options and source may come in any order, and a repeated -o overrides the earlier one. A
        // trailing -o without a value is not taken as the option: in "compile a.json -o" it counts
        // as a second source and ends in the usage text.
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "-o" && i + 1 < args.size())
                out = args[++i];
            else if (args[i] == "--no-check")
                check = false;
            else if (source.empty())
                source = args[i];
            else
                return Usage();
        }
        if (source.empty() || out.empty()) return Usage();
        return Compile(source, out, check);
    }
    // Reached by an unknown command, and by dump or build with the wrong number of arguments.
    return Usage();
}
