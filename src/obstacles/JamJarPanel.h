#pragma once
// The jam jar: a solid one-cell panel of one colour that hits leave alone. The jar step feeds it the
// normal pieces of its colour that stand above it; the third one fills it, and a full jar bursts
// into fragments that hit every matchable piece of its colour, leaving basic floor behind.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/ClosedPanel.h"
#include "board/Panel.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/pool/LSRecycler.h"

class Board;

class JamJarPanel : public ClosedPanel {
  public:
    static constexpr float kBlastWait = 0.22f;
    static constexpr float kFlightSeconds = 1.f;

    // The burst of the jar on bp's cell; onComplete runs once it has played, and not at all when
    // the level it started in is gone.
    engine::Routine PerformPower(BoardPanel* bp, std::function<void()> onComplete);
    // The fragment's heading from `from` to `to`, in degrees about z.
    static float GetAngle(engine::Vector3 from, engine::Vector3 to);

    std::string TypeName() const override { return "JamJarPanel"; }
};

// The jar's view. It also keeps how many more pieces the jar takes (Durability).
class JamJar : public Panel {
  public:
    static constexpr int kCapacity = 3;
    static constexpr const char* kJewelEffect = "JewelCaseEffect";

    std::array<std::string, 6> JewelCaseResources{"jewelcase_r", "jewelcase_y", "jewelcase_g",
                                                  "jewelcase_b", "jewelcase_p", "jewelcase_o"};
    std::array<std::string, 6> JewelResources{"jewelcase_r01", "jewelcase_y01", "jewelcase_g01",
                                              "jewelcase_b01", "jewelcase_p01", "jewelcase_o01"};
    std::array<std::string, 6> blastSpriteResources{"jamjar_blast_r", "jamjar_blast_y", "jamjar_blast_g",
                                                    "jamjar_blast_b", "jamjar_blast_p", "jamjar_blast_o"};
    engine::Ref<engine::SpriteRenderer> jewelCase;
    std::vector<engine::Ref<engine::SpriteRenderer>> jewels;
    std::vector<engine::Ref<engine::SpriteRenderer>> blasts;
    engine::Ref<engine::GameObject> blast;
    int colorIndex = 0;

    void Init() override;
    void ChangePanelInfo(int colorIndex, int durability) override;

    int Durability() const { return durability; }
    void Durability(int value);
    // Shows one jewel per piece taken; a jewel newly shown pops in.
    void SetSprite();
    void ShowBlast();

    std::string TypeName() const override { return "JamJar"; }

  private:
    int durability = kCapacity;
};

// A pooled fragment of a bursting jar, drawn in the jar's colour.
class Fragments : public LSRecycler {
  public:
    static constexpr const char* kTemplate = "Fragments";

    engine::Ref<engine::SpriteRenderer> sprite;
    std::array<std::string, 6> sprites{"jamjar_fragment_r", "jamjar_fragment_y", "jamjar_fragment_g",
                                       "jamjar_fragment_b", "jamjar_fragment_p", "jamjar_fragment_o"};

    void Awake() override;
    // A colour without a fragment sprite shows none.
    void SetSprite(int colorIndex);

    std::string TypeName() const override { return "Fragments"; }
};
