/*
 * Shifts and scales an object when the camera's aspect differs from a reference of 2:3 upright or
 * 3:2 sideways. Awake records the starting position and scale, then RecalcLayout chooses the
 * reference and runs a horizontal and a vertical pass. Positions are computed from the recorded
 * one, so repeating the layout does not make them drift. An aspect equal to the reference, or not
 * strictly inside range, leaves the object alone.
 */
#include "screenfw/widgets/GUIAnchor2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

using engine::Screen;
using engine::ScreenOrientation;

std::string GUIAnchor2::Range::ToString() const {
    auto text = [](float v) {
        std::string s = std::to_string(v);
        // Trims the six decimals: 1.500000 becomes 1.5, and 2.000000 becomes "2." and then 2.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "min(" + text(min) + "), max(" + text(max) + ")";
}

bool GUIAnchor2::IsPortrate() {
    switch (Screen::orientation()) {
        case ScreenOrientation::Portrait:
        case ScreenOrientation::PortraitUpsideDown:
            return true;
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            return false;
        case ScreenOrientation::AutoRotation:
            // Under auto-rotation one permitted landscape side is enough to count as landscape.
            if (Screen::autorotateToLandscapeLeft()) return false;
            return !Screen::autorotateToLandscapeRight();
        default:
            return true;
    }
}

void GUIAnchor2::Awake() {
    // Has to come before the layout, which reads both recorded values.
    position = transform().position();
    localScale = transform().localScale();
    RecalcLayout();
}

void GUIAnchor2::RecalcLayout() {
    // 1.
    if (!viewCamera) {
        if ((anchor.left && anchor.right) || (anchor.top && anchor.bottom)) engine::Log::Warning("Invalid Camera !!!");
        viewCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    }
    engine::Camera* cam = viewCamera.get_if();
    // Nothing to measure against: no camera, or a screen without size.
    if (!cam || Screen::width() <= 0 || Screen::height() <= 0) return;
    float ca = cam->aspect();
    // Written as a negation so that a NaN aspect is turned away too.
    if (!(ca > 0)) return;
    // 2. As on a device: by the screen's orientation (the desktop's follows the window's shape).
    float a = IsPortrate() ? 0.6666667f : 1.5f;
    // Both passes read the reference from here. The camera's aspect is inverted below if it lies
    // on the other side of 1: 0.5625 against 1.5 becomes about 1.78.
    _aspect = a;
    // 3.
    if ((ca < 1 && a > 1) || (ca > 1 && a < 1)) ca = 1 / ca;
    // 4.
    if (ca == a || ca <= range.min || ca >= range.max) return;
    // 5.
    RecalcLayoutNormal(ca);
    RecalcLayoutOrthgraphic(ca);
}

// Half the view's width is o times the aspect. With o 5, reference 1.5 and aspect 1.78 the left
// edge moves out by about 1.4, and at rate 1 a left anchor moves with it; a right anchor mirrors
// this. With both set, the distance from the camera is stretched by ca / a.
void GUIAnchor2::RecalcLayoutNormal(float ca) {
    engine::Camera* cam = viewCamera.get_if();
    if (!cam) return;
    const float a = _aspect, o = cam->orthographicSize;
    const engine::Vector3 p = position, s = localScale, c = cam->transform().position();
    float x = p.x;
    bool moved = true;
    if (anchor.left && anchor.right)
        x = rate * ((p.x - c.x) * ca / a) + c.x;
    else if (anchor.left)
        x = rate * o * (a - ca) + p.x;
    else if (anchor.right)
        x = p.x - rate * o * (a - ca);
    else
        moved = false;
    if (moved) transform().SetPosition({x, p.y, p.z});
    if (scale == eScaleType::ALL) {
        // ALL multiplies the current scale, whereas HORIZON starts from the recorded one.
        engine::Vector3 ls = transform().localScale();
        transform().SetLocalScale(ls * (rate * ca / a));
    } else if (scale == eScaleType::HORIZON) {
        transform().SetLocalScale({s.x * rate * ca / a, s.y, s.z});
    }
}

void GUIAnchor2::RecalcLayoutOrthgraphic(float ca) {
    engine::Camera* cam = viewCamera.get_if();
    if (!cam) return;
    const float a = _aspect, o = cam->orthographicSize;
    // Only a view narrower than the reference needs the vertical pass.
    if (!(ca < a)) return;
    const engine::Vector3 p = position, s = localScale, c = cam->transform().position();
    float y = p.y;
    bool moved = true;
    // The share by which the height grows when the width is held: 0.6667 against 0.5 gives 0.333,
    // so with o 5 and rate 1 a top anchor rises by about 1.67 and a bottom one sinks as much.
    float k = a / ca - 1;
    if (anchor.top && anchor.bottom)
        y = rate * ((p.y - c.y) * a / ca) + c.y;
    else if (anchor.top)
        y = k * o * rate + p.y;
    else if (anchor.bottom)
        y = p.y - k * o * rate;
    else
        moved = false;
    if (moved) transform().SetPosition({p.x, y, p.z});
    if (scale == eScaleType::ORTH_ALL) {
        engine::Vector3 ls = transform().localScale();
        transform().SetLocalScale(ls * (a * rate / ca));
    } else if (scale == eScaleType::ORTH_HORIZON) {
        transform().SetLocalScale({s.x, s.y * a * rate / ca, s.z});
    }
}
