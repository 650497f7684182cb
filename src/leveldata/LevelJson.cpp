/*
 * Converts level records to and from JSON by walking the field table of each record type. Out and
 * In visit a field's member pointer, and the overload for its type handles the value; record lists
 * and game data lead back into Out or In for the nested record. While reading, the member path
 * grows with each step down, and the first bad value throws LevelJsonError with that path and ends
 * the read. Parameter objects take a side route: their names are checked against a fixed list and
 * the values turned into text through the ExtraData records.
 */
#include "leveldata/LevelJson.h"

#include <limits>

#include "leveldata/ExtraData.h"
#include "leveldata/RecordFields.h"

namespace Data {
namespace {

// At the top the path is empty, so the name stands alone without a leading dot.
std::string Member(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "." + name;
}

std::string Item(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// ---- records to JSON ----

template <class Rec>
Json Out(const Rec& rec);

// Writes one field into its record's object. The member's type picks the overload, so a new kind
// of field needs one here and one in FieldIn.
template <class Rec>
struct FieldOut {
    Json& object;
    const Field<Rec>& field;

    void operator()(int value) {
        // The default comes from the field table: a member with default 5 is left out at 5 but
        // written at 0. In leaves absent members untouched, so the table's default has to match
        // the value a new record starts with.
        if (value != field.intDefault) object[field.name] = value;
    }
    void operator()(bool value) {
        if (value) object[field.name] = true;
    }
    void operator()(const OptString& value) {
        if (value) object[field.name] = *value;
    }
    void operator()(const OptInts& value) {
        if (value) object[field.name] = *value;
    }
    template <class T>
    void operator()(const OptList<T>& value) {
        if (!value) return;
        Json list = Json::array();
        for (const auto& element : *value) {
            // A list holds its records directly or through pointers, and Element names the record
            // type in both cases. A null pointer becomes {}, which keeps later elements at their
            // index but reads back as a default record, not as null.
            if constexpr (std::is_same_v<T, typename Element<T>::type>)
                list.push_back(Out(element));
            else
                list.push_back(element ? Out(*element) : Json::object());
        }
        object[field.name] = std::move(list);
    }
    void operator()(const std::shared_ptr<GameData>& value) {
        if (value) object[field.name] = Out(*value);
    }
};

template <class Rec>
Json Out(const Rec& rec) {
    Json object = Json::object();
    for (const auto& field : RecordInfo<Rec>::Fields())
        std::visit([&](auto member) { FieldOut<Rec>{object, field}(rec.*member); }, field.member);
    return object;
}

// ---- JSON to records ----

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw LevelJsonError(path, message);
}

// Accepts only integer JSON numbers that fit an int; 1.0, "1" and null all fail. An out-of-range
// value passes neither branch and drops to the error at the end.
int ReadInt(const Json& value, const std::string& path) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // is_number_integer is also true for unsigned values, and the parser stores non-negative
    // numbers as unsigned. They get their own branch, so 3000000000 is compared with 2147483647 as
    // unsigned and refused.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        auto v = value.get<int64_t>();
        if (v >= lo && v <= hi) return static_cast<int>(v);
    } else if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(hi)) {
        return static_cast<int>(value.get<uint64_t>());
    }
    // By default dump throws on invalid UTF-8; replacing the bad bytes keeps the error about this
    // member.
    Fail(path,
         "expected a 32-bit integer, found " + value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

template <class Rec>
void In(const Json& json, Rec& rec, const std::string& path);

// Reads one member's value. Null clears the kinds that can be absent (strings, arrays, game data),
// while an int or bool refuses it.
template <class Rec>
struct FieldIn {
    const Json& value;
    const Field<Rec>& field;
    std::string path;

    void operator()(int& out) { out = ReadInt(value, path); }
    void operator()(bool& out) {
        if (!value.is_boolean()) Fail(path, "expected true or false, found " + value.dump());
        out = value.get<bool>();
    }
    void operator()(OptString& out) {
        if (value.is_null()) {
            out.reset();
        } else if (value.is_string()) {
            out = value.get<std::string>();
        } else if (value.is_object() && std::string_view(field.name) == "param") {
            // The record type decides which parameter names are allowed. An object given for a
            // string field of another name goes on to the error below.
            out = std::is_same_v<Rec, PresetData> ? LevelJson::PresetParamText(value, path)
                                                  : LevelJson::EntityParamText(value, path);
        } else {
            Fail(path, "expected a string, found " + value.dump());
        }
    }
    void operator()(OptInts& out) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        if (!value.is_array()) Fail(path, "expected an array of integers, found " + value.dump());
        std::vector<int> ints;
        ints.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) ints.push_back(ReadInt(value[i], Item(path, i)));
        out = std::move(ints);
    }
    template <class T>
    void operator()(OptList<T>& out) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        if (!value.is_array()) Fail(path, "expected an array of records");
        // Creating the list before the loop makes [] a present, empty list rather than an absent
        // one, and drops elements the record held before.
        out.emplace();
        out->reserve(value.size());
        using E = typename Element<T>::type;
        for (size_t i = 0; i < value.size(); ++i) {
            if constexpr (std::is_same_v<T, E>) {
                In(value[i], out->emplace_back(), Item(path, i));
            } else {
                auto element = std::make_shared<E>();
                In(value[i], *element, Item(path, i));
                out->push_back(std::move(element));
            }
        }
    }
    void operator()(std::shared_ptr<GameData>& out) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        // A new object is filled, so values from earlier game data are not mixed with the ones
        // read now.
        out = std::make_shared<GameData>();
        In(value, *out, path);
    }
};

