#pragma once
// The play screen's overlay, as far as the board asks it today: its booster bar. The mission list,
// score position and banners grow here with the turn engine and the play screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "screens/ItemHandler.h"

class PlayOverlayHandler : public engine::Component {
  public:
    engine::Ref<::ItemHandler> itemHandler;

    engine::Ref<::ItemHandler> ItemHandler() const { return itemHandler; }
};
