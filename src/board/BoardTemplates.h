#pragma once
// The pool templates of the board (piece and panel views, effects), described as data in
// assets/settings/BoardTemplates.json and registered with engine::Templates by name:
//
//   {"templates": {
//      "NormalBlock": {"components": [{"type": "Block", "isShinable": false}],
//                      "children": [{"name": "red", "sprite": "block_r"}, ...]},
//      "Crash_{color}": {"forEachColor": true, "components": ["BlockEffect"],
//                        "children": [{"name": "effect", "particles": {"color": "{hex}"}}]}}}
//
// A node has a name, "position", "scale", "active", a "sprite" (with "color", "sortingOrder",
// "sortingLayer"), a "text" (with "fontSize"), "particles" (duration, lifetime, count, speed, size,
// color, frames), an "animator" controller name, a "collider" size, "components" (a type name or an
// object with the type's fields) and "children". Children and renderers are made before the
// components, so a view's Awake finds its parts. "forEachColor" makes one template per colour, with
// "{color}" (red .. orange), "{letter}" (r .. o) and "{hex}" (the colour's tint) replaced in every
// text.
//
// A template with a bad node or an unknown component type is logged and left out; the rest load.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

class BoardTemplates {
  public:
    static constexpr const char* kSettings = "BoardTemplates";

    // Registers the templates of the settings file; names already registered are left as they are
    // (tests register their own). Answers the names it registered.
    static std::vector<std::string> RegisterAll();
    static std::vector<std::string> Register(const nlohmann::ordered_json& settings);
    // One object tree from a node; none (and logged) for a malformed node.
    static engine::Ref<engine::GameObject> Build(const nlohmann::ordered_json& node,
                                                 engine::Transform* parent, std::string_view templateName);
};
