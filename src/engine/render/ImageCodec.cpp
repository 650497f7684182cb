/*
 * Converts between encoded image bytes and textures through SDL surfaces, entirely in memory.
 * Decoding brings whatever SDL2_image loads to 32-bit ARGB and copies it into a packed pixel
 * array. Encoding wraps the texture's pixels without copying them and lets the PNG writer append
 * to a byte vector through a custom stream. Failures return nothing and put the reason in the
 * optional error string.
 */
#include "engine/render/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <limits>

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// An SDL stream that appends what is written to a byte vector.
struct VectorStream {
    // The stream keeps only a pointer to out, so the vector must outlive it. The callbacks are
    // plain function pointers and cannot capture, which is why each finds the vector through the
    // stream's own data field.
    static SDL_RWops* Open(std::vector<uint8_t>& out) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &out;
        rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(Bytes(self).size()); };
        rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
            // The PNG writer only appends; it asks for the position, never moves back.
            if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
                return static_cast<Sint64>(Bytes(self).size());
            return -1;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        // The return value counts objects, not bytes: size 1 and num 100 append 100 bytes and
        // return 100. A smaller number would tell the writer that it failed.
        rw->write = [](SDL_RWops* self, const void* ptr, size_t size, size_t num) -> size_t {
            const auto* p = static_cast<const uint8_t*>(ptr);
            Bytes(self).insert(Bytes(self).end(), p, p + size * num);
            return num;
        };
        rw->close = [](SDL_RWops* self) -> int {
            // Frees the stream alone; the bytes stay with the caller's vector.
            SDL_FreeRW(self);
            return 0;
        };
        return rw;
    }
    static std::vector<uint8_t>& Bytes(SDL_RWops* rw) {
        return *static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    }
};

}  // namespace

TexturePtr ImageCodec::Decode(std::string_view bytes, std::string name, std::string* error) {
    // SDL takes the length as an int, so larger input is refused before the cast could cut it
    // short.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        SetError(error, bytes.empty() ? "no bytes" : "too large");
        return nullptr;
    }
    // SDL reads the bytes in place; they must stay valid until loading ends.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL2_image close the stream, on failure too, so it is not freed here.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        SetError(error, std::string("not an image (") + IMG_GetError() + ")");
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        SetError(error, std::string("not an image (") + SDL_GetError() + ")");
        return nullptr;
    }
    const int w = argb->w, h = argb->h;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
        // Rows are copied one by one because pitch may exceed the row's own bytes: 3 pixels take
        // 12 bytes, but the next row can start later.
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return std::make_shared<Texture>(std::move(name), w, h, std::move(pixels));
}

std::optional<std::vector<uint8_t>> ImageCodec::EncodePng(const Texture& texture, std::string* error) {
    const auto& pixels = texture.pixels();
    // The surface below trusts width and height, so a short pixel array would be read past its
    // end. A 4 by 4 texture needs at least 16 pixels.
    if (texture.width() <= 0 || texture.height() <= 0 ||
        pixels.size() < static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height())) {
        SetError(error, "empty image");
        return std::nullopt;
    }
    // The surface borrows the texture's pixels, so the texture must outlive it. The const_cast
    // only satisfies SDL's signature, as saving does not write to them. Pixels are packed, so the
    // pitch is width times 4.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()),
                                                              texture.width(), texture.height(), 32,
                                                              texture.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    SDL_RWops* rw = VectorStream::Open(out);
    // Saving closes the stream whether or not it succeeds, so rw must not be used after this.
    const bool ok = rw && IMG_SavePNG_RW(surface, rw, 1) == 0;
    SDL_FreeSurface(surface);
    // A writer that reports success but leaves no bytes counts as failed too.
    if (!ok || out.empty()) {
        SetError(error, std::string("PNG encoder failed (") + IMG_GetError() + ")");
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
