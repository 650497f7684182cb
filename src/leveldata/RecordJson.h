#pragma once
// Small helpers for the hand-written JSON codecs of the level and progress records: members are
// matched by name, absent members keep the record's defaults, a value of the wrong kind is an error.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace Data {

using Json = nlohmann::ordered_json;

class RecordJsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace json {

// An int member: integer numbers in the 32-bit range, and floats with no fraction.
bool ToInt(const Json& value, int& out);

void Read(const Json& object, const char* name, int& out);
void Read(const Json& object, const char* name, bool& out);
void Read(const Json& object, const char* name, std::string& out);
// Arrays: absent or null keep what `out` holds.
void Read(const Json& object, const char* name, std::vector<bool>& out);

// Parses a text that must hold one JSON object; throws RecordJsonError otherwise.
Json ParseObject(std::string_view text);

}  // namespace json
}  // namespace Data
