// The desktop attribution file: one JSON line per call with its kind, no key ever written, the
// install id made once and kept in the preferences store, organic conversion data reported to the
// callback object on an install's first start only, and a token given before the start kept until
// the start.
#include "sdk/attribution/Attribution.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guid.h"
#include "engine/core/Value.h"
#include "support/Services.h"

namespace {

using nlohmann::json;

class Receiver : public engine::Component {
  public:
    Receiver() {
        RegisterMessage("didReceiveConversionData",
                        [this](const engine::Value& v) { reports.push_back(v.AsString().value_or("")); });
    }
    std::vector<std::string> reports;
};

class AttributionFileTest : public support::ServicesTest {
  protected:
    std::vector<json> Lines() {
        std::ifstream in(engine::DataFolder::Path() / "attribution.log");
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    std::string Text() {
        std::ifstream in(engine::DataFolder::Path() / "attribution.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(AttributionFileTest, FirstStartReportsOrganicOnceAndKeepsTheInstallId) {
    auto object = engine::GameObject::Create("Callbacks");
    auto* receiver = object->AddComponent<Receiver>();
    {
        sdk::FileAttribution first;
        first.UpdateUninstallToken("early-token");
        first.SetDeveloperKey("secret-dev-key");
        first.Start("secret-dev-key", "Callbacks");
        first.TrackRichEvent("af_level1_played", {{"z", "1"}, {"a", "2"}});
    }
    Frames();
    EXPECT_EQ(receiver->reports, (std::vector<std::string>{sdk::FileAttribution::kFirstLaunchReport}));
    const std::string id = engine::Preferences::GetString(sdk::FileAttribution::kInstallIdKey);
    EXPECT_TRUE(engine::Guid::IsV4Text(id)) << id;

    // The next launch: the same id, no report.
    sdk::FileAttribution second;
    second.Start("secret-dev-key", "Callbacks");
    EXPECT_EQ(second.InstallId(), id);
    second.StopTracking(true);
    Frames();
    EXPECT_EQ(receiver->reports.size(), 1u);

    std::vector<std::string> kinds;
    for (const json& line : Lines()) {
        ASSERT_TRUE(line.contains("time"));
        kinds.push_back(line["kind"]);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"developer_key", "start", "uninstall_token", "install_id",
                                               "event", "start", "stop"}));
    EXPECT_EQ(Lines()[2]["token"], "early-token") << "kept until the start";
    EXPECT_NE(Text().find(R"("values":{"z":"1","a":"2"})"), std::string::npos) << "insertion order";
    EXPECT_EQ(Text().find("secret-dev-key"), std::string::npos);
    EXPECT_EQ(Lines()[6]["stopped"], true);
    engine::GameObject::DestroyImmediate(object.get());
}

TEST_F(AttributionFileTest, AReportForAGoneObjectIsDropped) {
    sdk::FileAttribution file;
    file.Start("", "NoSuchObject");
    Frames(2);  // nothing to reach, nothing thrown
    EXPECT_FALSE(Log().ContainsSubstring("xception"));
}

}  // namespace
