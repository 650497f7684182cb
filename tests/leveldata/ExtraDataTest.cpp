/*
 * Checks both directions of the conversion between parameter text and the parameter records.
 * Reading goes through TryParse, which returns nothing for bad text, or Parse, which logs an error
 * and returns defaults; writing goes through ToText. The expected strings fix the short member
 * names and their order, so changing either breaks these tests.
 */
#include "leveldata/ExtraData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

TEST(ExtraData, ReadsShortNamesAndKeepsDefaultsForTheRest) {
    auto panel = ExtraData::TryParse(R"({"s":3,"c":0})");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->strength, 3);
    EXPECT_EQ(panel->color, 0);
    EXPECT_FALSE(panel->info);

    // p carries JSON text inside a JSON string, so one level of escaping is removed on reading and
    // info holds {"i":[1,2]}.
    auto piece = ExtraData::TryParse(R"({"c":2,"strength":9,"p":"{\"i\":[1,2]}"})");
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->color, 2);
    EXPECT_EQ(piece->strength, 0) << "declared names are not read";
    EXPECT_EQ(piece->info, R"({"i":[1,2]})");

    auto bomb = ExtraDataWithFallbackTime::TryParse(R"({"c":1,"f":7})");
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->color, 1);
    EXPECT_EQ(bomb->fallbackTime, 7);

    auto portal = ExtraDataWithPortal::TryParse(R"({"pt":2,"pi":4})");
    ASSERT_TRUE(portal);
    EXPECT_EQ(portal->portalType, ExtraDataWithPortal::OUT);
    EXPECT_EQ(portal->portalIndex, 4);

    auto preset = ExtraPresetData::TryParse(R"({"i":1,"c":2,"x":5,"y":1})");
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->index, 1);
    EXPECT_EQ(preset->color, 2);
    EXPECT_EQ(preset->posx, 5);
    EXPECT_EQ(preset->posy, 1);
    EXPECT_EQ(ExtraPresetData::TryParse(R"({"i":0,"c":4,"x":3})")->posy, 0);
}

TEST(ExtraData, EditorNestedInfoIsKeptAsText) {
    EXPECT_EQ(ExtraData::TryParse(R"({"p":{"gi":[1,2]}})")->info, R"({"gi":[1,2]})");
}

TEST(ExtraData, BadTextsGiveNoneOrLoggedDefaults) {
    // The first two texts are not complete JSON, the next two are JSON but not objects, and the
    // last two are objects holding a value of the wrong type.
    for (const char* text : {"", "{", "[]", "3", R"({"s":"3"})", R"({"p":5})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ExtraData::TryParse(text));
        engine::LogCapture log;
        ExtraData d = ExtraData::Parse(text);
        EXPECT_EQ(d.strength, 0);
        EXPECT_EQ(d.color, 0);
        EXPECT_TRUE(log.Contains(engine::LogType::Error,
                                 std::string("ExtraData : malformed parameter text - ") + text));
    }
}

TEST(ExtraData, TextsAreWrittenInShortNames) {
    ExtraData d;
    d.strength = -1;
    d.color = 3;
    EXPECT_EQ(d.ToText(), R"({"s":-1,"c":3})");
    // p is left out while info is unset. Once set, it is written as an escaped string and not as a
    // nested object, although TryParse takes both.
    d.info = R"({"t":1})";
    EXPECT_EQ(d.ToText(), R"({"s":-1,"c":3,"p":"{\"t\":1}"})");

    ExtraDataWithFallbackTime bomb;
    bomb.color = 1;
    bomb.fallbackTime = 7;
    EXPECT_EQ(bomb.ToText(), R"({"s":0,"c":1,"f":7})");

    ExtraDataWithPortal portal;
    portal.portalType = ExtraDataWithPortal::IN;
    portal.portalIndex = 2;
    EXPECT_EQ(portal.ToText(), R"({"s":0,"c":0,"pt":1,"pi":2})");

    ExtraPresetData preset;
    preset.posx = 3;
    preset.color = 4;
    EXPECT_EQ(preset.ToText(), R"({"i":0,"c":4,"x":3,"y":0})");
    EXPECT_EQ(ExtraPresetData::TryParse(preset.ToText())->posx, 3);
}

}  // namespace
