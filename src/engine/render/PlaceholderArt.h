#pragma once
// Generated art for sprites that have no image yet: a filled shape in a colour, with an optional
// label. Pixels 0xAARRGGBB, row 0 at the top; edges are antialiased.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// Fill covers every pixel with no rim: backgrounds stretched over the screen stay opaque, which the
// software renderer copies instead of blending.
enum class PlaceholderShape { Square, Rounded, Circle, Diamond, Triangle, Hexagon, Star, Ring, Heart, Check, Fill };

std::optional<PlaceholderShape> ParsePlaceholderShape(std::string_view name);

std::vector<uint32_t> DrawPlaceholder(PlaceholderShape shape, int width, int height, Color color,
                                      std::string_view label = {}, Color labelColor = Color::white);

// The missing-art look: magenta and black checks, the name written across.
std::vector<uint32_t> DrawMissingArt(int width, int height, std::string_view name);

}  // namespace engine
