/*
 * Binds a level's goals to a fixed set of widgets and passes count events on to them.
 * UpdateMission first drops the old subscription and names, then fills widgets in list order,
 * subscribes to the relay and lays out the row. The goal key made by MissionHelper is the link: it
 * is stored as the widget's name and compared with the key each event carries. The queries read
 * the widgets' own counts, so they are meaningful only after an update.
 */
#include "screens/play/MissionHandler.h"

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "leveldata/Level.h"
#include "screens/play/MissionHelper.h"

std::string MissionHandler::GetMissionIcon(int missionIndex, int missionType) {
    return MissionHelper::GetMissionSpriteName(missionIndex, missionType);
}

void MissionHandler::UpdateMission() {
    GameManager* gm = SLFUtils::GM();
    if (gm && gm->CurrentLevel) {
        UpdateMission(*gm->CurrentLevel);
    } else {
        // With no level the names are cleared and the row is laid out with a count of 0, which
        // hides the widgets. Lookups then find nothing and IsClearedAllMission returns true.
        DeleteEvent();
        for (auto& item : missionItems)
            if (MissionItem* m = item.get_if()) m->ClearInfo();
        std::vector<engine::GameObject*> objects;
        for (auto& item : missionItems) objects.push_back(item.get_if() ? &item->gameObject() : nullptr);
        MissionHelper::SetMissionPosition(objects, 0, kInterval, false);
    }
}

void MissionHandler::UpdateMission(const Data::Level& level) {
    DeleteEvent();
    for (auto& item : missionItems)
        if (MissionItem* m = item.get_if()) m->ClearInfo();

    size_t next = 0;
    int shown = 0;
    if (level.missionDatas) {
        for (const Data::MissionData& goal : *level.missionDatas) {
            if (shown >= MAX_COUNT) break;
            const std::string key = MissionHelper::MissionKey(goal);
            // An unknown goal is skipped before a widget is taken, so it leaves no gap in the row
            // and does not count towards MAX_COUNT.
            if (key.empty()) {
                engine::Log::Warning("MissionHandler.UpdateMission : unknown mission " +
                                     std::to_string(goal.missionIndex) + " skipped.");
                continue;
            }
            while (next < missionItems.size() && !missionItems[next].get_if()) ++next;
            // Running out of widgets ends the list early, even with fewer than MAX_COUNT goals
            // shown.
            if (next >= missionItems.size()) break;
            MissionItem& item = *missionItems[next++].get_if();
            item.gameObject().SetActive(true);
            item.SetInfo(key, GetMissionIcon(goal.missionIndex, goal.missionType), goal.missionCount, 1.0f);
            ++shown;
        }
    }
    // The callback holds a bare this pointer, so the subscription must not outlive the handler.
    // DeleteEvent ends it in OnDestroy and before each rebuild.
    countSubscription = SLFRelay::OnChangeMissionRemainCount.Subscribe(
        [this](const std::string& key) { ChangeMissionRemainCount(key); });
    std::vector<engine::GameObject*> objects;
    for (auto& item : missionItems) objects.push_back(item.get_if() ? &item->gameObject() : nullptr);
    MissionHelper::SetMissionPosition(objects, shown, kInterval, false);
}

// Cleared widgets have an empty name and are passed over, so an empty key matches nothing. If two
// widgets carry the same key, the first one is returned.
MissionItem* MissionHandler::GetMissionItem(const std::string& itemName) const {
    for (const auto& item : missionItems)
        if (MissionItem* m = item.get_if(); m && !m->MissionName().empty() && m->MissionName() == itemName) return m;
    return nullptr;
}

bool MissionHandler::IsContainTarget(const std::string& itemName) const {
    return GetMissionItem(itemName) != nullptr;
}

// False also when no widget carries the name, so a false result does not prove the goal is still
// open.
bool MissionHandler::IsClearedMission(const std::string& missionName) const {
    const MissionItem* item = GetMissionItem(missionName);
    return item && item->IsClearedMission();
}

// Hidden widgets are passed over because ClearInfo empties only the name: a widget left from an
// earlier level may still hold a count above 0.
bool MissionHandler::IsClearedAllMission() const {
    for (const auto& item : missionItems)
        if (const MissionItem* m = item.get_if(); m && m->gameObject().activeSelf() && m->RemainCount() > 0)
            return false;
    return true;
}

std::vector<MissionItem*> MissionHandler::ShownItems() const {
    std::vector<MissionItem*> out;
    for (const auto& item : missionItems)
        if (MissionItem* m = item.get_if(); m && !m->MissionName().empty()) out.push_back(m);
    return out;
}

void MissionHandler::DeleteEvent() {
    countSubscription.Reset();
}

// A key no widget has is ignored.
void MissionHandler::ChangeMissionRemainCount(const std::string& targetName) {
    if (MissionItem* item = GetMissionItem(targetName)) item->AnimateGain();
}
