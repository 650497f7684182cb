/*
 * Builds a pooled coin and flies it to the counter. RegisterTemplate has to run before the pool
 * can build one from the default template; Init then clears the look, and MoveAndFadeOut plays the
 * flight and gives the coin back itself, so a caller must not use it afterwards.
 */
#include "metagame/MoveCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/ToolkitSprite.h"
#include "engine/tween/Tweens.h"
#include "modules/pool/LSPool.h"
#include "screenfw/widgets/SceneObjectExt2.h"

using LSCommon::SceneObjectExt2;

namespace {

engine::Ref<engine::GameObject> BuildMoveCoin(engine::Transform* parent) {
    auto root = engine::GameObject::Create(MoveCoin::NAME, parent);
    auto* sprite = root->AddComponent<engine::ToolkitSprite>();
    sprite->SetSprite("coin");
    sprite->sortingLayerName = "UI";
    sprite->sortingOrder = 45;
    // Init reaches the sprite through this reference; without it the coin would not be made
    // transparent.
    root->AddComponent<MoveCoin>()->coin = engine::Ref<engine::ToolkitSprite>(sprite);
    return root;
}

}  // namespace

void MoveCoin::RegisterTemplate() {
    if (!engine::Templates::Has(NAME)) engine::Templates::Register(NAME, BuildMoveCoin);
}

void MoveCoin::Init() {
    // A reused coin may still carry its last look; alpha 0 lets the fade-in start from nothing.
    if (engine::ToolkitSprite* sprite = coin.get_if()) sprite->SetColor({1, 1, 1, 0});
    transform().SetLocalScale(1.f);
}

engine::Routine MoveCoin::MoveAndFadeOut(engine::Vector3 startPos, engine::Vector3 endPos, bool,
                                         float scale) {
    engine::Transform& t = transform();
    // 1.
    t.SetLocalScale(scale);
    t.SetPosition({startPos.x, startPos.y, kStartZ});
    SceneObjectExt2::FadeIn(&gameObject(), kFadeIn, 1.f, nullptr);
    co_await engine::WaitSeconds(kFadeIn);
    // 2.
    engine::tween::Move(t, {endPos.x, endPos.y, kEndZ}, kFlight)->SetEase(engine::Ease::InQuad);
    engine::tween::Scale(t, 1.f, kFlight);
    co_await engine::WaitSeconds(kFlightWait);
    // 3.
    SceneObjectExt2::FadeOut(&gameObject(), kFadeOut, false, nullptr);
    // The flight runs from 0.2 s to 1.2 s and the fade-out from 1.1 s to 1.3 s, so the movement is
    // over before the coin returns to the pool.
    co_await engine::WaitSeconds(kFadeOut);
    // 4.
    LSPool::Abandon(&gameObject());
}
