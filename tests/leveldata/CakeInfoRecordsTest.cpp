// levelc writes the info records of cake cells from the declared names of a readable source.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "leveldata/CakeInfoRecords.h"

namespace {

using Json = engine::json::Json;

// A root with one level holding one panel entry of the kind with the info given.
Json RootWith(int kind, const std::string& info) {
    Json entry = {{"layer", 0}, {"index", kind}, {"param", {{"strength", 1}, {"color", 0}}}};
    entry["param"]["info"] = Json::parse(info);
    Json level = {{"boardDatas", Json::array({{{"entityDatas", Json::array({entry})}}})}};
    return {{"themes", Json::array({{{"levels", Json::array({level})}}})}};
}

TEST(CakeInfoRecordsTest, WritesEachKindUnderTheNamesThePlayReads) {
    struct Case {
        int kind;
        const char* source;
        const char* written;  // the info after writing
        const char* issue;    // the start of the first issue's message; none when empty
    };
    const Case cases[] = {
        {22, R"({"Type":"LB","groupIndexs":[30,31,39,40]})", R"({"t":"LB","gi":[30,31,39,40]})", ""},
        {22, R"({"t":"RU","gi":[30,31,39,40]})", R"({"t":"RU","gi":[30,31,39,40]})", ""},
        {22, R"({"Type":"XX","groupIndexs":[30,31,39,40]})", R"({"t":"XX","gi":[30,31,39,40]})",
         "must be one of"},
        {22, R"({"Type":"LB","groupIndexs":[30,31,81]})", R"({"t":"LB","gi":[30,31,81]})", "must be four"},
        {22, R"({"Type":"LB","t":"RB"})", R"({})", "gives both"},
        {33, R"({"Index":2})", R"({"i":2})", ""},
        {33, R"({"Index":4})", R"({"i":4})", "must be 0..3"},
        {30, R"({"Index":1})", R"({"Index":1})", ""},
        {30, R"({"Idx":1})", R"({})", "not a member"},
        {8, R"({"Index":1})", R"({"Index":1})", ""},  // other kinds keep their info
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Json root = RootWith(c.kind, c.source);
        auto issues = tools::WriteCakeInfoRecords(root);
        const Json& info = root["themes"][0]["levels"][0]["boardDatas"][0]["entityDatas"][0]["param"]["info"];
        EXPECT_EQ(info, Json::parse(c.written));
        if (*c.issue == 0) {
            EXPECT_TRUE(issues.empty());
        } else {
            ASSERT_FALSE(issues.empty());
            EXPECT_EQ(issues[0].message.rfind(c.issue, 0), 0u) << issues[0].message;
            EXPECT_EQ(issues[0].path.rfind("themes[0].levels[0].boardDatas[0].entityDatas[0].param.info", 0),
                      0u);
        }
    }
}

}  // namespace
