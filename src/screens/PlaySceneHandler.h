#pragma once
// The play page, as far as the board asks it: the clear character shown at the end of bonus time and
// the generator settings of a level being readied. The page's views come with the play page; until
// then it only remembers what it was asked.
#include <string>

#include "engine/core/Component.h"

namespace Data {
struct Level;
}

class PlaySceneHandler : public engine::Component {
  public:
    void ShowClearCharacter(bool isShow);
    void SetBlockerInfos(Data::Level& level);

    bool IsClearCharacterShown() const { return clearCharacterShown; }
    int ClearCharacterShowCount() const { return clearCharacterShowCount; }
    const Data::Level* LastReadiedLevel() const { return lastReadiedLevel; }

    std::string TypeName() const override { return "PlaySceneHandler"; }

  private:
    bool clearCharacterShown = false;
    int clearCharacterShowCount = 0;
    const Data::Level* lastReadiedLevel = nullptr;
};
