#pragma once
// Small tools of the game's own: the next local time of day, and reading or writing a member of an
// object by name. C++ has no reflection, so members are found in a registry of named accessors:
// a type registers its public fields and properties once; a lookup matches the owner's type, the
// name and exactly the value type asked for, fields before properties.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"

namespace WRExtention {

class WRTool {
  public:
    enum class MemberKind { Field, Property };

    // Today at hour:min:sec on the local clock when that lies strictly after now, else tomorrow's.
    // Local wall time, as Time::LocalNow gives it.
    static engine::SystemTime GetNextTime(int hour, int min, int sec);

    // A public field of Owner, read and written through its member pointer.
    template <typename Owner, typename T>
    static void RegisterField(const std::string& name, T Owner::*member) {
        Add<Owner, T>(
            name, MemberKind::Field, [member](const Owner& o) { return o.*member; },
            [member](Owner& o, const T& v) { o.*member = v; });
    }
    // A public property of Owner: a getter and, unless read-only, a setter.
    template <typename Owner, typename T>
    static void RegisterProperty(const std::string& name, std::function<T(const Owner&)> get,
                                 std::function<void(Owner&, const T&)> set = nullptr) {
        Add<Owner, T>(name, MemberKind::Property, std::move(get), std::move(set));
    }

    // val gets the member's value and the answer is true when Owner has a field, else a property,
    // named propName of exactly type T; otherwise val is T's empty value and the answer false.
    template <typename T, typename Owner>
    static bool GetMemberValue(const Owner& target, const std::string& propName, T& val) {
        if (const Entry* e = Find(typeid(Owner), propName, typeid(T), false)) {
            val = std::any_cast<T>(e->get(&target));
            return true;
        }
        val = T{};
        return false;
    }
    // Writes the member found as above; false when there is none (or it cannot be written).
    template <typename T, typename Owner>
    static bool SetMemberValue(Owner& target, const std::string& propName, const T& val) {
        const Entry* e = Find(typeid(Owner), propName, typeid(T), true);
        if (!e) return false;
        e->set(&target, std::any(val));
        return true;
    }

  private:
    struct Entry {
        MemberKind kind;
        std::type_index valueType;
        std::function<std::any(const void*)> get;
        std::function<void(void*, const std::any&)> set;  // none: read-only
    };

    template <typename Owner, typename T>
    static void Add(const std::string& name, MemberKind kind, std::function<T(const Owner&)> get,
                    std::function<void(Owner&, const T&)> set) {
        Entry e{kind, typeid(T),
                [get](const void* o) { return std::any(get(*static_cast<const Owner*>(o))); }, nullptr};
        if (set)
            e.set = [set](void* o, const std::any& v) {
                set(*static_cast<Owner*>(o), std::any_cast<const T&>(v));
            };
        Registry()[{std::type_index(typeid(Owner)), name}].push_back(std::move(e));
    }

    // The field of that exact value type, else the property; for writing, only a writable one.
    static const Entry* Find(std::type_index owner, const std::string& name, std::type_index valueType,
                             bool forWriting);
    static std::map<std::pair<std::type_index, std::string>, std::vector<Entry>>& Registry();
};

}  // namespace WRExtention
