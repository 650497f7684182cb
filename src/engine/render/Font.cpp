/*
 * Measures lines of text and renders them to coverage images with SDL_ttf. Both paths take an open
 * font from a cache keyed by point size, which starts SDL_ttf on first use and reads the file path
 * at each new open. The first failure to start or open switches that cache off for good; measuring
 * then falls back to box widths and rendering gives nothing. The path is shared by the whole
 * process and guarded by a mutex.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Every line is measured at this one size and divided by the font's height, so widths scale to any
// line height.
constexpr int kMeasureSize = 64;
constexpr float kBoxAdvance = 0.6f;

std::mutex gPathMutex;
// Returns a reference to the shared string, so the caller must hold gPathMutex while using it.
std::string& PathSetting() {
    static std::string path = Font::kDefaultPath;
    return path;
}

// Open fonts by point size, and whether the missing file was reported; one per engine.
class FontCache : public EngineSystem {
  public:
    // Fonts are closed first because SDL_ttf must still be running when they go.
    ~FontCache() override {
        for (auto& [size, font] : fonts)
            if (font) TTF_CloseFont(font);
        if (initialised) TTF_Quit();
    }

    TTF_Font* Open(int pointSize) {
        // Tested before the lookup, so after one failure even sizes already open answer null. The
        // cache keeps ownership of what it returns; callers must not close it.
        if (failed) return nullptr;
        if (auto it = fonts.find(pointSize); it != fonts.end()) return it->second;
        if (!initialised) {
            if (TTF_Init() != 0) {
                Fail(std::string("SDL_ttf could not start: ") + TTF_GetError());
                return nullptr;
            }
            initialised = true;
        }
        std::string file = Font::path();
        TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
        if (!font) {
            Fail("Font not found: " + file + " (" + TTF_GetError() + "); text is drawn as boxes");
            return nullptr;
        }
        fonts[pointSize] = font;
        return font;
    }

    void Fail(const std::string& message) {
        failed = true;
        Log::Error(message);
    }

    std::map<int, TTF_Font*> fonts;
    bool initialised = false;
    bool failed = false;
};

FontCache& Cache() {
    if (Engine::Exists()) return Engine::Get().System<FontCache>();
    // Serves callers outside an engine and lives until the program ends.
    static FontCache standalone;
    return standalone;
}

// A point size whose line height comes close to the wanted pixels (DejaVu's height is about
// 1.16 em); sizes are bucketed so the cache stays small.
int PointSizeFor(int lineHeightPixels) {
    // 100 pixels give 100 / 1.164 = 85.9, rounded to 86, which the next step lifts to 88. Up to 48
    // points each size keeps its own font.
    int pt = std::max(4, static_cast<int>(std::lround(lineHeightPixels / 1.164f)));
    if (pt > 48) pt = (pt + 3) / 4 * 4;
    return std::min(pt, 512);
}

}  // namespace

void Font::SetPath(std::string path) {
    std::lock_guard lock(gPathMutex);
    PathSetting() = std::move(path);
}

std::string Font::path() {
    std::lock_guard lock(gPathMutex);
    return PathSetting();
}

bool Font::Available() {
    return Cache().Open(kMeasureSize) != nullptr;
}

int Font::CountCharacters(std::string_view utf8) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: an accented letter stored
    // as C3 A9 counts once.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

float Font::MeasureLine(std::string_view utf8) {
    if (utf8.empty()) return 0;
    TTF_Font* font = Cache().Open(kMeasureSize);
    if (!font) return kBoxAdvance * static_cast<float>(CountCharacters(utf8));
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string line(utf8);
    int w = 0, h = 0;
    // A line that cannot be measured gets the box width, but the font stays in use for others.
    if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0 || TTF_FontHeight(font) <= 0)
        return kBoxAdvance * static_cast<float>(CountCharacters(utf8));
    return static_cast<float>(w) / static_cast<float>(TTF_FontHeight(font));
}

std::optional<TextImage> Font::Rasterize(std::string_view utf8, int lineHeightPixels) {
    if (utf8.empty() || lineHeightPixels <= 0) return std::nullopt;
    // The point size is approximate, so the image's height can differ from lineHeightPixels; its
    // real size is in the result.
    TTF_Font* font = Cache().Open(PointSizeFor(lineHeightPixels));
    if (!font) return std::nullopt;
    std::string line(utf8);
    // Drawn in white because only the alpha channel, the coverage, is kept.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::Error(std::string("Text could not be rendered: ") + TTF_GetError());
        return std::nullopt;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return std::nullopt;
    TextImage image;
    image.width = argb->w;
    image.height = argb->h;
    image.alpha.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    // Surface rows are pitch bytes apart and may be padded, while the result is packed with width
    // bytes per row.
    for (int y = 0; y < argb->h; ++y) {
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            image.alpha[static_cast<size_t>(y) * static_cast<size_t>(argb->w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

}  // namespace engine
