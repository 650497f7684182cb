/*
 * Turns JSON descriptions of UI trees into registered templates and builds objects from them. Each
 * component type has a reader that runs in two modes: without an owner while Check looks for
 * problems, and with the new object while BuildInto makes the tree. Readers take their values
 * through Members, which removes what is read so that Finish can report what is left. References
 * to other objects are kept as paths with an action; they are resolved against a tree of names
 * before registration, and against the real objects once the whole tree is built.
 */
#include "engine/ui/UiTemplates.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using Json = UiTemplates::Json;
using Members = UiTemplates::Members;

// The component a reader fills: the owner's new one, or a scratch one when only checking.
template <typename T>
class Target {
  public:
    explicit Target(GameObject* owner) {
        if (owner) {
            t_ = owner->AddComponent<T>();
        } else {
            scratch_ = std::make_unique<T>();
            t_ = scratch_.get();
        }
    }
    T* operator->() const { return t_; }
    T* get() const { return t_; }

  private:
    // Set only when there is no owner; the scratch component then goes when the reader returns, so
    // nothing may keep a plain pointer to it.
    std::unique_ptr<T> scratch_;
    T* t_ = nullptr;
};

const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

void ReadSelectable(Selectable* s, Members& m) {
    m.Bool("interactable", s->interactable);
    m.Enum("transition", s->transition,
           {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
    if (const Json* colors = m.Raw("colors")) {
        // The nested object gets its own list so its messages can carry a prefix: a bad "normal"
        // is reported as colors: "normal" is not a colour (RRGGBB or RRGGBBAA).
        std::vector<std::string> problems;
        Members c(*colors, problems);
        c.Colour("normal", s->colors.normalColor);
        c.Colour("highlighted", s->colors.highlightedColor);
        c.Colour("pressed", s->colors.pressedColor);
        c.Colour("disabled", s->colors.disabledColor);
        c.Float("colorMultiplier", s->colors.colorMultiplier);
        c.Float("fadeDuration", s->colors.fadeDuration);
        c.Finish();
        for (auto& p : problems) m.Problem("colors: " + p);
    }
    // The action runs after the whole tree is built, long after this reader has returned, so it
    // holds a Ref and does nothing if the component has gone.
    Ref<Selectable> self(s);
    m.Path("targetGraphic", [self](GameObject* o) {
        if (auto* sel = self.get_if()) sel->targetGraphic = o ? o->GetComponent<Graphic>() : nullptr;
    });
}

void ReadGraphic(Graphic* g, Members& m) {
    // The colour is set through SetColor rather than written in place, so it is read into a copy
    // that starts as the current colour; a missing member sets the same colour again.
    Color c = g->color();
    m.Colour("color", c);
    g->SetColor(c);
    m.Bool("raycastTarget", g->raycastTarget);
}

void ReadLayoutGroup(LayoutGroup* g, Members& m) {
    if (const Json* p = m.Raw("padding")) {
        if (p->is_array() && p->size() == 4 && std::all_of(p->begin(), p->end(), [](const Json& v) { return v.is_number(); }))
            g->padding = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>(), (*p)[3].get<float>()};
        else
            m.Problem("bad \"padding\" (want [left, right, top, bottom])");
    }
    m.Float("spacing", g->spacing);
    m.Enum("childAlignment", g->childAlignment, kAnchors);
    m.Bool("childControlWidth", g->childControlWidth);
    m.Bool("childControlHeight", g->childControlHeight);
    m.Bool("childForceExpandWidth", g->childForceExpandWidth);
    m.Bool("childForceExpandHeight", g->childForceExpandHeight);
}

// The table is made on the first call, so a type can be registered at any time, even before the
// first template is loaded. A reader is called with a null object when a template is checked, and
// must then report problems without touching any object.
std::map<std::string, UiTemplates::ComponentReader, std::less<>>& Readers() {
    static std::map<std::string, UiTemplates::ComponentReader, std::less<>> readers = [] {
        std::map<std::string, UiTemplates::ComponentReader, std::less<>> r;
        r["Canvas"] = [](GameObject* o, Members& m) {
            Target<Canvas> c(o);
            m.Enum("renderMode", c->renderMode,
                   {{"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                    {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                    {"WorldSpace", RenderMode::WorldSpace}});
            m.String("sortingLayer", c->sortingLayerName);
            m.Int("order", c->sortingOrder);
            m.Bool("overrideSorting", c->overrideSorting);
            m.Float("planeDistance", c->planeDistance);
        };
        r["CanvasScaler"] = [](GameObject* o, Members& m) {
            Target<CanvasScaler> s(o);
            m.Enum("scaleMode", s->uiScaleMode,
                   {{"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
                    {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize}});
            m.Vec2("referenceResolution", s->referenceResolution);
            m.Float("match", s->matchWidthOrHeight);
            m.Float("scaleFactor", s->scaleFactor);
        };
        r["CanvasGroup"] = [](GameObject* o, Members& m) {
            Target<CanvasGroup> g(o);
            m.Float("alpha", g->alpha);
            m.Bool("interactable", g->interactable);
            m.Bool("blocksRaycasts", g->blocksRaycasts);
            m.Bool("ignoreParentGroups", g->ignoreParentGroups);
        };
        r["SortingGroup"] = [](GameObject* o, Members& m) {
            Target<SortingGroup> g(o);
            m.String("sortingLayer", g->sortingLayerName);
            m.Int("order", g->sortingOrder);
        };
        r["Image"] = [](GameObject* o, Members& m) {
            Target<Image> i(o);
            ReadGraphic(i.get(), m);
            // The name is looked up only for a real object, so checking a template does not search
            // for its sprites, and an unknown name does not stop it from being registered.
            std::string sprite;
            m.String("sprite", sprite);
            if (!sprite.empty() && o) i->SetSprite(Sprites::FindOrPlaceholder(sprite));
            m.Enum("imageType", i->type,
                   {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}});
            m.Bool("preserveAspect", i->preserveAspect);
            m.Bool("fillCenter", i->fillCenter);
            m.Enum("fillMethod", i->fillMethod,
                   {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}});
            m.Enum("fillOrigin", i->fillOrigin,
                   {{"Left", int(Image::Left)}, {"Right", int(Image::Right)}, {"Bottom", int(Image::Bottom)},
                    {"Top", int(Image::Top)}});
            m.Float("fillAmount", i->fillAmount);
            // Asked last, once the sprite and image type are set. BuildInto reads the rect before
            // the components, so the native size also comes after any "size" given there.
            bool native = false;
            m.Bool("nativeSize", native);
            if (native && o) i->SetNativeSize();
        };
        r["Text"] = [](GameObject* o, Members& m) {
            Target<Text> t(o);
            ReadGraphic(t.get(), m);
            m.String("text", t->text);
            m.Float("fontSize", t->fontSize);
            m.Float("lineSpacing", t->lineSpacing);
            m.Enum("alignment", t->alignment, kAnchors);
            m.Bool("wrap", t->wrap);
            m.Bool("truncate", t->truncate);
            m.Bool("bestFit", t->bestFit);
            m.Float("minSize", t->minSize);
            m.Float("maxSize", t->maxSize);
        };
        r["Button"] = [](GameObject* o, Members& m) {
            Target<Button> b(o);
            ReadSelectable(b.get(), m);
        };
        r["Toggle"] = [](GameObject* o, Members& m) {
            Target<Toggle> t(o);
            ReadSelectable(t.get(), m);
            bool on = false;
            m.Bool("isOn", on);
            // No group is set yet, so nothing can refuse the value. The group joins later through
            // its path, in tree order: if toggles A and B of one group are both on, A joins first,
            // then B joins and switches A off, so B stays on.
            t->SetIsOnWithoutNotify(on);
            Ref<Toggle> self(t.get());
            m.Path("graphic", [self](GameObject* g) {
                if (auto* t = self.get_if()) t->graphic = g ? g->GetComponent<Graphic>() : nullptr;
            });
            // The check before registration proves only that the named object exists. If it has no
            // ToggleGroup, the toggle is left without a group.
            m.Path("group", [self](GameObject* g) {
                if (auto* t = self.get_if()) t->SetGroup(g ? g->GetComponent<ToggleGroup>() : nullptr);
            });
        };
        r["ToggleGroup"] = [](GameObject* o, Members& m) {
            Target<ToggleGroup> g(o);
            m.Bool("allowSwitchOff", g->allowSwitchOff);
        };
        r["HorizontalLayoutGroup"] = [](GameObject* o, Members& m) {
            Target<HorizontalLayoutGroup> g(o);
            ReadLayoutGroup(g.get(), m);
        };
        r["VerticalLayoutGroup"] = [](GameObject* o, Members& m) {
            Target<VerticalLayoutGroup> g(o);
            ReadLayoutGroup(g.get(), m);
        };
        r["LayoutElement"] = [](GameObject* o, Members& m) {
            Target<LayoutElement> e(o);
            m.Float("minWidth", e->minWidth);
            m.Float("minHeight", e->minHeight);
            m.Float("preferredWidth", e->preferredWidth);
            m.Float("preferredHeight", e->preferredHeight);
            m.Bool("ignoreLayout", e->ignoreLayout);
        };
        r["ContentSizeFitter"] = [](GameObject* o, Members& m) {
            Target<ContentSizeFitter> f(o);
            using F = ContentSizeFitter::FitMode;
            std::initializer_list<std::pair<const char*, F>> modes = {
                {"Unconstrained", F::Unconstrained}, {"MinSize", F::MinSize}, {"PreferredSize", F::PreferredSize}};
            m.Enum("horizontalFit", f->horizontalFit, modes);
            m.Enum("verticalFit", f->verticalFit, modes);
        };
        r["ScrollRect"] = [](GameObject* o, Members& m) {
            Target<ScrollRect> s(o);
            m.Bool("horizontal", s->horizontal);
            m.Bool("vertical", s->vertical);
            m.Enum("movementType", s->movementType,
                   {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                    {"Elastic", ScrollRect::MovementType::Elastic},
                    {"Clamped", ScrollRect::MovementType::Clamped}});
            m.Float("elasticity", s->elasticity);
            m.Bool("inertia", s->inertia);
            m.Float("decelerationRate", s->decelerationRate);
            m.Float("scrollSensitivity", s->scrollSensitivity);
            Ref<ScrollRect> self(s.get());
            // BuildInto gives every object it makes a RectTransform, so a path to any object of
            // the template finds one here.
            m.Path("content", [self](GameObject* c) {
                if (auto* s = self.get_if()) s->content = c ? c->GetComponent<RectTransform>() : nullptr;
            });
            m.Path("viewport", [self](GameObject* v) {
                if (auto* s = self.get_if()) s->viewport = v ? v->GetComponent<RectTransform>() : nullptr;
            });
        };
        // It has no members of its own; anything beside "type" is left for Finish to report as
        // unknown.
        r["RectMask2D"] = [](GameObject* o, Members&) { Target<RectMask2D> mask(o); };
        r["Mask"] = [](GameObject* o, Members& m) {
            Target<Mask> mask(o);
            m.Bool("showMaskGraphic", mask->showMaskGraphic);
        };
        return r;
    }();
    return readers;
}

// Names of a checked tree, for resolving paths before anything is built.
struct Node {
    std::string name;
    // A plain pointer is enough, since a parent owns its children and so outlives them.
    Node* parent = nullptr;
    // Held by pointer so that a node keeps its address while the list grows: its children's parent
    // pointers and the recorded paths refer to it.
    std::vector<std::unique_ptr<Node>> children;
};

// Empty parts are dropped, so "a//b" and "/a/b/" both give a, b, and an empty path gives no parts.
// For "../Title" the first cut is 0 to 2, giving "..", and the second 3 to 8, giving "Title";
// start is then 9, past the size of 8, and the loop ends.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Paths go down by child names and up by "..".
template <typename T, typename Parent, typename Child>
T* Walk(T* from, const std::string& path, Parent parent, Child child) {
    // A path without parts names the starting object itself. A step that finds nothing, or goes up
    // from an object without a parent, makes the result null.
    T* at = from;
    for (const std::string& part : Split(path)) {
        if (!at) return nullptr;
        at = part == ".." ? parent(at) : child(at, part);
    }
    return at;
}

// Among children with the same name the first is taken. The overload for real objects follows the
// same rule, so a path that passes here leads to the matching object after the build.
Node* Resolve(Node* from, const std::string& path) {
    return Walk(
        from, path, [](Node* n) { return n->parent; },
        [](Node* n, const std::string& name) -> Node* {
            for (auto& c : n->children)
                if (c->name == name) return c.get();
            return nullptr;
        });
}

// Unlike the name tree, a built root may have a parent, so ".." could climb out of the template;
// LoadFromText has already refused such paths, because there the root's parent is null.
GameObject* Resolve(GameObject* from, const std::string& path) {
    return Walk(
        from, path, [](GameObject* o) { return o->parent(); },
        [](GameObject* o, const std::string& name) -> GameObject* {
            for (auto& c : o->children())
                if (c->name() == name) return c.get();
            return nullptr;
        });
}

// The order of reading decides which member wins when several touch the same values: anchors and
// pivot, then stretch, then position and size, then the offsets. Check runs this on a scratch rect
// and BuildInto on the real one.
void ReadRect(RectTransform* rt, const Json& rect, Members& m) {
    (void)rect;
    Vector2 anchor;
    // "anchor" sets both corners, and "anchorMin" or "anchorMax" read afterwards can still change
    // one: an anchor of [0, 0.5] with an anchorMax of [1, 0.5] spans the full width at half
    // height.
    if (m.Has("anchor")) {
        m.Vec2("anchor", anchor);
        rt->SetAnchors(anchor, anchor);
    }
    m.Vec2("anchorMin", rt->anchorMin);
    m.Vec2("anchorMax", rt->anchorMax);
    m.Vec2("pivot", rt->pivot);
    bool stretch = false;
    m.Bool("stretch", stretch);
    // Comes before "pos" and "size", so values given for those are written over what stretching
    // set.
    if (stretch) rt->Stretch();
    m.Vec2("pos", rt->anchoredPosition);
    m.Vec2("size", rt->sizeDelta);
    // The setter is called only when the member is there; calling it with a default vector would
    // move the edge of a rect that never mentioned it.
    if (m.Has("offsetMin")) {
        Vector2 v;
        m.Vec2("offsetMin", v);
        rt->SetOffsetMin(v);
    }
    if (m.Has("offsetMax")) {
        Vector2 v;
        m.Vec2("offsetMax", v);
        rt->SetOffsetMax(v);
    }
}

// Checks one object and its children; the first problem found, with the object's path.
bool Check(const Json& object, const std::string& parentPath, Node& node, std::string& problem,
           std::vector<std::pair<Node*, std::string>>& paths) {
    auto fail = [&](const std::string& path, const std::string& what) {
        problem = path + ": " + what;
        return false;
    };
    if (!object.is_object()) return fail(parentPath.empty() ? "(root)" : parentPath, "an object must be a JSON object");
    std::string name = "GameObject";
    if (auto n = object.find("name"); n != object.end()) {
        if (!n->is_string()) return fail(parentPath.empty() ? "(root)" : parentPath, "\"name\" is not a string");
        name = n->get<std::string>();
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    node.name = name;
    // Misspelt members are refused here rather than ignored. The skipped keys are checked
    // elsewhere in this function, each by its own rules.
    for (auto& [key, value] : object.items()) {
        if (key == "name" || key == "components" || key == "children" || key == "rect") continue;
        if (key == "active") {
            if (!value.is_boolean()) return fail(path, "\"active\" is not true or false");
            continue;
        }
        return fail(path, "unknown member \"" + key + "\"");
    }
    std::vector<std::string> problems;
    if (auto r = object.find("rect"); r != object.end()) {
        if (!r->is_object()) return fail(path, "\"rect\" is not an object");
        RectTransform scratch;
        Members m(*r, problems);
        ReadRect(&scratch, *r, m);
        m.Finish();
        if (!problems.empty()) return fail(path, "rect: " + problems.front());
    }
    if (auto cs = object.find("components"); cs != object.end()) {
        if (!cs->is_array()) return fail(path, "\"components\" is not an array");
        for (const Json& c : *cs) {
            if (!c.is_object()) return fail(path, "a component is not an object");
            auto t = c.find("type");
            if (t == c.end() || !t->is_string()) return fail(path, "a component without a \"type\"");
            std::string type = t->get<std::string>();
            auto reader = Readers().find(type);
            if (reader == Readers().end()) return fail(path, "unknown component type \"" + type + "\"");
            // A copy without "type", which no reader takes and Finish would otherwise report as
            // unknown.
            Json members = c;
            members.erase("type");
            Members m(members, problems);
            reader->second(nullptr, m);
            m.Finish();
            if (!problems.empty()) return fail(path, type + ": " + problems.front());
            // Only the path is kept. The action is dropped, as it refers to the scratch component
            // that is already gone.
            for (auto& [p, apply] : m.paths) paths.push_back({&node, type + "." + p});
        }
    }
    if (auto ch = object.find("children"); ch != object.end()) {
        if (!ch->is_array()) return fail(path, "\"children\" is not an array");
        for (const Json& c : *ch) {
            auto child = std::make_unique<Node>();
            child->parent = &node;
            // Taken before the pointer is moved into the list; the node itself stays where it is,
            // so the reference holds through the recursion.
            Node& ref = *child;
            node.children.push_back(std::move(child));
            if (!Check(c, path, ref, problem, paths)) return false;
        }
    }
    return true;
}

// Climbs from the node to the root, putting each name in front: Item, then List/Item, then
// Panel/List/Item.
std::string NodePath(const Node* n) {
    std::string out = n->name;
    for (const Node* p = n->parent; p; p = p->parent) out = p->name + "/" + out;
    return out;
}

// Fills one object from its JSON and then makes its children, depth first. Paths are added to the
// caller's list and not followed here, because they may name siblings or children that do not
// exist yet.
void BuildInto(const Json& object, GameObject& go,
               std::vector<std::pair<GameObject*, std::pair<std::string, std::function<void(GameObject*)>>>>& paths) {
    std::vector<std::string> problems;  // none: the template was checked
    // Made before any component is read, so every object has a rect even when the template gives
    // none.
    auto* rt = go.GetOrAddComponent<RectTransform>();
    if (auto r = object.find("rect"); r != object.end()) {
        Members m(*r, problems);
        ReadRect(rt, *r, m);
    }
    if (auto cs = object.find("components"); cs != object.end())
        for (const Json& c : *cs) {
            auto reader = Readers().find(c["type"].get<std::string>());
            if (reader == Readers().end()) continue;
            Json members = c;
            members.erase("type");
            Members m(members, problems);
            reader->second(&go, m);
            for (auto& p : m.paths) paths.push_back({&go, std::move(p)});
        }
    if (auto ch = object.find("children"); ch != object.end())
        for (const Json& c : *ch) {
            std::string name = c.value("name", std::string("GameObject"));
            auto child = GameObject::Create(name, &go);
            BuildInto(c, *child, paths);
            // Switched off after its own subtree is built; until Build activates the root, the
            // whole tree is inactive anyway.
            if (!c.value("active", true)) child->SetActive(false);
        }
}

}  // namespace

// Works on a copy, because reading removes members and the same template JSON is used for every
// build. Anything but an object counts as one without members.
UiTemplates::Members::Members(const Json& object, std::vector<std::string>& problems)
    : members_(object.is_object() ? object : Json::object()), problems_(problems) {}

// Only looks and takes nothing, so it must be asked before the member is read; afterwards the
// answer is false.
bool UiTemplates::Members::Has(std::string_view key) const {
    return members_.contains(std::string(key));
}

// Takes the member out, so a second read of the same key gives null and Finish sees only what
// nobody asked for. The pointer lasts as long as this Members; each value has its own allocation,
// so later reads do not move it.
const UiTemplates::Json* UiTemplates::Members::Raw(std::string_view key) {
    // Kept aside so the pointer stays valid after the member is taken.
    auto it = members_.find(std::string(key));
    if (it == members_.end()) return nullptr;
    taken_.push_back(std::make_unique<Json>(*it));
    members_.erase(it);
    return taken_.back().get();
}

void UiTemplates::Members::Problem(const std::string& what) {
    problems_.push_back(what);
}

// A missing member leaves the value as it was, which is how components keep their defaults; a
// wrong type also leaves it but adds a problem. The other typed readers follow the same rule.
void UiTemplates::Members::Float(std::string_view key, float& out) {
    if (const Json* v = Raw(key)) {
        if (v->is_number())
            out = v->get<float>();
        else
            Problem("\"" + std::string(key) + "\" is not a number");
    }
}

// A number written with a decimal point is refused even when it is whole: 2 is taken, 2.0 is a
// problem.
void UiTemplates::Members::Int(std::string_view key, int& out) {
    if (const Json* v = Raw(key)) {
        if (v->is_number_integer())
            out = v->get<int>();
        else
            Problem("\"" + std::string(key) + "\" is not a whole number");
    }
}

void UiTemplates::Members::Bool(std::string_view key, bool& out) {
    if (const Json* v = Raw(key)) {
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Problem("\"" + std::string(key) + "\" is not true or false");
    }
}

// False means either that the member is missing, which is fine, or that it is not a string, which
// has been reported; out is untouched in both cases.
bool UiTemplates::Members::Take(std::string_view key, std::string& out) {
    const Json* v = Raw(key);
    if (!v) return false;
    if (!v->is_string()) {
        Problem("\"" + std::string(key) + "\" is not a string");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

void UiTemplates::Members::String(std::string_view key, std::string& out) {
    Take(key, out);
}

void UiTemplates::Members::Colour(std::string_view key, Color& out) {
    std::string s;
    if (!Take(key, s)) return;
    if (auto c = Color::FromHex(s))
        out = *c;
    else
        Problem("\"" + std::string(key) + "\" is not a colour (RRGGBB or RRGGBBAA)");
}

void UiTemplates::Members::Vec2(std::string_view key, Vector2& out) {
    if (const Json* v = Raw(key)) {
        if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
            out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        else
            Problem("\"" + std::string(key) + "\" is not a pair of numbers");
    }
}

// Nothing is resolved here: the path and its action wait in paths for the caller. An empty string
// is still recorded and names the object itself, while a missing member records nothing, so its
// action never runs.
void UiTemplates::Members::Path(std::string_view key, std::function<void(GameObject*)> apply) {
    std::string path;
    if (Take(key, path)) paths.push_back({path, std::move(apply)});
}

// Call it after all reads, since whatever is still in members_ then counts as unknown. It stops at
// the first one, so one leftover gives one problem.
void UiTemplates::Members::Finish() {
    for (auto& [key, value] : members_.items()) {
        (void)value;
        Problem("unknown member \"" + key + "\"");
        return;
    }
}

// A type registered again replaces its earlier reader. Register a type before loading templates
// that use it, or Check refuses them. The name must hold no dot, because LoadFromText splits
// recorded paths at the first one.
void UiTemplates::RegisterComponentType(std::string_view type, ComponentReader reader) {
    Readers()[std::string(type)] = std::move(reader);
}

// Registers a template only when the whole of it is valid: the JSON parses, Check finds no problem
// and every path leads to an object. The first failure is logged with the file's name, and nothing
// is registered.
bool UiTemplates::LoadFromText(std::string_view name, std::string_view file, std::string_view text) {
    auto fail = [&](const std::string& why) {
        Log::Error("UI template " + std::string(file) + ": " + why + " (not registered)");
        return false;
    };
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return fail("malformed JSON");
    Node root;
    std::string problem;
    std::vector<std::pair<Node*, std::string>> paths;
    if (!Check(json, "", root, problem, paths)) return fail(problem);
    // Paths were recorded as "Type.path"; each must name an object of the tree.
    for (auto& [node, typed] : paths) {
        // Cut at the first dot, so dots in the path itself survive: "Toggle.../Check" splits into
        // the type "Toggle" and the path "../Check".
        std::string path = typed.substr(typed.find('.') + 1);
        if (!Resolve(node, path))
            return fail(NodePath(node) + ": " + typed.substr(0, typed.find('.')) + ": no object at \"" + path + "\"");
    }
    // Added after the check, so a root without a name appears as GameObject in error messages but
    // is built under the template's name.
    if (!json.contains("name")) json["name"] = std::string(name);
    // Shared, so copies of the registered function use one JSON, which lives as long as any of
    // them.
    auto shared = std::make_shared<Json>(std::move(json));
    Templates::Register(name, [shared](Transform* parent) { return UiTemplates::Build(*shared, parent); });
    return true;
}

// The name is also the file's stem: "Shop" reads ui/Shop.json under the resource root.
bool UiTemplates::Load(std::string_view name) {
    std::string file = "ui/" + std::string(name) + ".json";
    auto text = Resources::ReadText(file);
    if (!text) {
        Log::Error("UI template " + file + ": missing (not registered)");
        return false;
    }
    return LoadFromText(name, file, *text);
}

// Looks only at files directly in the folder, not below it. If the folder cannot be opened, the
// loop does not run and the result is 0. A template that fails is logged and left out of the
// count, and the rest still load.
int UiTemplates::LoadAll() {
    std::error_code ec;
    std::filesystem::path dir = Resources::Root() / "ui";
    std::vector<std::string> names;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    // Directory order is unspecified; sorting makes the order of registration and of logged errors
    // the same on every run.
    std::sort(names.begin(), names.end());
    int loaded = 0;
    for (const auto& n : names) loaded += Load(n) ? 1 : 0;
    return loaded;
}

// Builds from JSON that has passed the check, as problems found while building are not reported.
// The steps must keep their order: create, switch off, fill the tree, follow the paths, and only
// then set the active state.
Ref<GameObject> UiTemplates::Build(const Json& object, Transform* parent) {
    std::string name = object.value("name", std::string("GameObject"));
    auto root = GameObject::Create(name, parent);
    // Built inactive: every component has its members before its Awake and OnEnable.
    root->SetActive(false);
    std::vector<std::pair<GameObject*, std::pair<std::string, std::function<void(GameObject*)>>>> paths;
    BuildInto(object, *root, paths);
    // All objects exist by now, so a path can lead forward, back or up within the tree. Actions
    // run in the order they were read, each path starting from the object that holds the
    // component.
    for (auto& [from, entry] : paths) entry.second(Resolve(from, entry.first));
    root->SetActive(object.value("active", true));
    return root;
}

}  // namespace engine
