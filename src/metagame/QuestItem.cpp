/*
 * Fills one quest card from a candidate and switches it between its plain and its running look.
 * Init sets the texts, icon, background and target; SetState then resizes the card and, when
 * selected, calls UpdateProgress, which reads the count from the progress slot of the quest's
 * type. Init therefore has to come before SetState, or the progress line shows the old quest and
 * target. Select and give-up only open the board's popup, and play raises an event shared by the
 * cards.
 */
#include "metagame/QuestItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/QuestHandler.h"
#include "metagame/QuestPopupHandler.h"
#include "platform/TransformExt.h"

engine::Event<>& QuestItem::OnReady() {
    static engine::Event<> event;
    return event;
}

void QuestItem::Init(const QuestInfo& info) {
    Quest = info;
    isLevelupQuest = QuestHandler::IsLevelupQuest(info);
    if (engine::Text* t = title.get_if()) t->text = QuestHandler::GetTitle(info);
    if (engine::Text* t = desc.get_if()) t->text = QuestHandler::GetDesc(info);
    if (engine::Image* image = icon.get_if()) {
        image->SetSprite(QuestHandler::QuestSprite(QuestHandler::GetIconSpriteName(info)));
        // Written in both cases, so a card refilled from the star quest to another one gets its
        // full icon size back.
        const float scale = isLevelupQuest ? 0.5f : 1.f;
        Larkspire::TransformExt::SetLocalScaleXY(image->gameObject().transform(), scale, scale);
    }
    // Kept at 1 or more because UpdateProgress divides by it.
    targetCount = std::max(1, QuestHandler::GetTargetCount(info));
    if (engine::Image* image = bg.get_if())
        image->SetSprite(QuestHandler::QuestSprite(
                "bg_list_" + QuestHandler::QuestTypeColorList[static_cast<size_t>(std::clamp(info.type, 0, 2))]));
}

void QuestItem::SetState(bool isSelected) {
    IsSelected = isSelected;
    // The same height goes to the background, the layout element and the card's own rect, so that
    // the picture and the space reserved in the list agree.
    const float height = isSelected ? BG_HEIGHT_COMPLETE : BG_HEIGHT;
    if (engine::Image* image = bg.get_if())
        if (auto* rect = image->gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta.y = height;
    if (engine::LayoutElement* layout = layoutElement.get_if()) layout->preferredHeight = height;
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta.y = height;
    if (engine::GameObject* explain = explainForm.get_if()) {
        const float y = isSelected ? EXPLAIN_POS_Y_COMPLETE : 0;
        // On a UI object the layout pass places the transform from the anchored position.
        if (auto* rect = explain->GetComponent<engine::RectTransform>())
            rect->anchoredPosition.y = y;
        else
            Larkspire::TransformExt::SetLocalPositionY(explain->transform(), y);
    }
    if (engine::GameObject* form = progressForm.get_if()) form->SetActive(isSelected);
    if (engine::GameObject* button = selectButton.get_if()) button->SetActive(!isSelected);
    if (isSelected) UpdateProgress();
}

// Without level data the count reads as 0. A count of 65 with a target of 130 gives "65 / 130" and
// a half-filled bar; 140 would still print as 140, but the bar stops at full.
void QuestItem::UpdateProgress() {
    const auto* slots = QuestHandler::Slots();
    const int count = slots ? (*slots)[static_cast<size_t>(std::clamp(Quest.type, 0, 2))].collectCount : 0;
    if (engine::Text* t = progressText.get_if()) t->text = std::to_string(count) + " / " + std::to_string(targetCount);
    if (engine::Image* fill = progressImage.get_if())
        fill->fillAmount = std::clamp(static_cast<float>(count) / static_cast<float>(targetCount), 0.f, 1.f);
}

void QuestItem::OnClickSelect() {
    if (QuestHandler* board = questHandler.get_if())
        board->ShowQuestPopup(static_cast<int>(QuestPopupHandler::ENTER_TYPE::CHANGE), *this);
}

void QuestItem::OnClickGiveup() {
    if (QuestHandler* board = questHandler.get_if())
        board->ShowQuestPopup(static_cast<int>(QuestPopupHandler::ENTER_TYPE::GIVE_UP), *this);
}

void QuestItem::OnClickPlay() {
    OnReady().Raise();
}
