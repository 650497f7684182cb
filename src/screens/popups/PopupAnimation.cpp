/*
 * Slides a popup's root in from a screen edge and out again while the mask behind it fades. Awake
 * measures the screen and derives the start offset and the two mask alphas that both routines
 * read, so it has to run before them. Each routine kills the tweens left on the root, starts its
 * own, plays its sound and waits for the root's move; without a root it ends without waiting.
 */
#include "screens/popups/PopupAnimation.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "modules/sound/LSSoundHelper.h"

using engine::Vector2;
using OrvModule::LSSound::LSSoundHelper;

namespace {

// Indexed by the POPUP_SOUND_FILE_NAME value, so the order here has to follow the enum's.
const char* const kSoundNames[] = {"POPUP_IN",     "POPUP_OUT",       "NONE", "LEVEL_START", "LEVEL_FAIL01",
                                   "LEVEL_FAIL02", "LEVEL_COMPLETE01"};

}  // namespace

// Lower-cases the table entry, so "POPUP_IN" gives "popup_in". NONE and values outside the table
// give an empty string, which both routines take as no sound.
std::string PopupAnimation::SoundName(POPUP_SOUND_FILE_NAME sound) {
    const int i = static_cast<int>(sound);
    if (sound == POPUP_SOUND_FILE_NAME::NONE || i < 0 || i >= static_cast<int>(std::size(kSoundNames)))
        return "";
    std::string name = kSoundNames[i];
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

void PopupAnimation::Awake() {
    // 1.
    pixelSize = GetPixelSize();
    // 2.
    const float bgHeight = bg ? bg->rectTransform().sizeDelta.y : 0.f;
    // Half of the height the background leaves over; without a bg it is half the screen height.
    startPosition.y = (pixelSize.y - bgHeight) * 0.5f;
    // 3.
    startAlpha = isLightBg ? 0.f : 0.2f;
    endAlpha = isLightBg ? 0.3f : 0.8f;
}

Vector2 PopupAnimation::GetPixelSize() const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const float z = camera->nearClipPlane;
    // The viewport's corners go through world space to screen pixels, and their difference gives
    // the size wherever the view sits on the screen.
    const engine::Vector3 hi = camera->WorldToScreenPoint(camera->ViewportToWorldPoint({1, 1, z}));
    const engine::Vector3 lo = camera->WorldToScreenPoint(camera->ViewportToWorldPoint({0, 0, z}));
    return {hi.x - lo.x, hi.y - lo.y};
}

// withFullImage matters only for UP and DOWN: on a screen 1366 high with a bg of 1000, entering
// starts 183 away while leaving travels the whole 1366.
Vector2 PopupAnimation::GetTargetPosition(DIRECTION direction, bool withFullImage) {
    // 1. Drawn anew on every call: an opening and its closing may use different edges.
    if (direction == DIRECTION::RANDOM)
        direction = static_cast<DIRECTION>(engine::UniformRandom::Range(1, 5));
    // 2.
    const float h = withFullImage ? startPosition.y : pixelSize.y;
    switch (direction) {
        case DIRECTION::LEFT:
            return {-pixelSize.x, 0};
        case DIRECTION::RIGHT:
            return {pixelSize.x, 0};
        case DIRECTION::UP:
            return {0, h};
        case DIRECTION::DOWN:
            return {0, -h};
        default:
            // 3.
            return {0, 0};
    }
}

void PopupAnimation::SetMaskAlpha(float alpha) {
    engine::Image* mask = maskImage.get_if();
    if (!mask) return;
    // A fade still running would overwrite the alpha set below. For the same reason callers start
    // a new fade only after this call, which would otherwise kill it.
    engine::TweenManager::Kill(engine::TweenId(mask));
    engine::Color c = mask->color();
    c.a = alpha;
    mask->SetColor(c);
}

engine::Routine PopupAnimation::AnimationIn() {
    engine::RectTransform* root = _root.get_if();
    engine::TweenPtr move;
    if (root) {
        engine::TweenManager::Kill(engine::TweenId(root));
        // 1.
        root->anchoredPosition = GetTargetPosition(_inDirection, true);
        // 2.
        move = engine::tween::AnchorPos(*root, {0, 0}, _inDuration)->SetEase(_inEaseType);
    }
    // 3.
    SetMaskAlpha(startAlpha);
    if (engine::Image* mask = maskImage.get_if()) engine::tween::Fade(*mask, endAlpha, _inDuration);
    // 4. Half-way through; the routine does not wait for them.
    for (auto& ref : lateAppearObjs) {
        engine::GameObject* part = ref.get_if();
        if (!part) continue;
        engine::TweenManager::Kill(engine::TweenId(&part->transform()));
        // Set at once because the tween waits out its delay first: with an _inDuration of 0.4 the
        // part stays at zero scale for 0.2 s.
        part->transform().SetLocalScale(0.f);
        engine::tween::Scale(part->transform(), 1.f, kLateDuration)
            ->SetDelay(_inDuration * 0.5f)
            ->SetEase(engine::Ease::OutBack);
    }
    // 5.
    if (const std::string clip = SoundName(popupEnterSound); !clip.empty())
        LSSoundHelper::Play(clip, false, 1);
    // 6.
    if (move) co_await engine::WaitForCompletion(move);
}

engine::Routine PopupAnimation::AnimationOut() {
    engine::RectTransform* root = _root.get_if();
    engine::TweenPtr move;
    if (root) {
        engine::TweenManager::Kill(engine::TweenId(root));
        // 1.
        root->anchoredPosition = {0, 0};
        // 2. Once gone it rests in place again, ready for the next opening.
        engine::Ref<engine::RectTransform> rootRef(root);
        // The callback runs when the slide ends, by which time the popup may be gone, so it holds
        // Refs and checks both instead of capturing raw pointers.
        engine::Ref<PopupAnimation> self(this);
        move = engine::tween::AnchorPos(*root, GetTargetPosition(_outDirection, false), _outDuration)
                   ->SetEase(_outEaseType)
                   ->OnComplete([rootRef, self] {
                       if (engine::RectTransform* r = rootRef.get_if()) r->anchoredPosition = {0, 0};
                       // Also ends any fade still on the mask; the alpha then rests at endAlpha
                       // until the next AnimationIn sets startAlpha.
                       if (PopupAnimation* a = self.get_if()) a->SetMaskAlpha(a->endAlpha);
                   });
    }
    // 3.
    SetMaskAlpha(endAlpha);
    // 4. A closing shorter than the pause leaves no time to fade: the mask clears at once.
    const float fadeTime = _outDuration - kMaskOutDelay;
    // Delay and fade together fill _outDuration, so the mask finishes with the slide: a 0.3 s
    // closing with a 0.1 s delay would leave 0.2 s to fade.
    if (fadeTime <= 0) {
        SetMaskAlpha(startAlpha);
    } else if (engine::Image* mask = maskImage.get_if()) {
        engine::tween::Fade(*mask, startAlpha, fadeTime)
            ->SetDelay(kMaskOutDelay)
            ->SetEase(engine::Ease::OutCirc);
    }
    // 5.
    if (const std::string clip = SoundName(popupLeaveSound); !clip.empty())
        LSSoundHelper::Play(clip, false, 1);
    // 6.
    if (move) co_await engine::WaitForCompletion(move);
}
