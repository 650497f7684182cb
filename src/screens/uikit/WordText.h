#pragma once
// The praise word that pops over the board after a long combo: a pooled view that rises and
// fades, then goes back to the pool by itself.
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "modules/pool/LSRecycler.h"

namespace engine {
class Image;
}

class WordText : public LSRecycler {
  public:
    enum class WORD_TYPE : int { PRAISE = 0 };

    static inline const std::string TEMPLATE = "WordText";

    engine::Ref<engine::GameObject> image;  // the object of the image that shows the word
    engine::SequencePtr seq;
    const std::array<std::string, 4> praiseSprites{"text_awesome", "text_smash2", "text_superb",
                                                   "text_terrific"};

    void ShowWord(WORD_TYPE wordType);
    void ShowEffect();
    // Reused from the pool: back at the root of its parent, untinted.
    void Reset() override;
    // Put away mid-effect: the sequence ends at once and the word goes back to the pool.
    void OnDisable() override;

    std::string TypeName() const override { return "WordText"; }

  private:
    engine::Image* Image() const;
};
