/*
 * Draws lists through SDL, into a window or into an offscreen surface whose pixels can be read
 * back. Draw runs the passes in order; DrawPass clears when needed, sets the scale and sends each
 * item to DrawPlain or DrawMasked. DrawPlain tries the cheapest route first, a copy or a rectangle
 * fill, and falls back to triangles. Uploaded textures, text lines, tinted copies and scaled
 * copies are cached and stamped with a frame counter, and the sweeps at the end of Draw release
 * the stale ones. The current list and scale are shared state that holds only while a pass is
 * drawn.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/Font.h"
#include "engine/render/UvBands.h"

namespace engine {
namespace {

// Text textures not used for this many frames are released.
constexpr uint64_t kTextKeepFrames = 120;

// The cache is keyed by raw address, so the weak pointer tells whether that address still belongs
// to the same texture, and the version tells whether its pixels have changed since the upload.
struct TextureEntry {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture = nullptr;
    SDL_Texture* silhouette = nullptr;  // white with the texture's alpha, for flashes
    uint64_t version = 0;
};

// One rasterised line of text, keyed by its string and its height in pixels. The pixels are white
// with coverage as alpha, so one entry serves every colour.
struct TextEntry {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
};

SDL_Color ToSdl(Color c) {
    // Clamping comes first because a float outside the byte range has no valid conversion: 1.7
    // gives 255, and 0.5 gives 127.5, rounded to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The version is part of the key, so changed pixels lead to a new copy while the old one ages out.
// The colour is kept as bytes, so tints that round to the same bytes share a copy.
struct TintKey {
    const Texture* texture;
    uint64_t version;
    uint32_t rgba;
    bool operator==(const TintKey&) const = default;
};

struct TintKeyHash {
    size_t operator()(const TintKey& k) const noexcept {
        size_t h = std::hash<const void*>()(k.texture);
        // The shifts mix in the hash so far, which makes the order of the fields matter. A
        // collision only costs time, because equality compares every field.
        h ^= std::hash<uint64_t>()(k.version) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<uint32_t>()(k.rgba) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

struct TintEntry {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
};

// More distinct tints than this in flight: the rest are modulated while drawn.
constexpr size_t kMaxTints = 2048;

// A sprite drawn at another size than its texture's, with its tint, in whole output pixels.
struct ScaleKey {
    const Texture* texture;
    uint64_t version;
    uint32_t rgba;
    // Source rectangle in texture pixels, then the size of the copy in output pixels.
    int sx, sy, sw, sh, dw, dh;
    bool operator==(const ScaleKey&) const = default;
};

struct ScaleKeyHash {
    size_t operator()(const ScaleKey& k) const noexcept {
        size_t h = std::hash<const void*>()(k.texture);
        // Each pair of ints is packed into one 64-bit value, so x 1 and y 2 become 1 << 32 | 2.
        // Going through uint32_t first keeps a negative low half from spreading its sign over the
        // high half.
        for (uint64_t v : {k.version, uint64_t{k.rgba}, uint64_t(uint32_t(k.sx)) << 32 | uint32_t(k.sy),
                           uint64_t(uint32_t(k.sw)) << 32 | uint32_t(k.sh),
                           uint64_t(uint32_t(k.dw)) << 32 | uint32_t(k.dh)})
            h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

struct ScaleEntry {
    SDL_Texture* texture = nullptr;  // none until the size has been drawn two frames running
    uint64_t lastUsed = 0;
};

// Entries still waiting for their second frame count towards this limit too.
constexpr size_t kMaxScaled = 1024;
// Larger copies are left to the renderer: the cache is for the many small pieces and icons.
constexpr int kMaxScaledPixels = 256 * 256;

// An area of the output, origin at the top left; zero width or height means there is nothing to
// draw.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace

// Owns every SDL object of the backend. Textures belong to the renderer they were made with, and
// they are to be freed through Destroy so that the opaque set stays in step.
struct SdlRenderBackend::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    bool window = false;
    std::unordered_map<const Texture*, TextureEntry> textures;
    std::map<std::pair<std::string, int>, TextEntry> texts;
    // Software renderers blend a colour-modulated copy about three times slower than a plain one,
    // so tinted sprites (grey pieces, translucent panels, fades) use pre-tinted copies, kept while
    // they are drawn. Hardware renderers modulate for free and skip this.
    bool software = false;
    std::unordered_map<TintKey, TintEntry, TintKeyHash> tints;
    std::unordered_set<SDL_Texture*> opaque;  // uploads with no transparent pixel
    // Software renderers also scale and blend a resized copy per pixel, several times slower than
    // blending a copy of the same size: sprites drawn at one size for two frames running get a
    // copy scaled once, picking the same source pixels as the renderer's own scaled copy.
    std::unordered_map<ScaleKey, ScaleEntry, ScaleKeyHash> scaled;
    SDL_Texture* scratch = nullptr;    // render target for masked items
    SDL_Texture* composite = nullptr;  // their cut pixels
    int scratchW = 0, scratchH = 0;
    uint64_t frame = 0;
    // World to output pixels for the list being drawn.
    const DrawList* list = nullptr;
    // Output pixels per list pixel: a list made for 1920 pixels across, drawn into 960, has a
    // scaleX of 0.5.
    float scaleX = 1, scaleY = 1;

    // The order matters: destroying an SDL renderer also frees its textures, so they must go
    // before it, and the surface goes last because the software renderer draws into it. Members
    // may still be null when creation stopped halfway.
    ~Impl() {
        for (auto& [key, e] : textures) Release(e);
        for (auto& [key, e] : texts)
            if (e.texture) Destroy(e.texture);
        for (auto& [key, e] : tints) Destroy(e.texture);
        for (auto& [key, e] : scaled)
            if (e.texture) Destroy(e.texture);
        if (scratch) Destroy(scratch);
        if (composite) Destroy(composite);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // Nulling both pointers lets the entry be filled again and keeps a second Release from freeing
    // them twice.
    void Release(TextureEntry& e) {
        if (e.texture) Destroy(e.texture);
        if (e.silhouette) Destroy(e.silhouette);
        e.texture = e.silhouette = nullptr;
    }

    // Expects w * h tightly packed ARGB values. The caller owns the result and gives it back
    // through Destroy; on failure the error is logged and null returned.
    SDL_Texture* Upload(int w, int h, const uint32_t* pixels) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            Log::Error(std::string("Texture could not be created: ") + SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(t, nullptr, pixels, w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
        // One pixel with an alpha below 255 keeps the texture out of the set, and with that out of
        // Copy's unblended path.
        if (std::all_of(pixels, pixels + n, [](uint32_t p) { return (p >> 24) == 0xFF; })) opaque.insert(t);
        return t;
    }

    void Destroy(SDL_Texture* t) {
        // SDL may hand the same address to a later texture, which would then be taken for opaque,
        // so the mark goes first.
        opaque.erase(t);
        SDL_DestroyTexture(t);
    }

    // A sprite copy. Blending an opaque picture at full alpha changes nothing but costs the software
    // renderer a read and a blend per pixel; a plain copy is several times faster (map backgrounds).
    void Copy(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst, Uint8 alpha) {
        // The alpha has to be checked as well: an opaque texture under an alpha modulation is
        // still in the set, and an unblended copy would draw it solid.
        const bool plain = alpha == 255 && opaque.count(t) != 0;
        if (plain) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, t, src, dst);
        if (plain) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }

    // Returns the uploaded entry for a texture, uploading on first use and again when its version
    // changes. Null stands for no texture, an empty one or a failed upload. Map nodes do not move,
    // so the pointer holds while other textures are added, until Sweep erases the entry.
    TextureEntry* Find(const TexturePtr& texture) {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
        TextureEntry& e = textures[texture.get()];
        // An expired source locks to null, which differs from the live texture, so a new texture
        // at a reused address gets its own upload. Source and version are stored even when the
        // upload fails, so it is not tried and logged again every frame.
        if (e.source.lock() != texture || e.version != texture->version()) {
            Release(e);
            e.source = texture;
            e.version = texture->version();
            e.texture = Upload(texture->width(), texture->height(), texture->pixels().data());
        }
        return e.texture ? &e : nullptr;
    }

    SDL_Texture* Silhouette(const TexturePtr& texture, TextureEntry& e) {
        if (!e.silhouette) {
            std::vector<uint32_t> white(texture->pixels());
            // Sets the colour to white and leaves the alpha alone: 0x80123456 becomes 0x80FFFFFF.
            for (auto& p : white) p |= 0x00FFFFFFu;
            e.silhouette = Upload(texture->width(), texture->height(), white.data());
        }
        return e.silhouette;
    }

    // Returns the texture with the colour and alpha multiplied into its pixels, built on first
    // use. Null, when the cache is full or the upload fails, tells the caller to modulate while
    // drawing instead.
    SDL_Texture* Tinted(const TexturePtr& texture, SDL_Color c) {
        TintKey key{texture.get(), texture->version(),
                    (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) |
                        (static_cast<uint32_t>(c.b) << 8) | c.a};
        if (auto it = tints.find(key); it != tints.end()) {
            it->second.lastUsed = frame;
            return it->second.texture;
        }
        if (tints.size() >= kMaxTints) return nullptr;
        std::vector<uint32_t> pixels(texture->pixels());
        // Adding 127 rounds to the nearest value. A factor of 255 returns the channel unchanged,
        // and 128 by 128 gives 16511 / 255 = 64.
        auto mul = [](uint32_t channel, uint32_t by) { return (channel * by + 127) / 255; };
        for (uint32_t& p : pixels) {
            p = (mul(p >> 24, c.a) << 24) | (mul((p >> 16) & 0xFF, c.r) << 16) |
                (mul((p >> 8) & 0xFF, c.g) << 8) | mul(p & 0xFF, c.b);
        }
        SDL_Texture* t = Upload(texture->width(), texture->height(), pixels.data());
        if (t) tints[key] = {t, frame};
        return t;
    }

    // The scaled copy of a tinted sprite region at dw x dh, or none while the size is new (a
    // sprite whose size tweens would make a copy per frame) or the cache is full.
    SDL_Texture* Scaled(const TexturePtr& texture, SDL_Color c, const SDL_Rect& src, int dw, int dh) {
        // The limit is on area, not on either side: 300x200 is 60000 pixels and passes, 300x300 is
        // 90000 and does not.
        if (dw * dh > kMaxScaledPixels) return nullptr;
        ScaleKey key{texture.get(),
                     texture->version(),
                     (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) |
                         (static_cast<uint32_t>(c.b) << 8) | c.a,
                     src.x,
                     src.y,
                     src.w,
                     src.h,
                     dw,
                     dh};
        auto it = scaled.find(key);
        if (it == scaled.end()) {
            // The first sighting only leaves a stamp without a texture, and the caller draws the
            // sprite the ordinary way.
            if (scaled.size() < kMaxScaled) scaled.emplace(key, ScaleEntry{nullptr, frame});
            return nullptr;
        }
        ScaleEntry& e = it->second;
        // Seen first in frame 10, the size gets its copy in frame 11, when 10 + 1 equals the
        // current frame. A second sprite of the same size within frame 10 does not count, since
        // the stamp is then 10 and not 9. The stamp must be read before it is renewed on the next
        // line.
        const bool seenLastFrame = e.lastUsed + 1 == frame;
        e.lastUsed = frame;
        if (e.texture || !seenLastFrame) return e.texture;
        const int tw = texture->width(), th = texture->height();
        // The loop below indexes the pixel array directly, so a source rectangle reaching past the
        // texture would read outside it.
        if (src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) return nullptr;
        const std::vector<uint32_t>& from = texture->pixels();
        std::vector<uint32_t> pixels(static_cast<size_t>(dw) * dh);
        auto mul = [](uint32_t channel, uint32_t by) { return (channel * by + 127) / 255; };
        const bool tint = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
        // The renderer's nearest-pixel stepping: 16.16 fixed point, starting half a step in.
        const uint32_t incx = (static_cast<uint32_t>(src.w) << 16) / static_cast<uint32_t>(dw);
        const uint32_t incy = (static_cast<uint32_t>(src.h) << 16) / static_cast<uint32_t>(dh);
        // Two source rows onto four: the step is 32768, the positions start at 16384 and reach
        // 0.25, 0.75, 1.25 and 1.75 rows, which picks rows 0, 0, 1, 1. Starting half a step in
        // keeps the last position below src.h, so no row past the end is read.
        uint32_t posy = incy / 2;
        for (int y = 0; y < dh; ++y, posy += incy) {
            const uint32_t* row =
                &from[static_cast<size_t>(src.y + static_cast<int>(posy >> 16)) * tw + src.x];
            uint32_t posx = incx / 2;
            for (int x = 0; x < dw; ++x, posx += incx) {
                uint32_t p = row[posx >> 16];
                if (tint)
                    p = (mul(p >> 24, c.a) << 24) | (mul((p >> 16) & 0xFF, c.r) << 16) |
                        (mul((p >> 8) & 0xFF, c.g) << 8) | mul(p & 0xFF, c.b);
                pixels[static_cast<size_t>(y) * dw + x] = p;
            }
        }
        e.texture = Upload(dw, dh, pixels.data());
        return e.texture;
    }

    // Scaled copies not drawn in the last frame go, like tints.
    void SweepScaled() {
        for (auto it = scaled.begin(); it != scaled.end();) {
            // An entry stamped in frame 10 survives the sweep of frame 11 and goes in that of
            // frame 12. Stamps without a texture go the same way, so a size that tweens does not
            // fill the cache with sizes drawn once.
            if (it->second.lastUsed + 1 < frame) {
                if (it->second.texture) Destroy(it->second.texture);
                it = scaled.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Tints not drawn in the last frame go: a fade makes a new one every frame.
    void SweepTints() {
        for (auto it = tints.begin(); it != tints.end();) {
            // The same one-frame grace as for scaled copies. Entries are only stored with a
            // texture, so Destroy needs no null test here.
            if (it->second.lastUsed + 1 < frame) {
                Destroy(it->second.texture);
                it = tints.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Drops textures whose source is gone (its sprite was released).
    void Sweep() {
        // Runs every 60 frames, so an upload can outlive its source by up to that long.
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                Release(it->second);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = texts.begin(); it != texts.end();) {
            // Checked only on frames divisible by 60: a line last drawn in frame 10 is 110 frames
            // old at 120 and stays, then 170 old at 180 and goes. The stamp is not later than the
            // current frame, so the unsigned difference cannot wrap.
            if (frame - it->second.lastUsed > kTextKeepFrames) {
                if (it->second.texture) Destroy(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The offset moves the origin to the corner of the scratch target; it is zero when drawing
    // straight to the frame. With a scale of 2 and an offset of 50, list pixel 100 lands at 150.
    // Needs the current list, so it may only be called during a pass.
    SDL_FPoint ToPixel(Vector3 world, float ox, float oy) const {
        Vector2 p = list->WorldToPixel(world);
        return {p.x * scaleX - ox, p.y * scaleY - oy};
    }

    // The general route for anything that is not a plain copy or fill: converts the vertices to
    // output pixels and lets SDL draw the triangles. A null texture gives plain coloured
    // triangles.
    void Geometry(SDL_Texture* texture, const std::vector<DrawVertex>& vertices,
                  const std::vector<int>& indices, Color tint, float ox, float oy) {
        const std::vector<DrawVertex>* v = &vertices;
        const std::vector<int>* idx = &indices;
        UvBandGeometry banded;
        // The split geometry lives in banded, and the two pointers switch over to it; without
        // repeating uvs they keep pointing at the caller's arrays and nothing is copied.
        // Untextured triangles have no use for uvs and skip the test.
        if (texture && UvsRepeat(vertices)) {
            banded = SplitUvBands(vertices, indices);
            v = &banded.vertices;
            idx = &banded.indices;
        }
        if (v->empty() || idx->empty()) return;
        std::vector<SDL_Vertex> out(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            const DrawVertex& d = (*v)[i];
            out[i].position = ToPixel(d.position, ox, oy);
            out[i].color = ToSdl(Multiply(d.color, tint));
            // Items count v from the bottom of the picture, SDL from the top, so v 0.25 becomes
            // 0.75.
            out[i].tex_coord = {d.uv.x, 1 - d.uv.y};
        }
        SDL_RenderGeometry(renderer, texture, out.data(), static_cast<int>(out.size()), idx->data(),
                           static_cast<int>(idx->size()));
    }

    // Turns the quad's corners, which run bottom left, bottom right, top right, top left, into two
    // triangles sharing the diagonal from 0 to 2. The vertices are white, so the colour comes from
    // the tint given to Geometry alone.
    static void QuadGeometry(const DrawItem& item, std::vector<DrawVertex>& vertices,
                             std::vector<int>& indices) {
        vertices.resize(4);
        for (size_t i = 0; i < 4; ++i) vertices[i] = {item.quad[i], item.quadUv[i], Color::white};
        indices = {0, 1, 2, 0, 2, 3};
    }

    void DrawText(const DrawItem& item, float ox, float oy) {
        SDL_FPoint bottom = ToPixel(item.quad[0], ox, oy), top = ToPixel(item.quad[3], ox, oy);
        // Measured along the quad's left edge rather than straight down, so turned text keeps its
        // size: an edge going 30 pixels across and 40 up gives a height of 50. The height is part
        // of the cache key, so text that grows is rasterised anew at each whole pixel height.
        int lineHeight = static_cast<int>(std::lround(std::hypot(top.x - bottom.x, top.y - bottom.y)));
        if (lineHeight <= 0) return;
        if (item.placeholder) {
            DrawBoxes(item, ox, oy);
            return;
        }
        auto key = std::make_pair(item.text, lineHeight);
        TextEntry& entry = texts[key];
        entry.lastUsed = frame;
        // When rasterising fails the entry stays without a texture, so boxes are drawn now and the
        // next draw tries again.
        if (!entry.texture) {
            auto image = Font::Rasterize(item.text, lineHeight);
            if (!image) {
                DrawBoxes(item, ox, oy);
                return;
            }
            std::vector<uint32_t> pixels(image->alpha.size());
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = (static_cast<uint32_t>(image->alpha[i]) << 24) | 0x00FFFFFFu;
            entry.texture = Upload(image->width, image->height, pixels.data());
            if (!entry.texture) return;
        }
        SDL_Rect dst;
        if (AxisRect(item, ox, oy, dst)) {
            // A line is white coverage: the colour and alpha modulate a plain copy.
            SDL_Color c = ToSdl(item.color);
            SDL_SetTextureColorMod(entry.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(entry.texture, c.a);
            if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(renderer, entry.texture, nullptr, &dst);
            // The texture is shared by every item with this text and height, so the modulation is
            // put back before another colour uses it.
            SDL_SetTextureColorMod(entry.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(entry.texture, 255);
            return;
        }
        std::vector<DrawVertex> vertices;
        std::vector<int> indices;
        QuadGeometry(item, vertices, indices);
        Geometry(entry.texture, vertices, indices, item.color, ox, oy);
    }

    // The missing-font look: one filled box per character along the line.
    void DrawBoxes(const DrawItem& item, float ox, float oy) {
        // At least one box, which also keeps the division below from dividing by zero for an empty
        // text.
        int n = std::max(1, Font::CountCharacters(item.text));
        Vector3 along = (item.quad[1] - item.quad[0]) * (1.f / static_cast<float>(n));
        Vector3 up = item.quad[3] - item.quad[0];
        std::vector<DrawVertex> vertices;
        std::vector<int> indices;
        for (int i = 0; i < n; ++i) {
            Vector3 o = item.quad[0] + along * (static_cast<float>(i) + 0.1f) + up * 0.15f;
            Vector3 a = along * 0.8f, b = up * 0.7f;
            int base = static_cast<int>(vertices.size());
            for (Vector3 p : {o, o + a, o + a + b, o + b}) vertices.push_back({p, {}, Color::white});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        Geometry(nullptr, vertices, indices, item.color, ox, oy);
    }

    // Draws one item without regard to masks, with the offset giving the target's origin. The
    // short routes return false when they cannot show the item exactly, and it then continues to
    // the triangles. A flashing item skips them because it needs its triangles twice.
    void DrawPlain(const DrawItem& item, float ox, float oy) {
        if (item.kind == DrawKind::Text) {
            DrawText(item, ox, oy);
            return;
        }
        TextureEntry* entry = Find(item.textureData);
        // Most quads go out as a copy or a fill: their triangles are built only when needed.
        if (item.kind == DrawKind::Quad && entry && item.flash <= 0 && Blit(item, *entry, ox, oy)) return;
        if (item.kind == DrawKind::Quad && !item.textureData && item.flash <= 0 && Fill(item, ox, oy)) return;
        std::vector<DrawVertex> quadVertices;
        std::vector<int> quadIndices;
        // The pointers keep a mesh's arrays from being copied; only a quad needs arrays of its
        // own, built here.
        const std::vector<DrawVertex>* vertices = &item.vertices;
        const std::vector<int>* indices = &item.indices;
        if (item.kind == DrawKind::Quad) {
            QuadGeometry(item, quadVertices, quadIndices);
            vertices = &quadVertices;
            indices = &quadIndices;
        }
        Geometry(entry ? entry->texture : nullptr, *vertices, *indices, item.color, ox, oy);
        // The flash is a second layer over the tinted picture: white, in the texture's own shape.
        // A flash of 0.5 on an item with alpha 0.8 lays it on at 0.4.
        if (item.flash > 0) {
            Color white{1, 1, 1, std::clamp(item.flash, 0.f, 1.f) * item.color.a};
            SDL_Texture* silhouette = entry ? Silhouette(item.textureData, *entry) : nullptr;
            std::vector<DrawVertex> flat = *vertices;
            // Vertex colours would tint the white, so only their alpha is kept.
            for (auto& v : flat) v.color = {1, 1, 1, v.color.a};
            Geometry(silhouette, flat, *indices, white, ox, oy);
        }
    }

    // The common sprite, upright and unrotated with uvs inside the texture, goes through the
    // renderer's copy, several times faster in software than the triangle path.
    // The pixel rectangle of an axis-aligned quad; false when it is turned or skewed.
    bool AxisRect(const DrawItem& item, float ox, float oy, SDL_Rect& out) const {
        SDL_FPoint p0 = ToPixel(item.quad[0], ox, oy), p1 = ToPixel(item.quad[1], ox, oy);
        SDL_FPoint p2 = ToPixel(item.quad[2], ox, oy), p3 = ToPixel(item.quad[3], ox, oy);
        // A hundredth of a pixel absorbs the float error of the transforms without letting a
        // visibly turned quad through.
        constexpr float kSlack = 0.01f;
        if (std::fabs(p1.y - p0.y) > kSlack || std::fabs(p3.x - p0.x) > kSlack ||
            std::fabs(p2.x - p1.x) > kSlack || std::fabs(p2.y - p3.y) > kSlack)
            return false;
        // The edges are rounded, not the size, so quads that share an edge meet without a gap: 0
        // to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21. Taking the smaller and larger edge
        // also handles a negative scale.
        int x0 = static_cast<int>(std::lround(std::min(p0.x, p1.x))),
            x1 = static_cast<int>(std::lround(std::max(p0.x, p1.x)));
        int y0 = static_cast<int>(std::lround(std::min(p0.y, p3.y))),
            y1 = static_cast<int>(std::lround(std::max(p0.y, p3.y)));
        out = {x0, y0, x1 - x0, y1 - y0};
        return true;
    }

    // A translucent fill straight into the offscreen surface: a curtain over the whole screen
    // costs several milliseconds through the software renderer's blender, a fraction of that
    // here. The renderer's queue is flushed first so the order of drawing holds.
    bool BlendFillOffscreen(SDL_Rect area, SDL_Color c) {
        // Writing directly is right only when the surface itself is the target and has the pixel
        // layout used below. While a masked item is drawn into the scratch target this returns
        // false, and Fill goes through the renderer.
        if (!surface || SDL_GetRenderTarget(renderer) || surface->format->format != SDL_PIXELFORMAT_ARGB8888)
            return false;
        // Direct writes bypass the renderer's clip, so it is applied by hand. An empty overlap
        // returns true: the fill is done, with nothing to show.
        if (SDL_RenderIsClipEnabled(renderer)) {
            SDL_Rect clip;
            SDL_RenderGetClipRect(renderer, &clip);
            if (!SDL_IntersectRect(&area, &clip, &area)) return true;
        }
        SDL_Rect bounds{0, 0, surface->w, surface->h};
        // Keeps the loops inside the surface's memory when the rectangle hangs over an edge.
        if (!SDL_IntersectRect(&area, &bounds, &area)) return true;
        SDL_RenderFlush(renderer);
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        const uint32_t a = c.a, inv = 255 - a;
        // The source's share is the same for each pixel and computed once. Red 200 at alpha 128
        // over red 100 gives 100 * 127 + 200 * 128 = 38300, which div255 turns into 150.
        const uint32_t sr = c.r * a, sg = c.g * a, sb = c.b * a, sa = 255 * a;
        // A rounded division by 255 using shifts. The two weights add up to 255, so the input is
        // at most 255 * 255 and the result fits a byte.
        auto div255 = [](uint32_t v) {
            v += 128;
            return (v + (v >> 8)) >> 8;
        };
        for (int y = area.y; y < area.y + area.h; ++y) {
            // The pitch is in bytes and may exceed the width times four, so the row is found by
            // bytes before the cast to pixels.
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = area.x; x < area.x + area.w; ++x) {
                uint32_t p = row[x];
                uint32_t pa = div255((p >> 24) * inv + sa), pr = div255(((p >> 16) & 0xFF) * inv + sr);
                uint32_t pg = div255(((p >> 8) & 0xFF) * inv + sg), pb = div255((p & 0xFF) * inv + sb);
                row[x] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
            }
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return true;
    }

    // A plain axis-aligned rect of one colour (UI panels, curtains): a fill, far cheaper in
    // software than two blended triangles.
    bool Fill(const DrawItem& item, float ox, float oy) {
        SDL_Rect r;
        if (!AxisRect(item, ox, oy, r)) return false;
        // A rectangle that rounds to nothing counts as drawn, so the caller does not go on to
        // build triangles for it.
        if (r.w <= 0 || r.h <= 0) return true;
        SDL_Color c = ToSdl(item.color);
        if (c.a < 255 && BlendFillOffscreen(r, c)) return true;
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        // Opaque: a plain fill, no blending per pixel.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &r);
        // Untextured triangles use the renderer's draw blend mode, so it must not stay switched
        // off for the items that follow.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return true;
    }

    // Draws a textured quad as a rectangle copy. False means the quad is turned or skewed, or its
    // uvs are not an upright rectangle within the texture; true also covers a quad too small to
    // show. In software it looks for a scaled copy first, then for a tinted one, and modulates
    // only as the last resort.
    bool Blit(const DrawItem& item, TextureEntry& entry, float ox, float oy) {
        SDL_FPoint p0 = ToPixel(item.quad[0], ox, oy), p1 = ToPixel(item.quad[1], ox, oy);
        SDL_FPoint p2 = ToPixel(item.quad[2], ox, oy), p3 = ToPixel(item.quad[3], ox, oy);
        constexpr float kSlack = 0.01f;
        if (std::fabs(p1.y - p0.y) > kSlack || std::fabs(p3.x - p0.x) > kSlack ||
            std::fabs(p2.x - p1.x) > kSlack || std::fabs(p2.y - p3.y) > kSlack)
            return false;
        const auto& uv = item.quadUv;
        // Same layout as the quad: u along the bottom edge, v up the left edge.
        if (uv[0].y != uv[1].y || uv[0].x != uv[3].x || uv[1].x != uv[2].x || uv[3].y != uv[2].y)
            return false;
        for (const auto& t : uv)
            if (t.x < 0 || t.x > 1 || t.y < 0 || t.y > 1) return false;
        int flip = SDL_FLIP_NONE;
        // Mirrored by uvs or by a negative scale: both read as flips of the copy.
        if ((uv[1].x < uv[0].x) != (p1.x < p0.x)) flip |= SDL_FLIP_HORIZONTAL;
        // World y points up and pixel y down, so an upright quad has its top corner at the smaller
        // y and both tests are false. Mirroring by uvs and by scale at once makes both true, and
        // the two cancel out.
        if ((uv[3].y < uv[0].y) != (p3.y > p0.y)) flip |= SDL_FLIP_VERTICAL;
        const Texture& tex = *item.textureData;
        float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
        float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
        float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
        // v counts from the bottom but rows from the top, so the upper edge v1 gives the first
        // row. On a texture 64 pixels high, v from 0.5 to 0.75 starts at row 16 and takes 16 rows.
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround((1 - v1) * th)),
                     static_cast<int>(std::lround((u1 - u0) * tw)),
                     static_cast<int>(std::lround((v1 - v0) * th))};
        // A region that rounds to no source pixels has nothing to copy and is left to the
        // triangles.
        if (src.w <= 0 || src.h <= 0) return false;
        // Whole pixels: a size off by a rounding error would send the copy down the scaling path.
        int x0 = static_cast<int>(std::lround(std::min(p0.x, p1.x))),
            x1 = static_cast<int>(std::lround(std::max(p0.x, p1.x)));
        int y0 = static_cast<int>(std::lround(std::min(p0.y, p3.y))),
            y1 = static_cast<int>(std::lround(std::max(p0.y, p3.y)));
        SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        if (dst.w <= 0 || dst.h <= 0) return true;
        SDL_Color c = ToSdl(item.color);
        SDL_Texture* texture = entry.texture;
        if (software && flip == SDL_FLIP_NONE && !item.clipped && (src.w != dst.w || src.h != dst.h)) {
            // Only whole copies inside the target: the renderer clips a scaled copy on its source.
            SDL_Rect view;
            SDL_RenderGetViewport(renderer, &view);
            // The viewport is that of the current target, so the test also holds while drawing
            // into the scratch target. Without a copy in the cache yet, control falls through to
            // the ordinary path below.
            if (dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= view.w && dst.y + dst.h <= view.h)
                if (SDL_Texture* copy = Scaled(item.textureData, c, src, dst.w, dst.h)) {
                    SDL_Rect whole{0, 0, dst.w, dst.h};
                    Copy(copy, &whole, &dst, c.a);
                    return true;
                }
        }
        bool modulate = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
        if (modulate && software) {
            if (SDL_Texture* tinted = Tinted(item.textureData, c)) {
                texture = tinted;
                // The tint is already in the pixels, and modulating as well would apply it twice.
                modulate = false;
            }
        }
        if (modulate) {
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
        }
        if (flip == SDL_FLIP_NONE)
            Copy(texture, &src, &dst, c.a);
        else
            SDL_RenderCopyEx(renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        // The uploaded texture is shared by every sprite that uses it, so the next one must find
        // it unmodulated.
        if (modulate) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        return true;
    }

    // The part of the output an item can touch, widened by a pixel on each side for rounding and
    // cut to the output: an extent from 10.3 to 20.6 becomes 9 to 22. An item wholly outside gets
    // a size of zero, not a negative one.
    PixelRect OutputRect(const DrawItem& item, int outW, int outH) const {
        Bounds b = item.bounds();
        SDL_FPoint a = ToPixel(b.min(), 0, 0), c = ToPixel(b.max(), 0, 0);
        int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, c.x))) - 1);
        int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, c.y))) - 1);
        int x1 = std::min(outW, static_cast<int>(std::ceil(std::max(a.x, c.x))) + 1);
        int y1 = std::min(outH, static_cast<int>(std::ceil(std::max(a.y, c.y))) + 1);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    bool EnsureScratch(int w, int h) {
        if (scratch && composite && w <= scratchW && h <= scratchH) return true;
        if (scratch) Destroy(scratch);
        if (composite) Destroy(composite);
        // Each side only grows, so items of different shapes do not keep forcing new targets:
        // after 100x300, a request for 200x50 makes 200x300, and both sizes then fit.
        scratchW = std::max(w, scratchW);
        scratchH = std::max(h, scratchH);
        scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scratchW,
                                    scratchH);
        composite = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      scratchW, scratchH);
        if (!scratch || !composite) {
            Log::Error(std::string("Mask target could not be created: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(composite, SDL_BLENDMODE_BLEND);
        return true;
    }

    // A mesh mask covers nothing outside the box around its triangles, so a plane drawn outside
    // such masks (a spotlight's full-screen curtain) is drawn plainly around the box and only the
    // box goes through the per-pixel cut: r becomes that box. False when nothing is left to cut.
    bool CutAroundMeshMasks(const DrawItem& item, PixelRect& r) {
        // These cases keep the whole rectangle for the per-pixel cut. For a clipped item the bands
        // would be drawn without its clip, which DrawMasked applies pixel by pixel.
        if (item.clipped || !item.maskScopes.empty() || item.masks.empty()) return true;
        // Starts inside out, so the first mesh sets the box, and masks without triangles leave it
        // empty.
        int x0 = r.x + r.w, y0 = r.y + r.h, x1 = r.x, y1 = r.y;
        for (int m : item.masks) {
            if (m < 0 || m >= static_cast<int>(list->masks.size())) continue;
            const DrawMask& mask = list->masks[static_cast<size_t>(m)];
            // The box reasoning holds for meshes only; one other mask sends the full rectangle
            // through the cut.
            if (!mask.meshShape) return true;
            if (mask.triangles.empty()) continue;
            SDL_FPoint a = ToPixel(mask.triangleBounds.min(), 0, 0),
                       c = ToPixel(mask.triangleBounds.max(), 0, 0);
            x0 = std::min(x0, static_cast<int>(std::floor(std::min(a.x, c.x))) - 1);
            y0 = std::min(y0, static_cast<int>(std::floor(std::min(a.y, c.y))) - 1);
            x1 = std::max(x1, static_cast<int>(std::ceil(std::max(a.x, c.x))) + 1);
            y1 = std::max(y1, static_cast<int>(std::ceil(std::max(a.y, c.y))) + 1);
        }
        PixelRect hole{std::max(x0, r.x), std::max(y0, r.y), 0, 0};
        hole.w = std::min(x1, r.x + r.w) - hole.x;
        hole.h = std::min(y1, r.y + r.h) - hole.y;
        // No mask reaches the visible part, so the item is drawn whole and the caller has nothing
        // more to do.
        if (hole.w <= 0 || hole.h <= 0) {
            DrawPlain(item, 0, 0);
            return false;
        }
        // Above, below, left and right of the hole.
        const SDL_Rect bands[] = {{r.x, r.y, r.w, hole.y - r.y},
                                  {r.x, hole.y + hole.h, r.w, r.y + r.h - hole.y - hole.h},
                                  {r.x, hole.y, hole.x - r.x, hole.h},
                                  {hole.x + hole.w, hole.y, r.x + r.w - hole.x - hole.w, hole.h}};
        // The clip rectangle limits the same full draw to one band at a time. For an area of
        // 800x600 with a hole from 300,200 to 500,400, the bands are 800x200 above and below and
        // 300x200 on either side, and only 200x200 pixels are left to cut.
        for (const SDL_Rect& band : bands) {
            if (band.w <= 0 || band.h <= 0) continue;
            SDL_RenderSetClipRect(renderer, &band);
            DrawPlain(item, 0, 0);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        r = hole;
        return true;
    }

    // When every mask of the item is a mesh mask (sprite masks add up, so any covers): their
    // triangles filled row by row into a coverage map of r, one byte per pixel, by pixel centres,
    // instead of testing every triangle at every pixel. False when some mask is not a mesh.
    bool RasterMeshMasks(const DrawItem& item, const PixelRect& r, std::vector<uint8_t>& coverage) const {
        // False sends the caller to CoveredByMasks for each pixel instead, which is also the route
        // for items with mask scopes.
        if (!item.maskScopes.empty() || item.masks.empty()) return false;
        for (int m : item.masks)
            if (m < 0 || m >= static_cast<int>(list->masks.size()) ||
                !list->masks[static_cast<size_t>(m)].meshShape)
                return false;
        coverage.assign(static_cast<size_t>(r.w) * static_cast<size_t>(r.h), 0);
        for (int m : item.masks) {
            const auto& corners = list->masks[static_cast<size_t>(m)].triangles;
            for (size_t t = 0; t + 2 < corners.size(); t += 3) {
                SDL_FPoint p[3] = {ToPixel(corners[t], 0, 0), ToPixel(corners[t + 1], 0, 0),
                                   ToPixel(corners[t + 2], 0, 0)};
                float top = std::min({p[0].y, p[1].y, p[2].y}), bottom = std::max({p[0].y, p[1].y, p[2].y});
                // A row counts when its centre lies within the triangle's height: from 2.3 to 5.7
                // that is rows 2 to 5, with centres 2.5 to 5.5. Clamping to r keeps the writes
                // inside the map.
                int row0 = std::max(r.y, static_cast<int>(std::ceil(top - 0.5f)));
                int row1 = std::min(r.y + r.h - 1, static_cast<int>(std::floor(bottom - 0.5f)));
                for (int row = row0; row <= row1; ++row) {
                    float yc = static_cast<float>(row) + 0.5f;
                    float left = std::numeric_limits<float>::infinity(), right = -left;
                    for (int e = 0; e < 3; ++e) {
                        SDL_FPoint a = p[e], b = p[(e + 1) % 3];
                        // Finds where the edge crosses the row's centre line. Both ends are
                        // included, so a centre exactly on a corner still counts, and a level edge
                        // gives both its ends instead of dividing by a zero height.
                        if ((a.y <= yc && yc <= b.y) || (b.y <= yc && yc <= a.y)) {
                            float x = a.y == b.y ? a.x : a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
                            left = std::min({left, x, a.y == b.y ? b.x : x});
                            right = std::max({right, x, a.y == b.y ? b.x : x});
                        }
                    }
                    // The same centre rule as for rows; a sliver that passes between two centres
                    // covers nothing.
                    int col0 = std::max(r.x, static_cast<int>(std::ceil(left - 0.5f)));
                    int col1 = std::min(r.x + r.w - 1, static_cast<int>(std::floor(right - 0.5f)));
                    if (col1 < col0) continue;
                    uint8_t* line =
                        coverage.data() + static_cast<size_t>(row - r.y) * static_cast<size_t>(r.w);
                    // Only ever sets the byte, so overlapping triangles and masks add up.
                    std::fill(line + (col0 - r.x), line + (col1 - r.x) + 1, uint8_t{1});
                }
            }
        }
        return true;
    }

    // Draws the item alone into the scratch target, keeps the pixels its masks let through and
    // blends the rest over the frame.
    void DrawMasked(const DrawItem& item, int outW, int outH) {
        PixelRect r = OutputRect(item, outW, outH);
        if (item.maskInteraction == SpriteMaskInteraction::VisibleOutsideMask && !CutAroundMeshMasks(item, r))
            return;
        if (r.w <= 0 || r.h <= 0 || !EnsureScratch(r.w, r.h)) return;
        SDL_SetRenderTarget(renderer, scratch);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // The offset puts the corner of r at the scratch target's origin, so the target need only
        // be as large as the item's visible part.
        DrawPlain(item, static_cast<float>(r.x), static_cast<float>(r.y));
        std::vector<uint32_t> pixels(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
        // The target may be larger than r from an earlier item, so only the used corner is read.
        SDL_Rect read{0, 0, r.w, r.h};
        int ok = SDL_RenderReadPixels(renderer, &read, SDL_PIXELFORMAT_ARGB8888, pixels.data(), r.w * 4);
        // Set back before the result is checked, so a failed read does not leave later items
        // drawing into the scratch target.
        SDL_SetRenderTarget(renderer, nullptr);
        if (ok != 0) {
            Log::Error(std::string("Masked item could not be read back: ") + SDL_GetError());
            return;
        }
        bool inside = item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
        std::vector<uint8_t> coverage;
        bool rastered = RasterMeshMasks(item, r, coverage);
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                uint32_t& p =
                    pixels[static_cast<size_t>(y) * static_cast<size_t>(r.w) + static_cast<size_t>(x)];
                uint32_t a = p >> 24;
                // Nothing was drawn here, so the mask test would change nothing.
                if (a == 0) continue;
                // Goes back from the centre of the output pixel to the world, undoing the scale
                // first; the clip and the masks are tested in world units.
                Vector3 world = list->PixelToWorld({(static_cast<float>(r.x + x) + 0.5f) / scaleX,
                                                    (static_cast<float>(r.y + y) + 0.5f) / scaleY});
                if (item.clipped && !item.clip.Contains(world.x, world.y)) {
                    p = 0;
                    continue;
                }
                bool covered = rastered ? coverage[static_cast<size_t>(y) * static_cast<size_t>(r.w) +
                                                   static_cast<size_t>(x)] != 0
                                        : list->CoveredByMasks(item, {world.x, world.y});
                // An inside item keeps the covered pixels, an outside item the uncovered ones; the
                // rest are emptied.
                if (covered != inside) {
                    p = 0;
                    continue;
                }
                if (a == 255) continue;  // opaque: nothing to undo
                // Blending onto transparent black left the colour premultiplied.
                auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                // Dividing by the alpha restores the plain colour, since the blend onto the frame
                // multiplies by alpha again and would darken soft edges. A red of 200 at alpha 128
                // was stored as 100 and comes back as 25564 / 128 = 199.
                p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
            }
        }
        SDL_Rect area{0, 0, r.w, r.h};
        SDL_UpdateTexture(composite, &area, pixels.data(), r.w * 4);
        SDL_Rect dst{r.x, r.y, r.w, r.h};
        // Composite blends, so the emptied pixels leave the frame as it was.
        SDL_RenderCopy(renderer, composite, &area, &dst);
    }

    // Cuts drawing to a world rectangle; false when nothing of it is on the target.
    bool SetClip(const Rect& world) {
        // World y points up, so the top left pixel corner comes from y + height. The edges are
        // rounded as in AxisRect, so a clip and a quad with the same edges agree on the pixel. The
        // caller lifts the clip again after the item.
        Vector2 a = list->WorldToPixel({world.x, world.y + world.height, 0});
        Vector2 b = list->WorldToPixel({world.x + world.width, world.y, 0});
        int x0 = static_cast<int>(std::lround(a.x * scaleX)),
            y0 = static_cast<int>(std::lround(a.y * scaleY));
        int x1 = static_cast<int>(std::lround(b.x * scaleX)),
            y1 = static_cast<int>(std::lround(b.y * scaleY));
        if (x1 <= x0 || y1 <= y0) return false;
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(renderer, &r);
        return true;
    }

    // One camera's list over what the passes before it drew; the first clears the frame.
    void DrawPass(const DrawList& pass, bool first, int outW, int outH) {
        list = &pass;
        SDL_SetRenderTarget(renderer, nullptr);
        if (first || pass.clears) {
            // A list without a camera gives a black frame, and its items are skipped below because
            // there is no view to place them in.
            Color bg = pass.hasCamera ? pass.background : Color::black;
            SDL_Color c = ToSdl(bg);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
            SDL_RenderClear(renderer);
        }
        // Untextured geometry (plain UI rects, curtains) blends by the draw blend mode.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        if (pass.hasCamera && pass.pixelWidth > 0 && pass.pixelHeight > 0) {
            scaleX = static_cast<float>(outW) / static_cast<float>(pass.pixelWidth);
            scaleY = static_cast<float>(outH) / static_cast<float>(pass.pixelHeight);
            for (const DrawItem& item : pass.items) {
                // A flash can still show while the colour's alpha is zero on other terms, so only
                // items with neither are skipped here.
                if (item.color.a <= 0 && item.flash <= 0) continue;
                if (item.clipped && !item.masks.empty()) {
                    DrawMasked(item, outW, outH);  // the clip is applied with the masks
                    continue;
                }
                if (item.clipped && !SetClip(item.clip)) continue;
                // An item that shows only inside masks but has none linked falls through all three
                // branches and is not drawn.
                if (item.maskInteraction == SpriteMaskInteraction::None) {
                    DrawPlain(item, 0, 0);
                } else if (!item.masks.empty()) {
                    DrawMasked(item, outW, outH);
                } else if (item.maskInteraction == SpriteMaskInteraction::VisibleOutsideMask) {
                    DrawPlain(item, 0, 0);  // no mask covers it anywhere
                }
                if (item.clipped) SDL_RenderSetClipRect(renderer, nullptr);
            }
        }
        // The list belongs to the caller and is not kept past the pass.
        list = nullptr;
    }

    void Draw(std::span<const DrawList> passes) {
        // Counted before drawing, so every cache stamp made below carries this frame's number and
        // the scaled copies can recognise the frame before.
        ++frame;
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        // No passes still gives a black frame instead of leaving the last picture standing.
        if (passes.empty()) {
            static const DrawList nothing;
            DrawPass(nothing, true, outW, outH);
        }
        for (size_t i = 0; i < passes.size(); ++i) DrawPass(passes[i], i == 0, outW, outH);
        // SDL queues its draw calls; flushing writes them into the offscreen surface before
        // PixelAt or SaveScreenshot read it.
        SDL_RenderFlush(renderer);
        if (window) SDL_RenderPresent(renderer);
        // The sweeps come after the drawing, when everything used in this frame has its new stamp.
        SweepTints();
        SweepScaled();
        if (frame % 60 == 0) Sweep();
    }
};

SdlRenderBackend::SdlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlRenderBackend::~SdlRenderBackend() = default;

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Offscreen target size out of range: " + std::to_string(width) + "x" +
                   std::to_string(height));
        return nullptr;
    }
    // From here on an early return frees whatever was made so far through the Impl destructor.
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        Log::Error(std::string("Offscreen surface could not be created: ") + SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        Log::Error(std::string("Software renderer could not be created: ") + SDL_GetError());
        return nullptr;
    }
    impl->software = true;
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(std::move(impl)));
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForWindow(SDL_Window* window, bool software) {
    auto impl = std::make_unique<Impl>();
    impl->window = true;
    if (!software)
        impl->renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Reached when software was asked for or when no accelerated renderer could be made.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        Log::Error(std::string("Window renderer could not be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // The flag comes from the renderer actually obtained, not from the request, because it decides
    // whether Blit uses the tinted and scaled copies.
    impl->software = SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0 && info.name)
        SystemInfo::SetGraphicsDeviceName(info.name);
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(std::move(impl)));
}

void SdlRenderBackend::DrawPasses(std::span<const DrawList> passes) {
    impl_->Draw(passes);
}

// Only an offscreen backend has a surface, and RenderSystem relies on this answer to choose
// between saving directly and drawing the passes again.
bool SdlRenderBackend::keepsPixels() const {
    return impl_->surface != nullptr;
}

bool SdlRenderBackend::SaveScreenshot(const std::string& path) {
    if (!impl_->surface) {
        Log::Error("Screenshot not saved: " + path + " (this backend keeps no pixels)");
        return false;
    }
    if (IMG_SavePNG(impl_->surface, path.c_str()) != 0) {
        Log::Error("Screenshot not saved: " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    return true;
}

// One ARGB pixel of the offscreen surface, counted from the top left. Positions outside it, and a
// window backend, give 0, the same value as a fully transparent black pixel.
uint32_t SdlRenderBackend::PixelAt(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    SDL_LockSurface(s);
    uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
    SDL_UnlockSurface(s);
    return p;
}

// Borrowed: the backend still owns the renderer and destroys it with itself.
SDL_Renderer* SdlRenderBackend::sdlRenderer() const {
    return impl_->renderer;
}

}  // namespace engine
