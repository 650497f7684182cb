#include "board/PanelTracker.h"

#include "board/SLFUtils.h"

void PanelTracker::OnEnable() {
    SLFUtils::autoScale(&gameObject(), 1);
}
