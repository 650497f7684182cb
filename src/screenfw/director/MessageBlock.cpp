/*
 * Puts a dimming plane, a turning circle and a text in front of a camera and sizes them to its
 * view. Show parents the block to the camera, starts the plane's fade and the circle's turning,
 * then scales and places the parts; Hide fades the plane and switches the block off afterwards.
 */
#include "screenfw/director/MessageBlock.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "modules/locator/Facades.h"
#include "screenfw/widgets/SceneObjectExt2.h"

namespace OrvModule::SceneDirector {

using LSCommon::SceneObjectExt2;

std::string MessageBlock::Text() const {
    engine::GameObject* m = message.get_if();
    auto* t = m ? m->GetComponent<engine::TextMesh>() : nullptr;
    return t ? t->text : std::string();
}

void MessageBlock::Text(const std::string& text) {
    engine::GameObject* m = message.get_if();
    if (auto* t = m ? m->GetComponent<engine::TextMesh>() : nullptr) t->text = text;
}

void MessageBlock::Show(engine::Camera* cam) {
    if (!cam) {
        DependencyResolver::Debugger::Assert(false, "MessageBlock.Show() Camera is null");
        return;
    }
    gameObject().SetActive(true);
    transform().SetParent(&cam->transform(), false);
    SceneObjectExt2::FadeIn(plane.get_if(), 0.3f, fadeTarget, nullptr);
    SceneObjectExt2::Round(circle.get_if(), 28, 60, false);
    // One unit ahead of the camera and centred on it, which suits a view whose origin is its
    // middle.
    transform().SetLocalPosition({0, 0, 1});
    UpdateScale(cam);
    if (auto* kit = cam->GetComponent<engine::ToolkitCamera>()) {
        const engine::ToolkitCamera& settings = kit->SettingsRoot();
        if (settings.orthographicOrigin == engine::ToolkitCamera::OrthographicOrigin::BottomLeft) {
            engine::Rect e = kit->ScreenExtents();
            // With the origin at the bottom left, the middle lies half the extents away: extents
            // of 0, 0, 720, 1280 give (360, 640).
            transform().SetLocalPosition({e.x + e.width / 2, e.y + e.height / 2, 1});
        }
    }
}

engine::Vector3 MessageBlock::GetCameraScale(const engine::Camera& cam) const {
    if (auto* kit = cam.GetComponent<engine::ToolkitCamera>()) {
        engine::Rect e = kit->ScreenExtents();
        return {e.width, e.height, 1};
    }
    // orthographicSize is half the height, so size 6.4 at aspect 0.5625 gives 7.2 by 12.8.
    return {2 * cam.orthographicSize * cam.aspect(), 2 * cam.orthographicSize, 1};
}

void MessageBlock::UpdateScale(engine::Camera* cam) {
    DependencyResolver::Debugger::Assert(cam != nullptr, "MessageBlock.UpdateScale() Camera is null");
    if (!cam) return;
    engine::Vector3 s = GetCameraScale(*cam);
    // Circle and text follow the width alone, so they keep their proportions on taller screens. At
    // width 10 the text has scale 0.225 and sits 1.5 below the centre.
    if (engine::GameObject* c = circle.get_if()) c->transform().SetLocalScale(s.x);
    if (engine::GameObject* m = message.get_if()) {
        m->transform().SetLocalScale(s.x * 0.02250006f);
        m->transform().SetLocalPosition({0, -0.15f * s.x, 1});
    }
    if (engine::GameObject* p = plane.get_if()) p->transform().SetLocalScale(s);
}

void MessageBlock::Hide() {
    // The block may be destroyed before the fade ends, so the callback checks a reference instead
    // of using this.
    engine::Ref<engine::GameObject> self(&gameObject());
    SceneObjectExt2::FadeOut(plane.get_if(), 0.3f, false, [self] {
        if (engine::GameObject* o = self.get_if()) o->SetActive(false);
    });
}

void MessageBlock::SetPlaneColor(engine::Color color) {
    engine::GameObject* p = plane.get_if();
    if (auto* r = p ? p->GetComponent<engine::Renderer>() : nullptr) r->material().SetColor(color);
}

}  // namespace OrvModule::SceneDirector
