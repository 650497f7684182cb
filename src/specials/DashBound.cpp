/*
 * Builds a dashed outline mesh round cells or a rectangle, gives it to the mesh renderer and
 * scrolls its texture. Both builders go through Show, which replaces the mesh and sets the
 * sorting; AnimateTex then works on the material of the same renderer.
 */
#include "specials/DashBound.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "modules/LSTool.h"
#include "screens/tutorial/MeshTool.h"

namespace {
// A cell is a little narrower than it is tall.
constexpr float kCellWidthRatio = 0.92105263f;
constexpr float kTextureRepeat = 3.0f;
}  // namespace

void DashBound::Awake() {
    renderer = gameObject().GetOrAddComponent<engine::MeshRenderer>();
}

void DashBound::Show(engine::MeshPtr made) {
    mesh = std::move(made);
    // Covers a call that arrives before Awake has run.
    if (!renderer) renderer = gameObject().GetOrAddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->sortingLayerName = "GameBoard";
    renderer->sortingOrder = 2;
}

void DashBound::SetBlockPositions(const std::vector<Point>& points) {
    mesh.reset();
    // border, round and lineWidth are percentages of blockScale: at scale 1 a lineWidth of 15 is
    // 0.15 units.
    Show(Utils::MeshTool::CreateBoundMeshFromBlocks(points, blockScale * kCellWidthRatio, blockScale,
                                                    blockScale * border * 0.01f, blockScale * round * 0.01f,
                                                    blockScale * lineWidth * 0.01f, kTextureRepeat,
                                                    Utils::LineOffset::Inner, Utils::LineOffset::Outer));
}

void DashBound::SetRect(float x, float y, float width, float height) {
    // The corner size follows the rectangle's width here, so width 4 with round 7 gives 0.28.
    Show(LSCommon::LSTool::CreateBoundMeshFromRect({x, y, width, height}, blockScale * lineWidth * 0.01f,
                                                   width * round * 0.01f, kTextureRepeat,
                                                   LSCommon::LineOffset::Centered));
}

void DashBound::AnimateTex() {
    // The loop has no end of its own, and each call starts another one.
    StartRoutine([](DashBound* self) -> engine::Routine {
        while (true) {
            if (self->renderer && self->renderer->sharedMaterial()) {
                // Only the fraction of the time is used: 12.25 seconds gives an offset of -0.25.
                float t = static_cast<float>(std::fmod(engine::Time::time(), 1.0));
                self->renderer->sharedMaterial()->SetMainTextureOffset({-t, 0});
            }
            co_await engine::NextFrame();
        }
    }(this));
}
