/*
 * Clicking play asks PageManager to switch to the page named LevelScene.
 */
#include "screens/MainSceneHandler.h"

#include "screenfw/PageManager.h"

void MainSceneHandler::OnClickPlay() {
    PageManager::Change("LevelScene");
}
