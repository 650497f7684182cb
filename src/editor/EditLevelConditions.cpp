/*
 * Turns load, save and repaint requests into events for their subscribers to carry out.
 */
#include "editor/EditLevelConditions.h"

void EditLevelConditions::LoadLevel(int index, bool checkModified, bool showError) {
    OnLevelLoad.Raise(index, checkModified, showError);
}

void EditLevelConditions::SaveLevel(int index) { OnSaveLevel.Raise(index); }

void EditLevelConditions::SaveNewLevel(int index) {
    // With no subscriber nothing would be saved, so the load is skipped too.
    if (!OnSaveNewLevel.HasListeners()) return;
    OnSaveNewLevel.Raise(index);
    OnLevelLoad.Raise(index, false, true);
}

void EditLevelConditions::Repaint() { WantRepaint.Raise(); }
