/*
 * Compares points through a pointer, checking for null before dereferencing, and prints their
 * coordinates as bracketed text.
 */
#include "modules/tools/Point.h"

#include "modules/locator/Facades.h"

bool Point::Equals(const Point* other) const {
    OrvModule::DependencyResolver::Debugger::Assert(other != nullptr, "Point.Equals : none");
    return other && *this == *other;
}

std::string Point::ToString() const {
    return "[" + std::to_string(x) + "," + std::to_string(y) + "]";
}
