/*
 * Reads and writes a text mesh's sorting order, crops textures to their visible pixels and formats
 * durations. The helpers are static and keep no state between calls; Trim works through the
 * caller's pointer, which it redirects to a new texture.
 */
#include "modules/utility/Extensions.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace OrvModule::Utility {

void TextMeshExtension::SetSortingOrder(engine::TextMesh* textMesh, int order) {
    if (!textMesh) {
        engine::Log::Error("TextMeshExtension.SetSortingOrder : renderer not found");
        return;
    }
    textMesh->sortingOrder = order;
}

int TextMeshExtension::GetSortingOrder(engine::TextMesh* textMesh, int) {
    if (!textMesh) {
        engine::Log::Error("TextMeshExtension.GetSortingOrder : renderer not found");
        return 0;
    }
    return textMesh->sortingOrder;
}

void Texture2DExtension::Trim(engine::TexturePtr& texture) {
    if (!texture) return;
    const int w = texture->width(), h = texture->height();
    // The bounds start inside out, so the first visible pixel sets all four, and maxX still at -1
    // afterwards means none was found.
    int minX = w, maxX = -1, minY = h, maxY = -1;
    // Alpha is the top byte of the packed pixel, so a non-zero value after the shift by 24 counts
    // as visible.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (texture->GetPixel(x, y) >> 24) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // Nothing visible: a negative size would follow.
    if (maxX < 0) return;
    // Both bounds are inclusive, hence the + 1: columns 2 to 5 give a width of 4.
    const int tw = maxX - minX + 1, th = maxY - minY + 1;
    std::vector<uint32_t> block;
    block.reserve(static_cast<size_t>(tw) * th);
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) block.push_back(texture->GetPixel(x, y));
    // Only the caller's pointer moves to the cropped copy; other holders of the old texture keep
    // the full size.
    texture = std::make_shared<engine::Texture>(texture->name(), tw, th, std::move(block));
}

std::string TimeSpanExtension::ToPrettyString(std::chrono::milliseconds timeSpan) {
    using namespace std::chrono;
    char text[48];
    // Strictly more than a day: exactly 24 hours prints "24:00:00", while 49 hours prints "2
    // days".
    if (timeSpan > hours(24)) {
        std::snprintf(text, sizeof text, "%lld days",
                      static_cast<long long>(duration_cast<hours>(timeSpan).count() / 24));
        return text;
    }
    // Fractions of a second are dropped: 3725.9 seconds become 3725 and print as "01:02:05".
    long long totalSeconds = duration_cast<seconds>(timeSpan).count();
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", totalSeconds / 3600, totalSeconds / 60 % 60,
                  totalSeconds % 60);
    return text;
}

}  // namespace OrvModule::Utility
