#pragma once
// The component every pooled object carries. Views derive from it to hook the moments of being
// taken (Reset) and given back (Release); overrides do their own clean-up and then call the base.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

enum class RECYCLE_STATE : int32_t { ABANDONED = 0, PREPARED = 1, OCCUPIED = 2 };

class LSRecycler : public engine::Component {
  public:
    RECYCLE_STATE State = RECYCLE_STATE::PREPARED;

    // True while the object is inactive.
    virtual bool IsRecycleable() const { return !gameObject().activeSelf(); }
    // Deactivates the object.
    virtual void Release() { gameObject().SetActive(false); }
    // Activates the object.
    virtual void Reset() { gameObject().SetActive(true); }

    bool IsPrepared() const { return State == RECYCLE_STATE::PREPARED && IsRecycleable(); }

    std::string TypeName() const override { return "LSRecycler"; }
};
