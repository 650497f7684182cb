#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/render/AssetSprites.h"
#include "engine/render/RenderFixture.h"
#include "support/TempDir.h"

using engine::Color;
using engine::LogType;
using engine::Sprites;

namespace {

// An assets folder of the test's own; the real one comes back afterwards.
struct AssetsFolder {
    support::TempDir dir;
    floe_test::TestEngine t;
    // The sprites folder has to exist before Write or WritePng is called, since opening a file
    // there does not create its folder.
    AssetsFolder() {
        std::filesystem::create_directories(dir / "sprites");
        engine::Resources::SetRoot(dir.Path());
    }
    // The destructor body runs before the members are destroyed, so the root stops pointing at the
    // temporary folder while that folder still exists.
    ~AssetsFolder() { engine::Resources::ResetRoot(); }
    void Write(const std::string& path, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read at once.
        std::ofstream(dir / path, std::ios::binary) << text;
    }
    void WritePng(const std::string& path, int w, int h, uint32_t argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        IMG_SavePNG(s, (dir / path).c_str());
        SDL_FreeSurface(s);
    }
};

TEST(Sprites, UnknownNameIsNoneAndQuiet) {
    floe_test::TestEngine t;
    EXPECT_EQ(Sprites::Find("no_such_sprite"), nullptr);
    EXPECT_EQ(Sprites::Find(""), nullptr);
    EXPECT_TRUE(t.log.Entries().empty());
}

TEST(Sprites, MissingSpritePlaceholderIsLoggedOnceAndVisible) {
    floe_test::TestEngine t;
    auto a = Sprites::FindOrPlaceholder("no_such_sprite");
    auto b = Sprites::FindOrPlaceholder("no_such_sprite");
    ASSERT_NE(a, nullptr);
    // The second call hands back the very same sprite, and the single warning below covers both
    // calls.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->placeholder);
    EXPECT_EQ(t.log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(
        t.log.Contains(LogType::Warning,
                       "Sprite not found: no_such_sprite (no sprites/no_such_sprite.png and no entry in "
                       "sprites/sprites.json; drawing a placeholder)"));
    EXPECT_EQ(a->texture->GetPixel(0, 0), Color::magenta.ToArgb32());
    Sprites::FindOrPlaceholder("another_missing");
    // The once-only rule holds per name, so a different missing name gets a warning of its own.
    EXPECT_EQ(t.log.Count(LogType::Warning), 2u);
}

TEST(Sprites, AtlasesAreAskedInOrder) {
    floe_test::TestEngine t;
    auto first = std::make_shared<engine::MemorySpriteAtlas>("first");
    auto second = std::make_shared<engine::MemorySpriteAtlas>("second");
    first->Add(floe_test::SolidSprite("shared", Color::red));
    second->Add(floe_test::SolidSprite("shared", Color::blue));
    second->Add(floe_test::SolidSprite("only_second", Color::green));
    second->Add(floe_test::SolidSprite("block_r", Color::green));  // the assets folder is asked first
    Sprites::AddAtlas(first);
    Sprites::AddAtlas(second);
    EXPECT_EQ(Sprites::Find("shared")->texture->GetPixel(0, 0), Color::red.ToArgb32());
    EXPECT_EQ(Sprites::Find("only_second")->texture->GetPixel(0, 0), Color::green.ToArgb32());
    EXPECT_NE(Sprites::Find("block_r")->texture->GetPixel(64, 64), Color::green.ToArgb32());
    // With the first atlas gone, the same name falls through to the second, so the earlier answer
    // must not stick.
    Sprites::RemoveAtlas(first.get());
    EXPECT_EQ(Sprites::Find("shared")->texture->GetPixel(0, 0), Color::blue.ToArgb32());
}

// One good circle, one good half-transparent rectangle and three entries that each break in a
// different way: an unknown shape, a size that is too large and a colour that cannot be read.
TEST(Sprites, ManifestEntriesBecomePlaceholderArt) {
    AssetsFolder f;
    f.Write("sprites/sprites.json", R"({
        "pixelsPerUnit": 50,
        "sprites": {
            "dot": {"shape": "circle", "color": "FF0000", "size": 32, "label": "7"},
            "wide": {"shape": "square", "color": "00FF0080", "size": [40, 20], "pivot": [0, 0], "pixelsPerUnit": 20},
            "odd": {"shape": "blob", "color": "FF0000"},
            "huge": {"size": 100000},
            "pale": {"color": "not-a-colour"}
        }})");
    auto dot = Sprites::Find("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->width, 32);
    // 32 pixels at the manifest's 50 per unit: 32 / 50 = 0.64.
    EXPECT_FLOAT_EQ(dot->worldSize().x, 0.64f);
    EXPECT_EQ(dot->texture->GetPixel(0, 0) >> 24, 0u);      // outside the circle
    EXPECT_EQ(dot->texture->GetPixel(5, 16), 0xFFFF0000u);  // the fill
    // The centre is at (16, 16) with a radius of 16, so this pixel lies 15 out, in the rim, while
    // (5, 16) lies 11 out, in the fill.
    Color rim = Color::FromArgb32(dot->texture->GetPixel(16, 1));
    EXPECT_LT(rim.r, 0.9f);  // a darker rim
    EXPECT_GT(rim.r, 0.5f);
    int labelPixels = 0;  // the white "7"
    // The red fill and its rim have next to no green, so high green picks out the label alone.
    for (uint32_t p : dot->texture->pixels()) labelPixels += Color::FromArgb32(p).g > 0.9f;
    EXPECT_GT(labelPixels, 10);
    auto wide = Sprites::Find("wide");
    // The entry's own 20 pixels per unit beats the shared 50: 40 / 20 = 2.
    EXPECT_EQ(wide->worldSize().x, 2.f);
    EXPECT_EQ(wide->localBounds().min(), (engine::Vector3{0, 0, 0}));
    // The manifest puts alpha last (00FF0080), the texture keeps it first (80 00FF00).
    EXPECT_EQ(wide->texture->GetPixel(20, 10), 0x8000FF00u);
    for (const char* bad : {"odd", "huge", "pale"}) {
        EXPECT_EQ(Sprites::Find(bad), nullptr) << bad;
        EXPECT_EQ(Sprites::Find(bad), nullptr) << bad;  // asked twice, logged once
    }
    // Six lookups, three errors: a failed entry is remembered.
    EXPECT_EQ(f.t.log.Count(LogType::Error), 3u);
    EXPECT_TRUE(f.t.log.ContainsSubstring("Sprite manifest entry odd: unknown shape"));
}

TEST(Sprites, PngWinsOverTheManifestAndABrokenOneFallsBack) {
    AssetsFolder f;
    f.Write("sprites/sprites.json", R"({"sprites": {"both": {"size": 64}, "broken": {"size": 16}}})");
    f.WritePng("sprites/both.png", 8, 4, 0xFF112233);
    f.Write("sprites/broken.png", "not a png at all");
    auto both = Sprites::Find("both");
    ASSERT_NE(both, nullptr);
    // 8 pixels wide shows that the PNG answered, as the manifest entry would have given 64.
    EXPECT_EQ(both->width, 8);
    EXPECT_EQ(both->height, 4);
    EXPECT_EQ(both->texture->GetPixel(3, 2), 0xFF112233u);
    auto broken = Sprites::Find("broken");
    ASSERT_NE(broken, nullptr);
    // The manifest's 16 shows the fallback; the entry gives neither shape nor colour, so both are
    // optional.
    EXPECT_EQ(broken->width, 16);
    EXPECT_TRUE(f.t.log.ContainsSubstring("Sprite image unreadable: sprites/broken.png"));
}

TEST(Sprites, MalformedManifestIsLoggedAndNothingIsFound) {
    AssetsFolder f;
    f.Write("sprites/sprites.json", "{ \"sprites\": ");
    EXPECT_EQ(Sprites::Find("anything"), nullptr);
    EXPECT_TRUE(f.t.log.Contains(LogType::Error,
                                 "Sprite manifest malformed: sprites/sprites.json (no placeholder art)"));
}

TEST(Sprites, EveryShippedManifestEntryLoads) {
    floe_test::TestEngine t;
    auto text = engine::Resources::ReadText("sprites/sprites.json");
    ASSERT_TRUE(text);
    auto json = nlohmann::json::parse(*text);
    for (auto& [name, entry] : json["sprites"].items()) {
        auto sprite = Sprites::Find(name);
        // Find is used and not FindOrPlaceholder, so an entry that fails to load shows up as null.
        ASSERT_NE(sprite, nullptr) << name;
        // The middle pixel must have some alpha, which catches pictures that load but come out
        // blank.
        EXPECT_GT(sprite->texture->GetPixel(sprite->width / 2, sprite->height / 2) >> 24, 0u) << name;
    }
    EXPECT_EQ(t.log.Count(LogType::Error), 0u);
}

}  // namespace
