/*
 * Scales the view when enabled and relays its taps with PT.
 */
#include "board/PanelTracker.h"

#include "board/SLFRelay.h"
#include "board/SLFUtils.h"

void PanelTracker::OnEnable() {
    SLFUtils::autoScale(&gameObject(), 1);
}

void PanelTracker::OnTap() {
    SLFRelay::FireOnClickPanel(PT);
}
