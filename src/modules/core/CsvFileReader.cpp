/*
 * Cuts a byte stream into lines and then each line into fields. Both constructors leave the parser
 * with the same raw stream pointer, so parsing does not depend on who owns the stream. Lines are
 * cut before quotes are looked at, so a quoted field ends with its line at the latest, and a line
 * feed inside a field has to be written as backslash-n.
 */
#include "modules/core/CsvFileReader.h"

#include <fstream>

namespace OrvModule::Core {

CsvFileReader::CsvFileReader(std::istream& stream) : in_(&stream) {}

// The pointer is taken from the owned stream, so that member has to stay declared before it.
CsvFileReader::CsvFileReader(const std::string& fileName)
    : owned_(std::make_unique<std::ifstream>(fileName, std::ios::binary)), in_(owned_.get()) {}

bool CsvFileReader::ReadLine(std::string& line) {
    line.clear();
    if (atStart_) {
        atStart_ = false;
        if (in_->peek() == 0xEF) {
            char bom[3];
            in_->read(bom, 3);
            if (in_->gcount() != 3 || std::string(bom, 3) != "\xEF\xBB\xBF") {
                // A read of fewer than three bytes leaves the stream failed; the bytes already
                // taken become the start of the line.
                in_->clear();
                line.assign(bom, static_cast<size_t>(in_->gcount()));
            }
        }
    }
    int c;
    // Tells a last line without a line feed, which still counts, from the real end.
    bool any = !line.empty();
    while ((c = in_->get()) != std::char_traits<char>::eof()) {
        any = true;
        if (c == '\n') return true;
        if (c == '\r') {
            if (in_->peek() == '\n') in_->get();
            return true;
        }
        line += static_cast<char>(c);
    }
    return any;
}

bool CsvFileReader::ReadRow(CsvRow& row) {
    std::string line;
    if (!ReadLine(line) || line.empty()) {
        row.LineText = line;
        return false;
    }
    for (size_t at = 0; (at = line.find("\\n", at)) != std::string::npos; ++at) line.replace(at, 2, "\n");
    row.LineText = line;

    size_t count = 0;
    size_t pos = 0;
    while (pos < line.size()) {
        std::string field;
        if (line[pos] == '"') {
            ++pos;
            while (pos < line.size()) {
                if (line[pos] == '"') {
                    // A doubled quote stands for one: "a""b" gives a"b.
                    if (pos + 1 < line.size() && line[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field += line[pos++];
            }
            // Text after the closing quote, up to the comma, is not part of the field.
            size_t comma = line.find(',', pos);
            pos = comma == std::string::npos ? line.size() : comma;
        } else {
            size_t comma = line.find(',', pos);
            size_t end = comma == std::string::npos ? line.size() : comma;
            field = line.substr(pos, end - pos);
            pos = end;
        }
        if (count < row.size())
            row[count] = std::move(field);
        else
            row.push_back(std::move(field));
        ++count;
        // A comma at the very end adds no field: "a,,b" gives three fields, "a,b," two.
        if (pos < line.size()) ++pos;  // past the comma
    }
    row.resize(count);
    return !row.empty();
}

}  // namespace OrvModule::Core
