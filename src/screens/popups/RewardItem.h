#pragma once
// One reward icon as a poolable view. It keeps no state of its own: taking it shows it and giving
// it back hides it, as for every pooled object.
#include <string>

#include "modules/core/IHandlerBase.h"
#include "modules/pool/LSRecycler.h"

class RewardItem : public LSRecycler, public IHandlerBase {
  public:
    void Release() override { LSRecycler::Release(); }
    void Reset() override { LSRecycler::Reset(); }
    void DoDataExchange() override {}

    std::string TypeName() const override { return "RewardItem"; }
};
