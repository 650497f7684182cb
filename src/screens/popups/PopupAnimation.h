#pragma once
// The game's popup open and close: the dialog slides in from a screen edge while the dimming mask
// fades in, some parts pop in half-way through, and a sound plays; on closing the dialog slides
// out by a whole screen while the mask fades back. Measurements are taken once, on creation.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "screenfw/IHandler.h"

namespace engine {
class Image;
class RectTransform;
class GameObject;
}  // namespace engine

class PopupAnimation : public engine::Component, public IPopupAnimation {
  public:
    enum class DIRECTION { RANDOM = 0, LEFT = 1, RIGHT = 2, UP = 3, DOWN = 4 };
    enum class POPUP_SOUND_FILE_NAME {
        POPUP_IN = 0,
        POPUP_OUT = 1,
        NONE = 2,
        LEVEL_START = 3,
        LEVEL_FAIL01 = 4,
        LEVEL_FAIL02 = 5,
        LEVEL_COMPLETE01 = 6
    };

    engine::Ref<engine::RectTransform> _root;
    DIRECTION _inDirection = DIRECTION::UP;
    float _inDuration = 0.35f;
    engine::Ease _inEaseType = engine::Ease::OutBack;
    DIRECTION _outDirection = DIRECTION::UP;
    float _outDuration = 0.35f;
    engine::Ease _outEaseType = engine::Ease::InBack;
    engine::Ref<engine::Image> maskImage;
    engine::Ref<engine::Image> bg;
    std::vector<engine::Ref<engine::GameObject>> lateAppearObjs;  // their transforms pop in
    POPUP_SOUND_FILE_NAME popupEnterSound = POPUP_SOUND_FILE_NAME::POPUP_IN;
    POPUP_SOUND_FILE_NAME popupLeaveSound = POPUP_SOUND_FILE_NAME::POPUP_OUT;
    bool isLightBg = false;
    float startAlpha = 0.2f;
    float endAlpha = 0.8f;
    engine::Vector2 pixelSize{0, 0};
    engine::Vector2 startPosition{0, 1};

    static constexpr float kLateDuration = 0.2f;
    static constexpr float kMaskOutDelay = 0.2f;

    void Awake() override;
    engine::Routine AnimationIn() override;
    engine::Routine AnimationOut() override;
    // The dialog's anchored position away from its place: RANDOM draws an edge on every call.
    engine::Vector2 GetTargetPosition(DIRECTION direction, bool withFullImage);
    // The main camera's viewport in screen pixels.
    engine::Vector2 GetPixelSize() const;
    // The clip of a sound value: its name in lower case; empty for NONE.
    static std::string SoundName(POPUP_SOUND_FILE_NAME sound);

    std::string TypeName() const override { return "PopupAnimation"; }

  private:
    void SetMaskAlpha(float alpha);
};
