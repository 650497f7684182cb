/*
 * Turns preset text into entry lists and matches them against a set of winning conditions.
 * FromText parses the text, fills the four entry arrays through ReadEntries and takes over stored
 * indexes, giving up at the first member of a wrong kind. It leaves the name arrays empty, so Init
 * has to run after it, and again after entries change, before the names are used. UpdateIdx
 * compares only the number lists, through FirstEqual, and so does not depend on Init.
 */
#include "editor/ProbabilityPreset.h"

#include <cstdint>

#include "editor/EditWinningConditions.h"
#include "engine/core/Json.h"

namespace {

using Json = engine::json::Json;

// Reads one entry array member; false with the member's path in `error` for a wrong kind.
bool ReadEntries(const Json& root, const char* name, std::vector<ProbabilityPreset::Entry>& out, std::string* error) {
    // The message is optional because error may be null; returning false lets each check report
    // and leave in one statement.
    auto fail = [&](const std::string& path, const char* what) {
        if (error) *error = path + ": " + what;
        return false;
    };
    auto it = root.find(name);
    // A missing or null array is no error: out stays as it was passed in.
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_array()) return fail(name, "not an array");
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& e = (*it)[i];
        const std::string path = std::string(name) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) return fail(path, "not an object");
        // Both members may be missing or null, so {"name": "a"} gives an entry with an empty prob.
        ProbabilityPreset::Entry entry;
        if (auto n = e.find("name"); n != e.end() && !n->is_null()) {
            if (!n->is_string()) return fail(path + ".name", "not a string");
            entry.name = n->get<std::string>();
        }
        if (auto p = e.find("prob"); p != e.end() && !p->is_null()) {
            if (!p->is_array()) return fail(path + ".prob", "not an array");
            for (size_t k = 0; k < p->size(); ++k) {
                const Json& v = (*p)[k];
                // The range check is done on 64 bits, before the narrowing cast, so 3000000000 is
                // refused rather than turned into some other int.
                if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
                    return fail(path + ".prob[" + std::to_string(k) + "]", "not a 32-bit integer");
                entry.prob.push_back(static_cast<int>(v.get<int64_t>()));
            }
        }
        out.push_back(std::move(entry));
    }
    return true;
}

// Vector equality needs the same length and order: a target {10, 20} does not match an entry {20,
// 10}. Among duplicates the lowest position wins, and a null target gives -1.
int FirstEqual(const std::vector<ProbabilityPreset::Entry>& entries, const std::vector<int>* target) {
    if (!target) return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].prob == *target) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::optional<ProbabilityPreset> ProbabilityPreset::FromText(std::string_view text, std::string* error) {
    std::string why;
    std::optional<Json> json = engine::json::Parse(text, &why);
    if (!json) {
        if (error) *error = why;
        return std::nullopt;
    }
    if (!json->is_object()) {
        if (error) *error = json->is_null() ? "the file holds no preset" : "not a JSON object";
        return std::nullopt;
    }
    ProbabilityPreset preset;
    // The chain stops at the first array that fails, so error describes that one and the partly
    // filled preset is dropped.
    if (!ReadEntries(*json, "randomchangerConvertProbability", preset.randomchangerConvertProbability, error) ||
        !ReadEntries(*json, "cavebossAttackProbability", preset.cavebossAttackProbability, error) ||
        !ReadEntries(*json, "regenPieceConvertProbability", preset.regenPieceConvertProbability, error) ||
        !ReadEntries(*json, "specificBlockGenerate", preset.specificBlockGenerate, error))
        return std::nullopt;
    // The names and indexes may be in the file; the names are made again by Init.
    for (auto [name, idx] : {std::pair{"randomchangerConvertProbabilityIdx", &preset.randomchangerConvertProbabilityIdx},
                             std::pair{"cavebossAttackProbabilityIdx", &preset.cavebossAttackProbabilityIdx},
                             std::pair{"regenPieceConvertProbabilityIdx", &preset.regenPieceConvertProbabilityIdx},
                             std::pair{"specificBlockGenerateIdx", &preset.specificBlockGenerateIdx}}) {
        auto it = json->find(name);
        // A missing or null index keeps its default of 0.
        if (it == json->end() || it->is_null()) continue;
        if (!it->is_number_integer()) {
            if (error) *error = std::string(name) + ": not an integer";
            return std::nullopt;
        }
        *idx = it->get<int>();
    }
    return preset;
}

void ProbabilityPreset::Init() {
    auto names = [](const std::vector<Entry>& entries) {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.name);
        return out;
    };
    // Each names array is replaced, not appended to, so Init can be repeated; position i in the
    // names stays position i in the entries.
    randomchangerConvertProbabilityNames = names(randomchangerConvertProbability);
    cavebossAttackProbabilityNames = names(cavebossAttackProbability);
    regenPieceConvertProbabilityNames = names(regenPieceConvertProbability);
    specificBlockGenerateNames = names(specificBlockGenerate);
}

void ProbabilityPreset::UpdateIdx(const EditWinningConditions& target) {
    // Resetting first means an index from an earlier target cannot linger. With lists {1}, {2} and
    // a target of {2} the index becomes 1; a result of 0 can mean either a match at the first
    // entry or none.
    randomchangerConvertProbabilityIdx = 0;
    if (int i = FirstEqual(randomchangerConvertProbability, &target.randomchangerConvertProbability); i >= 0)
        randomchangerConvertProbabilityIdx = i;
    cavebossAttackProbabilityIdx = 0;
    if (int i = FirstEqual(cavebossAttackProbability, &target.cavebossAttackProbability); i >= 0)
        cavebossAttackProbabilityIdx = i;
    specificBlockGenerateIdx = 0;
    // The target may have no such list; it is then passed as null and the index stays 0.
    if (int i = FirstEqual(specificBlockGenerate, target.specificBlockGenerate ? &*target.specificBlockGenerate : nullptr);
        i >= 0)
        specificBlockGenerateIdx = i;
}
