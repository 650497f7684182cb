#pragma once
// The crack of a glass (shade) layer: one sprite set per crack stage, shown as the particle's
// texture-sheet frames.
#include <string>
#include <vector>

#include "specials/DefaultEffect.h"

struct SpriteData {
    std::vector<std::string> sprites;
};

class ShadeEffect : public DefaultEffect {
  public:
    std::vector<SpriteData> datas;

    // Stage `index`; one past the stages is reported and shows nothing new.
    void SetImage(int index);

    std::string TypeName() const override { return "ShadeEffect"; }
};
