#pragma once
// A board cell or a direction: two signed 32-bit coordinates, x the column, y the row counted from
// the bottom. Copied by value.
#include <cstdint>
#include <functional>
#include <string>

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(int32_t X, int32_t Y) : x(X), y(Y) {}

    static const Point Empty;

    constexpr int32_t X() const { return x; }
    constexpr void X(int32_t value) { x = value; }
    constexpr int32_t Y() const { return y; }
    constexpr void Y(int32_t value) { y = value; }

    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }

    // None is reported and answers false.
    bool Equals(const Point* other) const;
    constexpr int32_t GetHashCode() const { return x ^ y; }
    // "[3,-2]"
    std::string ToString() const;
};

inline constexpr Point Point::Empty{0, 0};

template <>
struct std::hash<Point> {
    size_t operator()(const Point& p) const noexcept { return std::hash<int32_t>()(p.GetHashCode()); }
};
