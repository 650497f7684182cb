/*
 * Shows and hides a page by switching its object, whose name also serves as the page's name.
 */
#include "screenfw/PageHandler.h"

#include "engine/core/GameObject.h"

void PageHandler::Show() {
    gameObject().SetActive(true);
}

void PageHandler::Hide() {
    gameObject().SetActive(false);
}

const std::string& PageHandler::GetName() const {
    return gameObject().name();
}
