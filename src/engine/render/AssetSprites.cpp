#include "engine/render/AssetSprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/PlaceholderArt.h"

namespace engine {
namespace {

constexpr const char* kManifest = "sprites/sprites.json";

// Decoded PNG as 0xAARRGGBB rows, top first; none (and one log line) when it cannot be read.
std::optional<std::vector<uint32_t>> DecodePng(const std::vector<uint8_t>& bytes, const std::string& path,
                                               int& w, int& h) {
    // The stream reads straight from bytes without copying, so bytes has to outlive the load. The
    // 1 passed to IMG_Load_RW makes it close the stream, on failure as well.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log::Error("Sprite image unreadable: " + path + " (" + IMG_GetError() + ")");
        return std::nullopt;
    }
    // PNGs decode to various layouts (palette, RGB, RGBA). Converting to one packed 32-bit format
    // lets the loop below copy whole pixels as 0xAARRGGBB.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        Log::Error("Sprite image unreadable: " + path + " (" + SDL_GetError() + ")");
        return std::nullopt;
    }
    w = argb->w;
    h = argb->h;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which may be more than w * 4 because of padding. The output
        // has no padding, so the copy goes row by row instead of in one block.
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return pixels;
}

// Accepts exactly two numbers: [96, 48] gives (96, 48), while [96] or ["96", 48] gives none and
// the caller decides how to report it.
std::optional<Vector2> ReadPair(const nlohmann::ordered_json& j) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return Vector2{j[0].get<float>(), j[1].get<float>()};
    return std::nullopt;
}

}  // namespace

AssetSpriteAtlas::AssetSpriteAtlas() = default;

SpritePtr AssetSpriteAtlas::Find(std::string_view spriteName) {
    if (spriteName.empty()) return nullptr;
    // An entry holding no value marks a name already searched for in vain; value_or turns it into
    // null without touching the files again.
    if (auto it = cache_.find(spriteName); it != cache_.end()) return it->second.value_or(nullptr);
    SpritePtr sprite = LoadPng(spriteName);
    if (!sprite) sprite = FromManifest(spriteName);
    // Misses are stored too, which is what keeps a bad entry from being logged at every lookup. It
    // also means a file added later is not noticed by this atlas.
    cache_.emplace(std::string(spriteName),
                   sprite ? std::optional<SpritePtr>(sprite) : std::optional<SpritePtr>());
    return sprite;
}

// Null here, even for a PNG that exists but cannot be decoded, sends Find on to the manifest entry
// of the same name.
SpritePtr AssetSpriteAtlas::LoadPng(std::string_view spriteName) {
    // Names are plain file names; anything that could walk out of the folder is not looked up.
    if (spriteName.find('/') != std::string_view::npos || spriteName.find('\\') != std::string_view::npos ||
        spriteName.find("..") != std::string_view::npos)
        return nullptr;
    std::string path = "sprites/" + std::string(spriteName) + ".png";
    if (!Resources::Exists(path)) return nullptr;
    auto bytes = Resources::ReadBytes(path);
    if (!bytes) return nullptr;
    int w = 0, h = 0;
    auto pixels = DecodePng(*bytes, path, w, h);
    if (!pixels) return nullptr;
    // Has to run before pixelsPerUnit_ is used below, or the first PNG would get the built-in 100
    // instead of the manifest's value. The sprite's own manifest entry is not consulted for a PNG.
    ReadManifest();
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(spriteName);
    sprite->width = w;
    sprite->height = h;
    sprite->pixelsPerUnit = pixelsPerUnit_;
    sprite->texture = std::make_shared<Texture>(sprite->name, w, h, std::move(*pixels));
    return sprite;
}

void AssetSpriteAtlas::ReadManifest() {
    if (manifestRead_) return;
    // Set before anything can fail, so a missing or malformed manifest is tried once and leaves no
    // entries behind.
    manifestRead_ = true;
    if (!Resources::Exists(kManifest)) return;
    auto text = Resources::ReadText(kManifest);
    if (!text) return;
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error(std::string("Sprite manifest malformed: ") + kManifest + " (no placeholder art)");
        return;
    }
    // Read ahead of "sprites", so the scale still applies to PNGs when that object is absent.
    if (auto it = json.find("pixelsPerUnit"); it != json.end()) {
        if (it->is_number() && it->get<float>() > 0)
            pixelsPerUnit_ = it->get<float>();
        else
            Log::Error(std::string("Sprite manifest: bad pixelsPerUnit in ") + kManifest + " (using 100)");
    }
    auto sprites = json.find("sprites");
    if (sprites == json.end() || !sprites->is_object()) {
        Log::Error(std::string("Sprite manifest: no \"sprites\" object in ") + kManifest);
        return;
    }
    // Entries are kept as text and checked when their sprite is first asked for, so a bad one
    // stays silent until then.
    for (auto& [key, value] : sprites->items()) manifest_[key] = value.dump();
}

