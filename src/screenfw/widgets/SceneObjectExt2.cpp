/*
 * Builds tweens that turn an object or change its alpha, and ties showing and hiding to their
 * start and end. The fades get their colour tween from ChangeAlpha, whose start callback activates
 * the object; the fade-outs add Deactivate at the end. The recursive forms gather the active
 * objects that have a renderer and put their tweens at time 0 of one sequence, so they run
 * together. Callbacks hold a Ref and not a raw pointer, as the object may be gone when they run.
 */
#include "screenfw/widgets/SceneObjectExt2.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "engine/tween/TweenManager.h"

namespace LSCommon {

using engine::GameObject;
using engine::Ref;

engine::TweenPtr SceneObjectExt2::Round(GameObject* go, float count, float dur, bool clockwise) {
    if (!go) return nullptr;
    engine::TweenManager::Complete(engine::TweenId(&go->transform()));
    // Two clockwise turns give -720 degrees, which is more than one turn, hence the FastBeyond360
    // mode below.
    float angle = (clockwise ? -360.f : 360.f) * count;
    auto t = engine::tween::LocalRotate(go->transform(), angle, dur, engine::RotateMode::FastBeyond360);
    t->SetEase(engine::Ease::Linear);
    if (dur < 0) t->SetLoops(static_cast<int>(dur));
    return t;
}

void SceneObjectExt2::Activate(GameObject* go) {
    if (!go) return;
    if (auto* r = go->GetComponent<engine::Renderer>()) r->SetEnabled(true);
    if (!go->activeSelf()) go->SetActive(true);
}

void SceneObjectExt2::Deactivate(GameObject* go, bool autoDestruct, Callback onComplete) {
    // An object that is gone when its fade ends stops here, so onComplete does not run for it.
    if (!go) return;
    if (autoDestruct) {
        // Despite the parameter's name nothing is destroyed: the object is only made inactive, and
        // its children with it.
        go->SetActive(false);
    } else if (auto* r = go->GetComponent<engine::Renderer>()) {
        r->SetEnabled(false);
    } else {
        engine::Log::Warning("Deactivate On Empty gameObejct");
    }
    if (onComplete) onComplete();
}

engine::TweenPtr SceneObjectExt2::ChangeAlpha(GameObject* go, float duration, float alpha, bool resetToZero) {
    // go is used unchecked, so callers test it for null first. A renderer is required even when
    // the colour is held by a sprite or a text mesh.
    auto* renderer = go->GetComponent<engine::Renderer>();
    if (!renderer) return nullptr;
    Ref<GameObject> target(go);
    auto start = [target] { Activate(target.get_if()); };
    if (auto* s = go->GetComponent<engine::ToolkitSprite>()) {
        engine::Color c = s->color();
        if (resetToZero) s->SetColor({c.r, c.g, c.b, 0});
        return engine::tween::ColorTo(*s, {c.r, c.g, c.b, alpha}, duration)->OnStart(start);
    }
    if (auto* text = go->GetComponent<engine::TextMesh>()) {
        engine::Color c = text->color();
        if (resetToZero) text->SetColor({c.r, c.g, c.b, 0});
        return engine::tween::ColorTo(*text, {c.r, c.g, c.b, alpha}, duration)->OnStart(start);
    }
    const auto& material = renderer->sharedMaterial();
    if (!material || !material->HasProperty("_Color")) return nullptr;
    engine::Color c = material->color();
    // This is the shared material, changed in place, so other renderers that use the same one fade
    // along.
    if (resetToZero) material->SetColor({c.r, c.g, c.b, 0});
    return engine::tween::ColorTo(*material, {c.r, c.g, c.b, alpha}, duration)->OnStart(start);
}

engine::TweenPtr SceneObjectExt2::FadeIn(GameObject* go, float duration, float targetAlpha, Callback onComplete) {
    if (!go) return nullptr;
    auto t = ChangeAlpha(go, duration, targetAlpha, true);
    // Without a tween there is no end to wait for: onComplete is dropped, and the caller can tell
    // by the empty result.
    if (t && onComplete) t->OnComplete(std::move(onComplete));
    return t;
}

engine::TweenPtr SceneObjectExt2::FadeOut(GameObject* go, float duration, bool deActivate, Callback onComplete) {
    if (!go) return nullptr;
    engine::TweenManager::Complete(engine::TweenId(go));
    // The fade starts from the current colour, so an object at alpha 0.4 goes from 0.4 to 0
    // without a jump.
    auto t = ChangeAlpha(go, duration, 0, false);
    if (!t) return nullptr;
    Ref<GameObject> target(go);
    t->OnComplete([target, deActivate, onComplete] { Deactivate(target.get_if(), deActivate, onComplete); });
    return t;
}

namespace {

void CollectFaders(GameObject& o, std::vector<GameObject*>& out) {
    // An inactive object ends the walk for its whole branch, so a fade leaves hidden children
    // alone.
    if (!o.activeInHierarchy()) return;
    if (o.GetComponent<engine::Renderer>()) out.push_back(&o);
    for (auto& child : o.children()) CollectFaders(*child, out);
}

}  // namespace

engine::SequencePtr SceneObjectExt2::FadeInRecursively(GameObject* go, float duration, float targetAlpha,
                                                       Callback onComplete) {
    if (!go) return nullptr;
    // The id is the object's name, so recursive fades of two objects with the same name share it,
    // and starting one completes the other.
    engine::TweenManager::Complete(engine::TweenId(go->name()));
    auto seq = engine::tween::NewSequence();
    seq->SetId(go->name());
    // The root gets its tween before the walk because an inactive root yields no faders at all;
    // its own tween then activates it on start.
    if (auto t = ChangeAlpha(go, duration, targetAlpha, true)) seq->Insert(0, t);
    std::vector<GameObject*> faders;
    CollectFaders(*go, faders);
    for (GameObject* o : faders)
        if (auto t = ChangeAlpha(o, duration, targetAlpha, true)) seq->Insert(0, t);
    if (onComplete) seq->OnComplete(std::move(onComplete));
    return seq;
}

engine::SequencePtr SceneObjectExt2::FadeOutRecursively(GameObject* go, float duration, bool deActivate,
                                                        Callback onComplete) {
    if (!go) return nullptr;
    engine::TweenManager::Complete(engine::TweenId(go->name()));
    auto seq = engine::tween::NewSequence();
    seq->SetId(go->name());
    // Each single fade hides its own object when it ends; the root's own fade comes first.
    auto single = [&](GameObject* o) {
        auto t = ChangeAlpha(o, duration, 0, false);
        if (!t) return;
        Ref<GameObject> target(o);
        // No callback is passed here, since it would run once for each object; the sequence's end
        // hands it on.
        t->OnComplete([target, deActivate] { Deactivate(target.get_if(), deActivate, nullptr); });
        seq->Insert(0, t);
    };
    single(go);
    std::vector<GameObject*> faders;
    CollectFaders(*go, faders);
    for (GameObject* o : faders) single(o);
    Ref<GameObject> root(go);
    // With deActivate false and a root without a renderer, Deactivate logs its warning and still
    // calls onComplete.
    seq->OnComplete([root, deActivate, onComplete] { Deactivate(root.get_if(), deActivate, onComplete); });
    return seq;
}

}  // namespace LSCommon
