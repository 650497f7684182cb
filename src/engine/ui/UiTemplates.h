#pragma once
// UI object trees written as JSON under assets/ui/NAME.json, registered as engine::Templates NAME.
//
//   {"name": "DemoPage", "active": true,
//    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
//             "size": [0, 0], "anchor": [0.5, 1], "stretch": true, "offsetMin": [..], "offsetMax": [..]},
//    "components": [{"type": "Image", "sprite": "panel", "color": "FFF3E0", "imageType": "Sliced"}],
//    "children": [ ...objects of the same form... ]}
//
// Every object gets a RectTransform. Component types are the UI layer's (Canvas, CanvasScaler,
// CanvasGroup, SortingGroup, Image, Text, Button, Toggle, ToggleGroup, HorizontalLayoutGroup,
// VerticalLayoutGroup, LayoutElement, ContentSizeFitter, ScrollRect, RectMask2D, Mask) plus any
// registered with RegisterComponentType. References to other objects ("content", "graphic",
// "group", "targetGraphic", "viewport") are paths from the object that holds the component
// ("Viewport/Content"; "" is the object itself). A template is checked whole when it is
// loaded: an unknown type or member, a value of the wrong kind or a path to no object is one
// error naming the file and the object's path, and the template is not registered.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class UiTemplates {
  public:
    using Json = nlohmann::ordered_json;

    // Reads one component's members. Each accessor takes its member away (so what is left over is
    // unknown) and records a problem for a value of the wrong kind.
    class Members {
      public:
        Members(const Json& object, std::vector<std::string>& problems);
        bool Has(std::string_view key) const;
        void Float(std::string_view key, float& out);
        void Int(std::string_view key, int& out);
        void Bool(std::string_view key, bool& out);
        void String(std::string_view key, std::string& out);
        void Colour(std::string_view key, Color& out);
        void Vec2(std::string_view key, Vector2& out);
        // One of the names, as its value.
        template <typename E>
        void Enum(std::string_view key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
            std::string s;
            if (!Take(key, s)) return;
            for (const auto& [n, v] : names)
                if (s == n) {
                    out = v;
                    return;
                }
            Problem("bad value \"" + s + "\" for \"" + std::string(key) + "\"");
        }
        // A path to another object, resolved against the built tree (see the header comment).
        void Path(std::string_view key, std::function<void(GameObject*)> apply);
        // Whatever member nobody asked for.
        void Finish();

        void Problem(const std::string& what);
        const Json* Raw(std::string_view key);

        // Set while the template is checked rather than built: paths are only recorded.
        std::vector<std::pair<std::string, std::function<void(GameObject*)>>> paths;

      private:
        bool Take(std::string_view key, std::string& out);
        Json members_;
        std::vector<std::unique_ptr<Json>> taken_;
        std::vector<std::string>& problems_;
    };

    // Adds the component to `owner` and reads its members; with no owner it checks the members
    // only (reading them into a scratch component).
    using ComponentReader = std::function<void(GameObject* owner, Members& members)>;
    static void RegisterComponentType(std::string_view type, ComponentReader reader);

    // Every assets/ui/*.json; answers how many were registered.
    static int LoadAll();
    // assets/ui/NAME.json; false (one error) when missing or invalid.
    static bool Load(std::string_view name);
    // A template from text; `file` names it in errors.
    static bool LoadFromText(std::string_view name, std::string_view file, std::string_view text);

    // Builds a tree from one object of the form above (already checked); none on failure.
    static Ref<GameObject> Build(const Json& object, Transform* parent);
};

}  // namespace engine
