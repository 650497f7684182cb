#pragma once
// A named number of an open set: derived classes declare their values as static instances.
// Untyped comparisons take another value of the same set or a 32-bit integer; anything else is
// an invalid argument.
#include <any>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace OrvModule::Core {

template <typename T>
class EnumAlt {
  public:
    virtual ~EnumAlt() = default;

    virtual bool Equals(const std::any& obj) const { return CompareTo(obj) == 0; }
    virtual int32_t GetHashCode() const { return val; }
    virtual std::string ToString() const { return name; }
    virtual bool Equals(const EnumAlt& other) const { return val == other.val; }
    virtual bool Equals(int32_t other) const { return val == other; }
    virtual int32_t CompareTo(const std::any& obj) const {
        int32_t other;
        if (const T* v = std::any_cast<T>(&obj))
            other = v->val;
        else if (const int32_t* i = std::any_cast<int32_t>(&obj))
            other = *i;
        else
            throw std::invalid_argument("EnumAlt: cannot compare " + name + " with a value of another kind");
        return val < other ? -1 : val > other ? 1 : 0;
    }

    friend bool operator==(const EnumAlt& a, const EnumAlt& b) { return a.val == b.val; }
    friend bool operator==(const EnumAlt& a, int32_t b) { return a.val == b; }

    int32_t Value() const { return val; }
    const std::string& Name() const { return name; }

  protected:
    EnumAlt(int32_t value, std::string valueName) : val(value), name(std::move(valueName)) {}
    EnumAlt(const EnumAlt&) = default;
    EnumAlt& operator=(const EnumAlt&) = default;

  private:
    int32_t val;
    std::string name;
};

}  // namespace OrvModule::Core
