#pragma once
// A small comma-separated-values reader: one record a line (LF, CR or CRLF), "\n" (backslash, n)
// read as a line feed, fields optionally in double quotes with "" for a quote inside.
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace OrvModule::Core {

class CsvRow : public std::vector<std::string> {
  public:
    // The line last read, after the backslash-n replacement.
    std::string LineText;
};

class CsvFileReader {
  public:
    // Reads the stream's bytes as UTF-8; a byte-order mark at the start is skipped.
    explicit CsvFileReader(std::istream& stream);
    // A file that cannot be opened reads as empty.
    explicit CsvFileReader(const std::string& fileName);

    // The next record into row, reusing it. False at the end or at an empty line; the row's
    // fields are then left as they were.
    bool ReadRow(CsvRow& row);

  private:
    bool ReadLine(std::string& line);

    std::unique_ptr<std::istream> owned_;
    std::istream* in_;
    bool atStart_ = true;
};

}  // namespace OrvModule::Core
