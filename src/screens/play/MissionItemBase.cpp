/*
 * Fills the item face or the score face of a goal widget from level data. SetInfo picks the face
 * and records it in isScoreMission, which SetRemainCountInContinuePopup reads later to find the
 * right number, so SetInfo has to come first. The helpers do nothing for an unset object or a
 * missing component, which lets a layout leave parts out.
 */
#include "screens/play/MissionItemBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modules/utility/SpriteCacheManager.h"
#include "screens/play/MissionHelper.h"

using OrvModule::Utility::SpriteCacheManager;

engine::Image* MissionItemBase::Icon() const {
    engine::GameObject* object = imageIcon.get_if();
    return object ? object->GetComponent<engine::Image>() : nullptr;
}

engine::Text* MissionItemBase::TextOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.get_if();
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void MissionItemBase::SetText(const engine::Ref<engine::GameObject>& object, int value) {
    if (engine::Text* t = TextOf(object)) t->text = std::to_string(value);
}

void MissionItemBase::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(shown);
}

void MissionItemBase::SetInfo(const Data::MissionData& missionData) {
    isScoreMission = missionData.missionIndex == static_cast<int>(MISSION::REACH_SCORE);
    Show(mission, !isScoreMission);
    Show(score, isScoreMission);
    if (isScoreMission) {
        SetText(scoreText, missionData.missionCount);
        // The score face has no goal icon to set, so the icon and the item count keep their old
        // contents on the hidden face.
        return;
    }
    if (engine::Image* icon = Icon()) {
        auto* cache = SpriteCacheManager::Instance();
        const std::string name = MissionHelper::GetMissionSpriteName(missionData.missionIndex, missionData.missionType);
        icon->SetSprite(cache ? cache->GetSprite(name) : nullptr);
    }
    // A virtual call: in a MissionItem it also updates the tick and hides a count of 0.
    SetRemainCount(missionData.missionCount);
}

void MissionItemBase::SetRemainCount(int remainCount) {
    SetText(textCount, remainCount);
}

// Tick and number exclude each other: 3 left shows "3" without ticks, while 0 shows the ticks and
// hides the number, whose old text stays.
void MissionItemBase::SetRemainCountInContinuePopup(int remainCount) {
    for (const auto& tick : completeIcons) Show(tick, remainCount <= 0);
    const auto& count = isScoreMission ? scoreText : textCount;
    Show(count, remainCount > 0);
    if (remainCount > 0) SetText(count, remainCount);
}
