#pragma once
// A material: a name, a main texture and named properties (floats, colours, texture offsets).
// Renderers share one until someone asks for their own copy. The properties the backends read:
//   "_Color"        colour multiplied into the renderer's own (default white)
//   "_FlashAmount"  0..1, drawn as a brightness flash toward white
//   "_MainTex"      texture offset in uv units; uvs past 1 repeat the texture
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Material {
  public:
    explicit Material(std::string name = "Default") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // A sprite or texture name; empty draws untextured (meshes) or the sprite's own texture.
    const std::string& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::string name) { mainTexture_ = std::move(name); }

    bool HasProperty(std::string_view property) const;
    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value);
    Color GetColor(std::string_view property, Color fallback = Color::white) const;
    void SetColor(std::string_view property, Color value);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }

    // From a settings object: {"mainTexture": "x", "floats": {"_FlashAmount": 0}, "colors":
    // {"_Color": "FFFFFFFF"}, "offsets": {"_MainTex": [0, 0]}}. Bad entries are logged and skipped.
    static std::shared_ptr<Material> FromJson(std::string name, const nlohmann::ordered_json& json);
    // A named material from assets/settings/Materials.json, else a default one of that name
    // (logged once per name).
    static std::shared_ptr<Material> Named(std::string_view name);

    bool operator==(const Material&) const = default;

  private:
    std::string name_;
    std::string mainTexture_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector2, std::less<>> offsets_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
