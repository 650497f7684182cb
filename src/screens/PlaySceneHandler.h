#pragma once
// The play page, first cut: entered with [level key, booster flags], it shows "PlayOverlay" when
// the scene has one, resets the board with that level and starts it at once. It also answers what
// the board asks of the page: the clear character shown at the end of bonus time and the
// generator settings of a level being readied.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "screenfw/PageHandler.h"

namespace Data {
struct Level;
}
class GameManager;
class PlayOverlayHandler;

class PlaySceneHandler : public PageHandler {
  public:
    static constexpr const char* kOverlayName = "PlayOverlay";

    engine::Ref<GameManager> gm;
    // The first-cut goal list of the board, when the scene has no "PlayOverlay" yet.
    engine::Ref<PlayOverlayHandler> overlay;

    void ShowClearCharacter(bool isShow);
    void SetBlockerInfos(Data::Level& level);

    // param: [level key (text), booster flags (three bools) or none].
    void OnWillEnter(const engine::Value& param) override;
    void OnDidEnter(const engine::Value& param) override;
    // The HUD goes with the page.
    void OnWillLeave() override;

    // The level of the first theme with that key, as a copy for play; none when no level has it.
    static std::shared_ptr<Data::Level> FindLevel(const std::string& key);

    bool IsClearCharacterShown() const { return clearCharacterShown; }
    int ClearCharacterShowCount() const { return clearCharacterShowCount; }
    const Data::Level* LastReadiedLevel() const { return lastReadiedLevel; }
    const std::shared_ptr<Data::Level>& CurrentLevel() const { return level; }

    std::string TypeName() const override { return "PlaySceneHandler"; }

  private:
    bool clearCharacterShown = false;
    int clearCharacterShowCount = 0;
    const Data::Level* lastReadiedLevel = nullptr;
    std::shared_ptr<Data::Level> level;
    std::vector<bool> boosters;
};
