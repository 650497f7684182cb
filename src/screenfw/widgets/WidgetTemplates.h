#pragma once
// The small widgets as registered templates, "widgets/<Name>", for screens and demos to place:
// "widgets/MessageBlock", "widgets/TileSlicedPanel", "widgets/SpriteExpand",
// "widgets/ProgressBar", "widgets/ToolkitButton", "widgets/ChainPopGrid", "widgets/PuddingTitle",
// "widgets/ColorButton". Each is built with the defaults its screens start from; the caller
// changes what it needs (the bar's value, the title's text) before the first frame.
#include <string>

#include "engine/core/GameObject.h"

class WidgetTemplates {
  public:
    // Safe to call again: the names are registered once.
    static void Register();
    // A showcase of them under one toolkit camera (the scene "WidgetShowcase").
    static void BuildShowcase();
    // The showcase's widgets under a parent (none: the scene's root), laid out for a portrait
    // toolkit camera centred on it, the title reading `title`.
    static void PlaceShowcase(engine::Transform* parent, const std::string& title);
};
