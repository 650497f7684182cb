/*
 * Builds a yes/no popup in code and hands the answer to PopupManager::Close as a text value. Build
 * puts a mask and a card on a canvas of its own and keeps a reference to the question text, which
 * OnWillEnter fills from the parameter. Both buttons and the back key end in OnClickYes or
 * OnClickNo.
 */
#include "editor/EditorConfirmPopup.h"

#include "editor/EditorViews.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "screenfw/PopupManager.h"

EditorConfirmPopup* EditorConfirmPopup::Build(engine::Transform& popups) {
    using namespace EditorViews;
    engine::GameObject* popup = Stretched(NAME, &popups.gameObject());
    auto* canvas = popup->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 40;
    auto* handler = popup->AddComponent<EditorConfirmPopup>();
    AddImage(Stretched("Mask", popup), "", "000000B0");
    engine::GameObject* card = Node("Card", popup, {0, 0}, {600, 320});
    AddImage(card, "panel", "37474F", true);
    handler->question = engine::Ref<engine::Text>(Label("Question", card, {0, 50}, {540, 160}, "", 32, "FFFFFF"));
    // The lambdas hold the raw handler, which sits on the same popup object as the buttons.
    MakeButton("Yes", card, {-140, -100}, {220, 80}, "Yes", "E53935", [handler] { handler->OnClickYes(); });
    MakeButton("No", card, {140, -100}, {220, 80}, "No", "546E7A", [handler] { handler->OnClickNo(); });
    return handler;
}

void EditorConfirmPopup::OnWillEnter(const engine::Value& param) {
    if (engine::Text* text = question.get_if()) text->text = param.AsString().value_or("Are you sure?");
}

void EditorConfirmPopup::OnEscape() { OnClickNo(); }
void EditorConfirmPopup::OnClickYes() { PopupManager::Close(engine::Value("yes")); }
void EditorConfirmPopup::OnClickNo() { PopupManager::Close(engine::Value("no")); }
