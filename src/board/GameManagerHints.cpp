// Stand-ins until the idle side lands.
#include "board/GameManager.h"

void GameManager::Pause() {
    State(SLF_GAMESTATE::PAUSE);
    CanMove(false);
}
void GameManager::Resume() {
    State(SLF_GAMESTATE::PLAY);
    canMove = true;
}
void GameManager::Shuffle() {}
bool GameManager::IsCombinable(Board*, Board*) const {
    return false;
}
std::vector<Board*> GameManager::GetCandidatesOfMatch(Board*) const {
    return {};
}
bool GameManager::HasCandidatesOfMatch(Board* bd) const {
    return !GetCandidatesOfMatch(bd).empty();
}
bool GameManager::IsSuggestablePieces() const {
    return false;
}
