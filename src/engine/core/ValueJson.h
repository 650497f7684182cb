#pragma once
// Untyped values as JSON and back: page and popup parameters given on the command line, and the
// screen trace's parameters and results. None is null; a boxed enumeration writes its number and a
// scene object its instance id, since JSON has neither.
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Value.h"

namespace engine {

json::Json ValueToJson(const Value& value);
// Integers that fit 32 bits read as int32, wider ones as int64, other numbers as double.
Value JsonToValue(const json::Json& json);
// The compact JSON text of a value ("null" for none).
std::string ValueJsonText(const Value& value);

}  // namespace engine