// Sets only the members found in the JSON, so a record handed in by the caller keeps its other
// values. When an error is thrown partway, the members read before it stay set.
template <class Rec>
void In(const Json& json, Rec& rec, const std::string& path) {
    // An empty path would leave the error text starting with a bare colon, so the top record gets
    // a name here.
    if (!json.is_object()) Fail(path.empty() ? "(top)" : path, "expected an object");
    for (const auto& [name, value] : json.items()) {
        const Field<Rec>* found = nullptr;
        for (const auto& field : RecordInfo<Rec>::Fields())
            if (name == field.name) found = &field;
        if (found == nullptr)
            Fail(Member(path, name), "unknown member of " + std::string(RecordInfo<Rec>::Name()));
        std::visit(
            [&](auto member) {
                FieldIn<Rec>{value, *found, Member(path, name)}(rec.*member);
            },
            found->member);
    }
}

// Called before the values are read, so a misspelt name is reported instead of its member quietly
// becoming 0.
void CheckMembers(const Json& object, const std::string& path,
                  std::initializer_list<std::string_view> known) {
    for (const auto& [name, value] : object.items()) {
        bool ok = false;
        for (auto k : known) ok = ok || name == k;
        if (!ok) Fail(Member(path, name), "unknown parameter member");
    }
}

// The fallback covers a missing member only; an explicit null reaches ReadInt and fails.
int IntMember(const Json& object, const char* name, int fallback, const std::string& path) {
    auto it = object.find(name);
    return it == object.end() ? fallback : ReadInt(*it, Member(path, name));
}

}  // namespace

Json LevelJson::ToJson(const Root& root) {
    return Out(root);
}
Json LevelJson::ToJson(const Theme& theme) {
    return Out(theme);
}
Json LevelJson::ToJson(const Level& level) {
    return Out(level);
}

// Failure is reported by throwing, so the returned pointer is never null.
std::shared_ptr<Root> LevelJson::RootFromJson(const Json& json, const std::string& path) {
    auto root = std::make_shared<Root>();
    In(json, *root, path);
    return root;
}

void LevelJson::FromJson(const Json& json, Theme& theme, const std::string& path) {
    In(json, theme, path);
}
void LevelJson::FromJson(const Json& json, Level& level, const std::string& path) {
    In(json, level, path);
}

std::string LevelJson::EntityParamText(const Json& object, const std::string& path) {
    CheckMembers(object, path, {"strength", "color", "info", "fallbackTime", "portalType", "portalIndex"});
    // Takes the base record, so the plain, fallback and portal cases share the reading of
    // strength, color and info.
    auto fill = [&](ExtraData& data) {
        data.strength = IntMember(object, "strength", 0, path);
        data.color = IntMember(object, "color", 0, path);
        // Info ends up as text either way: a string is taken as it is, without parsing, and the
        // object {"gi":1,"i":0} is dumped to that same compact text. Null counts as absent.
        if (auto it = object.find("info"); it != object.end() && !it->is_null()) {
            if (it->is_string())
                data.info = it->get<std::string>();
            else if (it->is_object() || it->is_array())
                data.info = it->dump();
            else
                Fail(Member(path, "info"), "expected JSON text or an object");
        }
    };
    // Presence picks the record type, not the value: fallbackTime 0 still builds an
    // ExtraDataWithFallbackTime, and portalType alone builds an ExtraDataWithPortal whose
    // portalIndex is 0.
    bool fallback = object.contains("fallbackTime");
    bool portal = object.contains("portalType") || object.contains("portalIndex");
    if (fallback && portal) Fail(path, "a parameter cannot carry both fallbackTime and a portal");
    if (fallback) {
        ExtraDataWithFallbackTime data;
        fill(data);
        data.fallbackTime = IntMember(object, "fallbackTime", 0, path);
        return data.ToText();
    }
    if (portal) {
        ExtraDataWithPortal data;
        fill(data);
        data.portalType = IntMember(object, "portalType", 0, path);
        data.portalIndex = IntMember(object, "portalIndex", 0, path);
        return data.ToText();
    }
    ExtraData data;
    fill(data);
    return data.ToText();
}

std::string LevelJson::PresetParamText(const Json& object, const std::string& path) {
    CheckMembers(object, path, {"index", "color", "posx", "posy"});
    ExtraPresetData data;
    data.index = IntMember(object, "index", 0, path);
    data.color = IntMember(object, "color", 0, path);
    data.posx = IntMember(object, "posx", 0, path);
    data.posy = IntMember(object, "posy", 0, path);
    return data.ToText();
}

}  // namespace Data
