#pragma once
// "ClearPopup": the result of a won level: its number within the theme, the score, the goals, the
// star animation of the grade, the quest panel and the piggy bank widget. Parameter: {"level":
// level key, "prevgrade": int, "grade": int, "score": int}. Result: "next", "replay", "close" or
// "close_quest"; the buttons close it only while `possible2ClosePopup` holds.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine
class ClearMiniPopup;
class MissionItemBase;
class PiggyBankItem;

class ClearPopupHandler : public PopupHandler {
  public:
    static inline const std::string NAME = "ClearPopup";
    static constexpr int kPiggyStep1 = 600;
    static constexpr int kPiggyStep2 = 900;

    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textScore;
    std::vector<engine::Ref<MissionItemBase>> missionItems;
    engine::Ref<engine::Animator> animator;
    engine::Ref<PiggyBankItem> piggyBank;
    engine::Ref<ClearMiniPopup> questMiniPopup;

    bool possible2ClosePopup = false;

    void Awake() override;
    void OnDestroy() override;
    void OnWillEnter(const engine::Value& param) override;
    void OnDidEnter(const engine::Value& param) override;
    void OnEscape() override;

    void OnClickPlay();
    void OnClickReplay();
    void OnClickClose();
    void OnClickQuest();

    // The star animation's end: stages the piggy bank's coins when this clear brought some.
    void OnStarFinish();

    std::string TypeName() const override { return "ClearPopupHandler"; }

  private:
    void CloseWith(const std::string& verb);
};
