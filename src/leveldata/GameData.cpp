#include "leveldata/GameData.h"

namespace Data {

Json GameData::ToJson() const {
    Json out = Json::object();
    out["TotalClearedLevelCount"] = TotalClearedLevelCount;
    out["StraightWinCount"] = StraightWinCount;
    out["RecentPlayedLevel"] = RecentPlayedLevel;
    Json items = Json::array();
    for (bool unlocked : itemUnlocked) items.push_back(unlocked);
    out["itemUnlocked"] = std::move(items);
    out["boosterUnlocked"] = boosterUnlocked;
    Json list = Json::array();
    for (const auto& q : quests) {
        Json quest = Json::object();
        quest["isClear"] = q.isClear;
        quest["index"] = q.index;
        quest["collectCount"] = q.collectCount;
        list.push_back(std::move(quest));
    }
    out["quests"] = std::move(list);
    // A saved game record is a holder written at the top of its text: its key is the empty path.
    out["key"] = "";
    return out;
}

GameData GameData::FromJson(const Json& object) {
    GameData r;
    json::Read(object, "TotalClearedLevelCount", r.TotalClearedLevelCount);
    json::Read(object, "StraightWinCount", r.StraightWinCount);
    json::Read(object, "RecentPlayedLevel", r.RecentPlayedLevel);
    json::Read(object, "itemUnlocked", r.itemUnlocked);
    json::Read(object, "boosterUnlocked", r.boosterUnlocked);
    if (auto it = object.find("quests"); it != object.end() && !it->is_null()) {
        if (!it->is_array()) throw RecordJsonError("member \"quests\" is not an array");
        std::vector<Quest> quests;
        for (const auto& q : *it) {
            if (!q.is_object())
                throw RecordJsonError("member \"quests\" holds a value that is not an object");
            Quest quest;
            json::Read(q, "isClear", quest.isClear);
            json::Read(q, "index", quest.index);
            json::Read(q, "collectCount", quest.collectCount);
            quests.push_back(quest);
        }
        r.quests = std::move(quests);
    }
    if (auto it = object.find("key"); it != object.end() && !it->is_null()) {
        if (!it->is_string()) throw RecordJsonError("member \"key\" is not a string");
        r.key = it->get<std::string>();
    }
    if (r.itemUnlocked.size() < static_cast<size_t>(kItemCount)) r.itemUnlocked.resize(kItemCount, false);
    if (r.quests.size() < static_cast<size_t>(kQuestCount)) r.quests.resize(kQuestCount);
    return r;
}

}  // namespace Data
