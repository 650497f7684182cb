#pragma once
// "StarChestPopup": the star chest's progress (INCOMPLETE, from the icon) or the news that it is
// full (COMPLETE, after a level clear). Parameter: the int of TYPE. Every button and the back key
// close it with no result.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class StarChestPopupHandler : public PopupHandler {
  public:
    enum class TYPE { INCOMPLETE = 0, COMPLETE = 1 };
    static constexpr const char* NAME = "StarChestPopup";

    engine::Ref<engine::GameObject> incomplete;
    engine::Ref<engine::GameObject> complete;
    std::vector<engine::Ref<engine::Text>> textCount;
    engine::Ref<engine::Image> progress;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void OnClickClaim();
    void OnClickOK();
    void OnClickClose();

    std::string TypeName() const override { return "StarChestPopupHandler"; }
};
