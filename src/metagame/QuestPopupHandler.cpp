/*
 * Fills the confirmation popup from its parameter array and closes it with the player's answer as
 * an int. OnWillEnter picks the wording and exitType together; the action button later returns
 * that exitType, while cancel and escape return CANCEL.
 */
#include "metagame/QuestPopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ValueJson.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/QuestHandler.h"
#include "platform/TransformExt.h"
#include "screenfw/PopupManager.h"

void QuestPopupHandler::OnWillEnter(const engine::Value& param) {
    const auto array = param.AsArray().value_or(engine::Value::Array{});
    // An empty array or an unreadable first element counts as 0, which is CHANGE.
    const int enter = array.empty() ? 0 : array[0].AsInt().value_or(0);
    const bool giveUp = enter == static_cast<int>(ENTER_TYPE::GIVE_UP);
    if (engine::Text* t = title.get_if()) t->text = giveUp ? "Give up Quest?" : "Change Quest?";
    if (engine::Text* t = actionButtonText.get_if()) t->text = giveUp ? "Give up" : "Change";
    // The two enums number their values differently: GIVE_UP enters as 1 but leaves as 2, so the
    // value is mapped and not cast.
    exitType = giveUp ? EXIT_TYPE::GIVE_UP : EXIT_TYPE::CHANGE;
    std::optional<QuestInfo> info;
    if (array.size() > 1) info = QuestInfo::FromJson(engine::ValueToJson(array[1]));
    if (!info) {
        engine::Log::Warning("QuestPopupHandler.OnWillEnter : no quest in the parameter");
        // The default candidate (type, index and tier 0) keeps the popup usable, since SetContents
        // needs some quest to describe.
        info = QuestInfo{};
    }
    SetContents(*info);
}

void QuestPopupHandler::SetContents(const QuestInfo& info) {
    if (engine::Text* t = questType.get_if()) t->text = QuestHandler::GetTitle(info);
    if (engine::Text* t = questExplain.get_if()) t->text = QuestHandler::GetDesc(info);
    if (engine::Image* image = icon.get_if()) {
        image->SetSprite(QuestHandler::QuestSprite(QuestHandler::GetIconSpriteName(info)));
        const float scale = QuestHandler::IsLevelupQuest(info) ? 0.5f : 1.f;
        Larkspire::TransformExt::SetLocalScaleXY(image->gameObject().transform(), scale, scale);
    }
}

void QuestPopupHandler::OnEscape() {
    OnClickCancel();
}

void QuestPopupHandler::OnClickCancel() {
    PopupManager::Close(static_cast<int>(EXIT_TYPE::CANCEL));
}

void QuestPopupHandler::OnClickActionButton() {
    PopupManager::Close(static_cast<int>(exitType));
}
