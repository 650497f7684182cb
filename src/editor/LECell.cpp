#include "editor/LECell.h"

#include "engine/core/GameObject.h"

// The views and the painting come with the palette (LEItem); until then a cell only numbers
// itself and keeps its record state.

LECell* LECell::Create(engine::GameObject* parent, int index) {
    auto go = engine::GameObject::Create("Cell_" + std::to_string(index), parent);
    auto* cell = go->AddComponent<LECell>();
    cell->Init(index);
    return cell;
}

void LECell::Init(int index) {
    Index = index;
    PT = Point(index % 9, index / 9);
    ResetAllImages();
}

void LECell::PortalIndex(int value) { portalIndex = value; }
void LECell::FallbackTime(int value) { fallbackTime = value; }
void LECell::ConveyorPortalIndex(int value) { conveyorPortalIndex = value; }
void LECell::SwitchPanelIndex(int value) { switchPanelIndex = value; }

void LECell::OnPointerEnter() { isMouseOver = true; }
void LECell::OnPointerExit() { isMouseOver = false; }
void LECell::OnPointerUp() {}
void LECell::Update() {}
void LECell::UpdateCell() {}
void LECell::UpdatePiece(LEItem*) {}
void LECell::UpdatePanel(LEItem*) {}
void LECell::UpdateShade(LEItem*) {}
void LECell::UpdateETC(LEItem*) {}
void LECell::UpdatePortal(LEItem*) {}
void LECell::UpdateConveyor(LEItem*) {}
void LECell::UpdateCage(LEItem*) {}
void LECell::Remove() {}
void LECell::RemovePiece() {}
void LECell::RemovePanel() {}
void LECell::RemoveShade() { backlayers = -1; }
void LECell::RemoveETC() { hasTreaserGoal = hasPenguinSpawn = false; }
void LECell::RemovePortal() {}
void LECell::RemoveConveyor() { conveyorInfo.clear(); }
void LECell::RemoveTrailer() {}
void LECell::RemoveCage() { cageIndex = cageStrength = 0; }
void LECell::RemoveAll() {}
void LECell::ResetPanel(int) {}
void LECell::ResetPiece() {}
void LECell::ResetAllData() { static_cast<LECellState&>(*this) = LECellState(); }
void LECell::ResetAllImages() {}
void LECell::ResetAll() {
    ResetAllData();
    ResetAllImages();
}
void LECell::MakeTrailer(LEItem*) {}
void LECell::MakeWholeBurstCake(LEItem*) {}
void LECell::MakeWholePancakeFountain(LEItem*) {}
void LECell::MakeWholeLavaCake(LEItem*) {}
void LECell::MakeWholePlate(LEItem*) {}
void LECell::Set2X2PanelData(const LEImage&, int, int, int, const std::string&) {}
void LECell::Set2X2ConveyorData(const LEImage&, const std::string&) {}
std::vector<LECell*> LECell::GroupCells() const { return {}; }
void LECell::DrawConveyor(const std::string& info) { conveyorInfo = info; }
void LECell::DrawMagicScroll(const std::string& info) { magicScrollInfo = info; }
void LECell::ActiveConveyorPortal(int) {}
void LECell::CheckConnectedConveyor(const std::string&, bool) {}
void LECell::TrackingSwitchPanel() {}
void LECell::UpdateForLoadedLevelData() {}
void LECell::UpdateImageActive() {}
void LECell::ActiveSelection(bool) {}
bool LECell::IsConveyor() const { return !conveyorInfo.empty(); }
int LECell::GetTreasureIndex(int n) { return n == 8 ? 0 : n >= 9 && n <= 12 ? n - 8 : -1; }
int LECell::GetBlockerIndex(int n) { return n == 26 ? 0 : n == 27 ? 1 : -1; }
int LECell::GetCreatorPanelIndex() const {
    if (panelIndex >= 11 && panelIndex <= 17) return panelIndex - 11;
    return panelIndex == 32 ? 7 : panelIndex == 33 ? 8 : -1;
}
int LECell::GetCreatorPanelIndex_LOL1() const {
    if (panelIndex >= 11 && panelIndex <= 17) return panelIndex - 11;
    return panelIndex == 32 ? 7 : -1;
}
int LECell::GetBurstCakeImageIdx(int n) {
    switch (n) {
        case 22: return 2;
        case 23: return 3;
        case 24: return 1;
        case 25: return 0;
        default: return -1;
    }
}
LevelEditorSceneHandler* LECell::Scene() { return nullptr; }
void LECell::Paint() {}
void LECell::WheelEdits(float) {}
void LECell::ConveyorChecks(float) {}
void LECell::LateUpdate() {}
