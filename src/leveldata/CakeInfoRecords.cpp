/*
 * Walks the nested theme, level, board cell and entity arrays of a level document and replaces
 * object-valued info records of three cake kinds with new objects under the short names. Checking
 * happens in the same pass: a problem is added to one shared list and the walk goes on, so a
 * single call reports them together. A value that fails its range or type check is still copied
 * into the new object, so the caller has to look at the returned issues before using the tree.
 */
#include "leveldata/CakeInfoRecords.h"

#include <set>
#include <string_view>

namespace tools {

namespace {

using Json = engine::json::Json;

constexpr int kBurstCake = 22;
constexpr int kLavaCake = 30;
constexpr int kPancakeFountain = 33;
constexpr int kCells = 81;

// A whole-number member, -1 when absent or of another kind (the record reader reports those).
int IntOf(const Json& object, const char* name) {
    if (!object.is_object()) return -1;
    auto it = object.find(name);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : -1;
}

class Writer {
  public:
    std::vector<CakeInfoIssue> issues;

    void Entry(Json& entry, const std::string& path) {
        // A missing layer reads as -1 and is passed over here too, just like an entry on another
        // layer.
        if (IntOf(entry, "layer") != 0) return;
        const int kind = IntOf(entry, "index");
        if (kind != kBurstCake && kind != kLavaCake && kind != kPancakeFountain) return;
        auto param = entry.find("param");
        if (param == entry.end() || !param->is_object()) return;
        auto info = param->find("info");
        if (info == param->end() || !info->is_object()) return;
        const std::string at = path + ".param.info";
        // The converter returns a finished object before the assignment replaces the old one, so
        // it can read from *info throughout. With index 33, {"Index": 2} becomes {"i": 2}; with
        // index 30 the name stays "Index" and -1 means no upper bound.
        if (kind == kBurstCake)
            *info = BurstCake(*info, at);
        else
            *info = Indexed(*info, at, kind == kPancakeFountain ? "i" : "Index",
                            kind == kPancakeFountain ? 3 : -1);
    }

  private:
    // The member under its declared or its JSON name; both at once is an error.
    const Json* Member(const Json& info, const char* declared, const char* short_, const std::string& at) {
        auto a = info.find(declared);
        auto b = info.find(short_);
        // The lava cake passes "Index" for both names, so both searches find the same member;
        // without the name comparison each such record would be reported as a duplicate.
        if (a != info.end() && b != info.end() && std::string_view(declared) != short_) {
            issues.push_back({at, std::string("gives both \"") + declared + "\" and \"" + short_ + "\""});
            return nullptr;
        }
        if (a != info.end()) return &*a;
        if (b != info.end()) return &*b;
        return nullptr;
    }
    // Only reports. The unknown member then disappears, because the converters build their output
    // from the members they ask for.
    void Unknown(const Json& info, std::set<std::string> known, const std::string& at) {
        for (auto it = info.begin(); it != info.end(); ++it)
            if (!known.count(it.key()))
                issues.push_back({at + "." + it.key(), "not a member of this record"});
    }

    Json BurstCake(const Json& info, const std::string& at) {
        Unknown(info, {"Type", "t", "groupIndexs", "gi"}, at);
        Json out = Json::object();
        if (const Json* type = Member(info, "Type", "t", at)) {
            static const std::set<std::string> kNames = {"LB", "RB", "LU", "RU"};
            if (!type->is_string() || !kNames.count(type->get<std::string>()))
                issues.push_back({at + ".Type", "must be one of \"LB\", \"RB\", \"LU\", \"RU\""});
            out["t"] = *type;
        }
        if (const Json* group = Member(info, "groupIndexs", "gi", at)) {
            bool ok = group->is_array() && group->size() == 4;
            // The type test has to come before get<int>(), which throws on a string or an object.
            // [0, 1, 9, 80] passes, while [0, 1, 9, 81] fails.
            if (ok)
                for (const Json& index : *group)
                    ok =
                        ok && index.is_number_integer() && index.get<int>() >= 0 && index.get<int>() < kCells;
            if (!ok) issues.push_back({at + ".groupIndexs", "must be four board indices 0..80"});
            out["gi"] = *group;
        }
        return out;
    }

    Json Indexed(const Json& info, const std::string& at, const char* name, int max) {
        Unknown(info, {"Index", name}, at);
        Json out = Json::object();
        if (const Json* index = Member(info, "Index", name, at)) {
            if (!index->is_number_integer() || index->get<int>() < 0 || (max >= 0 && index->get<int>() > max))
                issues.push_back(
                    {at + ".Index", max >= 0 ? "must be 0..3" : "must be a whole number from 0"});
            out[name] = *index;
        }
        return out;
    }
};

// Passes elements by reference, so the callback's changes land in the document itself. An absent
// or non-array member is skipped without an issue. Paths grow level by level: "" gives
// "themes[0]", which then gives "themes[0].levels[2]".
template <typename F>
void ForEachArray(Json& object, const char* member, const std::string& path, F&& f) {
    if (!object.is_object()) return;
    auto it = object.find(member);
    if (it == object.end() || !it->is_array()) return;
    for (size_t i = 0; i < it->size(); ++i)
        f((*it)[i], path + (path.empty() ? "" : ".") + member + "[" + std::to_string(i) + "]");
}

}  // namespace

std::vector<CakeInfoIssue> WriteCakeInfoRecords(Json& root) {
    Writer writer;
    ForEachArray(root, "themes", "", [&](Json& theme, const std::string& t) {
        ForEachArray(theme, "levels", t, [&](Json& level, const std::string& l) {
            ForEachArray(level, "boardDatas", l, [&](Json& cell, const std::string& c) {
                ForEachArray(cell, "entityDatas", c,
                             [&](Json& entry, const std::string& e) { writer.Entry(entry, e); });
            });
        });
    });
    return writer.issues;
}

}  // namespace tools
