#include "screenfw/PopupHandler.h"

#include "engine/core/GameObject.h"

void PopupHandler::Show() {
    gameObject().SetActive(true);
}

void PopupHandler::Hide() {
    gameObject().SetActive(false);
}

const std::string& PopupHandler::GetName() const {
    return gameObject().name();
}

bool PopupHandler::IsActive() const {
    return gameObject().activeSelf();
}

IPopupAnimation* PopupHandler::GetAnimation() {
    // Looked up each time: an animation added later is found, and none costs nothing to keep.
    return gameObject().GetComponent<IPopupAnimation>();
}
