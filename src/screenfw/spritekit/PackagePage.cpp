/*
 * Keeps a page's level objects in one row-major list and lays them out as a grid centred on the
 * page's offset. Reset copies the grid size, instantiates only the objects still lacking, then
 * places each by its index, so a page can be refilled without rebuilding it. Item reads the same
 * list.
 */
#include "screenfw/spritekit/PackagePage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

engine::GameObject* PackagePage::Item(size_t index) const {
    if (levels.empty() || index >= levels.size()) return nullptr;
    return levels[index].get_if();
}

void PackagePage::Reset(const UIScrollPage& page) {
    // 1.
    packageWidth = page.packageWidth;
    packageHeight = page.packageHeight;
    const int w = packageWidth, h = packageHeight;
    const engine::Vector2 m = page.packageMargin, s = page.levelSize, o = page.packageOffset;
    // 2. Surplus objects stay where they are.
    while (static_cast<int>(levels.size()) < w * h) {
        engine::Ref<engine::GameObject> made = engine::Templates::Instantiate(page.levelTemplate, &transform());
        if (!made) break;  // the template's miss is logged; the grid is laid out as far as it goes
        levels.push_back(made);
    }
    // 3.
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            size_t at = static_cast<size_t>(j + i * w);
            // Indices only grow from here, so the first one past the list ends the whole layout.
            if (at >= levels.size()) return;
            engine::GameObject* obj = levels[at].get_if();
            if (!obj) continue;
            // Three columns of width 2 with margin 1 span 8, so their centres fall at -3, 0 and 3
            // before the offset.
            float x = s.x / 2 + (m.x + s.x) * static_cast<float>(j) -
                      (s.x * static_cast<float>(w) + m.x * static_cast<float>(w - 1)) / 2 + o.x;
            // Row 0 is the top one: y falls as i grows.
            float y = (s.y * static_cast<float>(h) + m.y * static_cast<float>(h - 1)) / 2 -
                      (m.y + s.y) * static_cast<float>(i) - s.y / 2 + o.y;
            obj->transform().SetLocalPosition({x, y, -1});
        }
}
