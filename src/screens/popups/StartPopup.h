#pragma once
// "StartPopup": the level's goals as it starts; it closes itself 2 s after it has shown, once it is
// the top popup and no popup change runs. Parameter and result: none.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screenfw/PopupHandler.h"

class MissionItemBase;

class StartPopup : public PopupHandler {
  public:
    static inline const std::string NAME = "StartPopup";
    static constexpr float SHOW_TIME = 2.f;

    std::vector<engine::Ref<MissionItemBase>> missionItems;

    void OnWillEnter(const engine::Value& param) override;
    void OnDidEnter(const engine::Value& param) override;
    // Closes this popup when it is on top and nothing changes, retrying each frame meanwhile.
    void ClosePopup();

    std::string TypeName() const override { return "StartPopup"; }

  private:
    engine::Routine CoClose(float delay);
};
