#pragma once
// "EpisodeClearPopup": the episode-clear card; nothing in the game opens it. Once shown its title
// types out; Continue and the back key close it.
#include <string>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

class TextTypingEffect;

class EpisodeClearPopupHandler : public PopupHandler {
  public:
    static inline const std::string NAME = "EpisodeClearPopup";
    static inline const std::string kTitle = "Good Morning to Peace";

    engine::Ref<TextTypingEffect> title;

    void OnDidEnter(const engine::Value& param) override;
    void OnEscape() override;
    void OnClickContinue();

    std::string TypeName() const override { return "EpisodeClearPopupHandler"; }
};