// Builds a sprite from its entry. A field left out keeps its default, but a field that is present
// and wrong rejects the whole sprite, with the reason logged through bad().
SpritePtr AssetSpriteAtlas::FromManifest(std::string_view spriteName) {
    ReadManifest();
    auto it = manifest_.find(spriteName);
    if (it == manifest_.end()) return nullptr;
    // This parse may throw, but its input was written by dump() and is therefore valid JSON.
    auto entry = nlohmann::ordered_json::parse(it->second);
    std::string name(spriteName);
    auto bad = [&](const std::string& why) -> SpritePtr {
        Log::Error("Sprite manifest entry " + name + ": " + why + " (skipped)");
        return nullptr;
    };
    if (!entry.is_object()) return bad("not an object");

    PlaceholderShape shape = PlaceholderShape::Rounded;
    if (auto s = entry.find("shape"); s != entry.end()) {
        auto parsed = s->is_string() ? ParsePlaceholderShape(s->get<std::string>()) : std::nullopt;
        if (!parsed) return bad("unknown shape " + s->dump());
        shape = *parsed;
    }
    Color color = Color::white;
    if (auto c = entry.find("color"); c != entry.end()) {
        auto parsed = c->is_string() ? Color::FromHex(c->get<std::string>()) : std::nullopt;
        if (!parsed) return bad("bad color " + c->dump());
        color = *parsed;
    }
    Color labelColor = Color::white;
    if (auto c = entry.find("labelColor"); c != entry.end()) {
        auto parsed = c->is_string() ? Color::FromHex(c->get<std::string>()) : std::nullopt;
        if (!parsed) return bad("bad labelColor " + c->dump());
        labelColor = *parsed;
    }
    int w = 64, h = 64;
    if (auto s = entry.find("size"); s != entry.end()) {
        // One number makes a square: 96 gives 96 by 96. Fractions are cut off, so [96.9, 48] gives
        // 96 by 48.
        if (s->is_number()) {
            w = h = s->get<int>();
        } else if (auto pair = ReadPair(*s)) {
            w = static_cast<int>(pair->x);
            h = static_cast<int>(pair->y);
        } else {
            return bad("bad size " + s->dump());
        }
    }
    // Checked after the cut to whole pixels, so a size of 0.5 has become 0 and is refused.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return bad("size out of range 1..4096");
    std::string label;
    if (auto l = entry.find("label"); l != entry.end()) {
        if (!l->is_string()) return bad("label is not a string");
        label = l->get<std::string>();
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = w;
    sprite->height = h;
    // The manifest-wide scale goes in first; the entry's own value, if given, replaces it.
    sprite->pixelsPerUnit = pixelsPerUnit_;
    if (auto p = entry.find("pixelsPerUnit"); p != entry.end()) {
        if (!p->is_number() || p->get<float>() <= 0) return bad("bad pixelsPerUnit");
        sprite->pixelsPerUnit = p->get<float>();
    }
    if (auto p = entry.find("pivot"); p != entry.end()) {
        auto pivot = ReadPair(*p);
        if (!pivot) return bad("bad pivot");
        sprite->pivot = *pivot;
    }
    if (auto b = entry.find("border"); b != entry.end()) {
        // The size test comes first and a failed check ends the loop, so indexing stays within a
        // four-element array.
        bool ok = b->is_array() && b->size() == 4;
        for (size_t i = 0; ok && i < 4; ++i) ok = (*b)[i].is_number() && (*b)[i].get<float>() >= 0;
        if (!ok) return bad("bad border (want [left, bottom, right, top] pixels)");
        for (size_t i = 0; i < 4; ++i) sprite->border[i] = (*b)[i].get<float>();
        // Left and right share the width, bottom and top the height. At width 64, 32 + 32 passes,
        // but 40 + 30 = 70 is refused.
        if (sprite->border[0] + sprite->border[2] > static_cast<float>(w) ||
            sprite->border[1] + sprite->border[3] > static_cast<float>(h))
            return bad("border wider than the sprite");
    }
    // The callback captures by value because it may run after this function's locals are gone.
    sprite->texture =
        std::make_shared<Texture>(name, w, h, [shape, color, label, labelColor](int tw, int th) {
            return DrawPlaceholder(shape, tw, th, color, label, labelColor);
        });
    return sprite;
}

SpritePtr MakeMissingSprite(std::string_view name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    sprite->width = sprite->height = 64;
    sprite->placeholder = true;
    // Copied into a string the callback owns, since the view's characters may not last as long as
    // the texture.
    std::string label(name);
    sprite->texture = std::make_shared<Texture>(
        sprite->name, 64, 64, [label](int w, int h) { return DrawMissingArt(w, h, label); });
    return sprite;
}

SpritePtr MakeMagentaSprite() {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "";
    sprite->width = sprite->height = 64;
    sprite->placeholder = true;
    // A 4 by 4 texture is enough for a 64 by 64 sprite, as one flat colour looks the same at any
    // scale.
    sprite->texture = Texture::Solid("placeholder", 4, 4, Color::magenta.ToArgb32());
    return sprite;
}

}  // namespace engine
