/*
 * Turns the player's global progress into its saved JSON text and back. Both directions use the
 * same member names, and the quests go through a matching pair of helpers that handle one element
 * each. A member added to one side must be added to the other, or it will not survive a save and
 * load.
 */
#include "leveldata/GameData.h"

namespace Data {
namespace {

void WriteQuest(engine::json::Writer& w, const GameData::Quest& q) {
    w.Field("isClear", q.isClear).Field("index", q.index).Field("collectCount", q.collectCount);
}

void ReadQuest(engine::json::Reader& r, GameData::Quest& q) {
    r.Field("isClear", q.isClear).Field("index", q.index).Field("collectCount", q.collectCount);
}

}  // namespace

std::string GameData::ToText() const {
    engine::json::Writer w;
    w.Field("TotalClearedLevelCount", TotalClearedLevelCount).Field("StraightWinCount", StraightWinCount);
    w.Field("RecentPlayedLevel", RecentPlayedLevel).Field("itemUnlocked", itemUnlocked);
    w.Field("boosterUnlocked", boosterUnlocked).Field("quests", quests, WriteQuest);
    // A saved game record is a holder written at the top of its text: its key is the empty path.
    w.Field("key", std::string());
    return w.Text();
}

GameData GameData::FromJson(const Json& object) {
    GameData r;
    engine::json::Reader in(object);
    in.Field("TotalClearedLevelCount", r.TotalClearedLevelCount)
        .Field("StraightWinCount", r.StraightWinCount);
    in.Field("RecentPlayedLevel", r.RecentPlayedLevel).Field("itemUnlocked", r.itemUnlocked);
    in.Field("boosterUnlocked", r.boosterUnlocked).Field("quests", r.quests, ReadQuest).Field("key", r.key);
    // Three saved flags become five, the last two false; a longer array keeps its extra entries.
    if (r.itemUnlocked.size() < static_cast<size_t>(kItemCount)) r.itemUnlocked.resize(kItemCount, false);
    // Added quests take the Quest defaults, so their collectCount is -1 rather than 0.
    if (r.quests.size() < static_cast<size_t>(kQuestCount)) r.quests.resize(kQuestCount);
    return r;
}

}  // namespace Data
