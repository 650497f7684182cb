/*
 * Multiplies the object's local scale by the fit scale at start.
 */
#include "screens/uikit/ScaleFitter.h"

#include "engine/core/Transform.h"
#include "screens/Function.h"

void ScaleFitter::Start() {
    transform().SetLocalScale(transform().localScale() * Function::FitScale());
}
