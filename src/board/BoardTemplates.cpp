/*
 * Turns JSON nodes into trees of game objects and hands a builder for each template to
 * engine::Templates. Register expands per-colour nodes through ForColor, builds a template once as
 * a probe and then stores a closure that calls Build on demand. Build wraps the recursive
 * BuildNode, which fills an object from the node's fields and looks up its component types in the
 * Adders table. Errors travel as exceptions: the readers throw BadNode at the first wrong value,
 * and Build turns that into one logged line and a null reference.
 */
#include "board/BoardTemplates.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/Block.h"
#include "board/DefaultPanel.h"
#include "board/Lock.h"
#include "board/Panel.h"
#include "board/VaskEmptyPanel.h"
#include "engine/core/BoxCollider.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticlePlayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "modules/pool/LSRecycler.h"
#include "obstacles/Cage.h"
#include "obstacles/Conveyor.h"
#include "obstacles/IcePop.h"
#include "obstacles/Portal.h"
#include "obstacles/SwitchPanel.h"
#include "obstacles/TimeBomb.h"
#include "obstacles/PenguinPiece.h"
#include "obstacles/Trailer.h"
#include "obstacles/ChocolateCaramel.h"
#include "obstacles/Jollyfish.h"
#include "obstacles/SnowMan.h"
#include "obstacles/ColorIcing.h"
#include "obstacles/Lamp.h"
#include "obstacles/MagicScroll.h"
#include "obstacles/MetalBrick.h"
#include "obstacles/SpiderWeb.h"
#include "obstacles/BurstCakePanel.h"
#include "obstacles/LavaCakePlatePanel.h"
#include "obstacles/PancakeFountainPlatePanel.h"
#include "obstacles/Mystery.h"
#include "obstacles/Snow.h"
// ---- jam jar and cutters ----
#include "obstacles/CookieCutterPanel.h"
#include "obstacles/JamJarPanel.h"
// ---- end of jam jar and cutters ----
#include "screens/ItemHandler.h"
#include "screens/uikit/EventDispatcher.h"
#include "specials/BlockEffect.h"
#include "specials/BombEffect.h"
#include "specials/Candy.h"
#include "specials/Creator.h"
#include "specials/DefaultEffect.h"
#include "specials/EffectStar.h"
#include "specials/HammerEffect.h"
#include "specials/LineEffect.h"
#include "specials/ParticlePlayer.h"
#include "specials/RainbowPiece.h"
#include "specials/ScoreEffect.h"
#include "specials/ShadeEffect.h"
#include "specials/Shining.h"
#include "specials/SpecialCreator.h"
#include "specials/TweenAnim.h"
#include "specials/UVStreamMain.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::GameObject;

// A node that cannot be built; the message names what was wrong.
struct BadNode : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A single number fills all three axes, so a scale of 2 gives (2, 2, 2). Two numbers leave z at 0,
// so [1, 2] gives (1, 2, 0). Other shapes throw with the field's name, which reaches the log.
engine::Vector3 ReadVector(const Json& j, const char* what) {
    if (j.is_number()) {
        float v = j.get<float>();
        return {v, v, v};
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw BadNode(std::string(what) + " must be a number or [x, y] or [x, y, z]");
    for (const auto& e : j)
        if (!e.is_number()) throw BadNode(std::string(what) + " must hold numbers");
    return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.f};
}

// A value that is not text and a text that FromHex rejects both throw, so a mistyped tint fails
// the template and does not turn into some default colour.
engine::Color ReadColor(const Json& j) {
    if (!j.is_string()) throw BadNode("a colour must be a hex text");
    auto c = engine::Color::FromHex(j.get<std::string>());
    if (!c) throw BadNode("\"" + j.get<std::string>() + "\" is not a colour");
    return *c;
}

// A missing field and an explicit null both give the fallback; a value that cannot be converted
// throws with the field's name. On a value that is not an object, find answers end(), so the
// fallback comes back there too.
template <typename T>
T Field(const Json& j, const char* name, T fallback) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return fallback;
    try {
        // The catch names nlohmann::json although the value is an ordered_json; the library uses
        // the same exception class for both.
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw BadNode(std::string("field \"") + name + "\" has the wrong type");
    }
}

using Adder = std::function<void(GameObject&, const Json&)>;

// For types that take no settings. The entry's JSON is ignored, so extra fields on such a
// component neither do anything nor raise an error.
template <typename T>
Adder Plain() {
    return [](GameObject& o, const Json&) { o.AddComponent<T>(); };
}

// The table is built at the first call and then reused. A component type can be used in the data
// only if it has an entry here, under exactly the name the data writes.
const std::map<std::string, Adder, std::less<>>& Adders() {
    static const std::map<std::string, Adder, std::less<>> adders = {
        {"Block",
         [](GameObject& o, const Json& j) {
             // Fields first: Awake runs as soon as the component is added to an active object.
             bool shinable = Field(j, "isShinable", false);
             // The earlier state is restored, not simply true, so an object that was inactive
             // stays inactive.
             bool wasActive = o.activeSelf();
             o.SetActive(false);
             o.AddComponent<Block>()->isShinable = shinable;
             o.SetActive(wasActive);
         }},
        {"TimeBomb", Plain<TimeBomb>()},
        // ---- trailers and penguins ----
        {"Trailer", Plain<Trailer>()},
        {"TrailerGoal", Plain<TrailerGoal>()},
        {"Trail", Plain<Trail>()},
        {"Penguin", Plain<Penguin>()},
        // ---- end of trailers and penguins ----
        // ---- rainbow ----
        {"RainbowPiece",
         [](GameObject& o, const Json&) {
             // There are no fields to set, but adding the component while the object is inactive
             // delays its Awake until the state is restored, after AddComponent has returned.
             bool wasActive = o.activeSelf();
             o.SetActive(false);
             o.AddComponent<RainbowPiece>();
             o.SetActive(wasActive);
         }},
        {"RainbowTwoEffect", Plain<RainbowTwoEffect>()},
        // ---- end of rainbow ----
        {"Panel", Plain<Panel>()},
        // ---- ice pops ----
        {"IcePop",
         [](GameObject& o, const Json&) {
             // Same delayed wake as for RainbowPiece.
             bool wasActive = o.activeSelf();
             o.SetActive(false);
             o.AddComponent<IcePop>();
             o.SetActive(wasActive);
         }},
        // ---- end of ice pops ----
        // blockers
        {"Jollyfish", Plain<Jollyfish>()},
        {"ChocolateCaramel", Plain<ChocolateCaramel>()},
        {"SnowMan", Plain<SnowMan>()},
        // ---- mystery and snow ----
        {"Mystery", Plain<Mystery>()},
        {"Snow", Plain<Snow>()},
        // ---- end of mystery and snow ----
        // ---- jam jar and cutters ----
        {"JamJar", Plain<JamJar>()},
        {"Fragments", Plain<Fragments>()},
        {"EventDispatcher", Plain<EventDispatcher>()},
        {"ItemEquiqHandler", Plain<ItemEquiqHandler>()},
        {"CookieCutter", Plain<CookieCutter>()},
        // ---- end of jam jar and cutters ----
        // A pooled object with no behaviour of its own, such as a flying goal icon.
        {"LSRecycler", Plain<LSRecycler>()},
        {"DefaultPanel", Plain<DefaultPanel>()},
        {"Lock", Plain<Lock>()},
        // ---- shade and cage ----
        {"Cage",
         [](GameObject& o, const Json& j) {
             // "pieces": the child names of the images, strength 1 first.
             std::vector<engine::Ref<GameObject>> images;
             // The names are resolved before the component is added, so a wrong name throws while
             // the object has no Cage yet.
             for (const auto& n : Field(j, "pieces", Json::array())) {
                 engine::Transform* t = n.is_string() ? o.transform().Find(n.get<std::string>()) : nullptr;
                 if (!t) throw BadNode("Cage: no image at " + n.dump());
                 images.push_back(t->gameObject().ref());
             }
             auto* cage = o.AddComponent<Cage>();
             cage->pieces = std::move(images);
             cage->EffectName = Field(j, "EffectName", std::string());
         }},
        // ---- end of shade and cage ----
        // ---- conveyors and portals ----
        {"Conveyor",
         [](GameObject& o, const Json& j) {
             // "belt": the child with the belt image; "portals": the openings by side (left, down,
             // right, up); "lights": the children lit while a piece comes in.
             auto child = [&o](const Json& n) -> GameObject& {
                 engine::Transform* t = n.is_string() ? o.transform().Find(n.get<std::string>()) : nullptr;
                 if (!t) throw BadNode("Conveyor: no child " + n.dump());
                 return t->gameObject();
             };
             auto* c = o.AddComponent<Conveyor>();
             if (j.contains("belt"))
                 c->belt = engine::Ref<engine::SpriteRenderer>(
                     child(j["belt"]).GetComponent<engine::SpriteRenderer>());
             const Json portals = Field(j, "portals", Json::array());
             // Sides are filled by position: three names set left, down and right and leave up as
             // it was. Names beyond the array's size are ignored. An entry cannot be null to skip
             // a side, because child() throws for anything but the name of an existing child.
             for (size_t i = 0; i < portals.size() && i < c->portals.size(); ++i)
                 c->portals[i] = child(portals[i]).ref();
             for (const auto& n : Field(j, "lights", Json::array())) c->lights.push_back(child(n).ref());
         }},
        {"Portal", Plain<Portal>()},
        {"PortalAnimation",
         [](GameObject& o, const Json& j) {
             auto* a = o.AddComponent<PortalAnimation>();
             const std::string icon = Field(j, "icon", std::string());
             // A missing or empty name leaves the icon unset, while a name that matches no child
             // fails the template.
             if (!icon.empty()) {
                 engine::Transform* t = o.transform().Find(icon);
                 if (!t) throw BadNode("PortalAnimation: no child " + icon);
                 a->icon = t->gameObject().ref();
             }
             a->isReverse = Field(j, "isReverse", false);
         }},
        {"Switch", Plain<Switch>()},
        // ---- end of conveyors and portals ----
        {"VaskEmptyPanel", Plain<VaskEmptyPanel>()},
        {"Creator", Plain<Creator>()},
        {"SpecialCreator", Plain<SpecialCreator>()},
        {"SpiderWeb", Plain<SpiderWeb>()},
        {"ColorIcing", Plain<ColorIcing>()},
        {"MetalBrick", Plain<MetalBrick>()},
        {"Lamp", Plain<Lamp>()},
        {"MagicScroll", Plain<MagicScroll>()},
        // ---- cakes ----
        {"LavaCake", Plain<LavaCake>()},
        {"BurstCakePlate", Plain<BurstCakePlate>()},
        {"PancakeFountainPlate", Plain<PancakeFountainPlate>()},
        {"PancakeFountain", Plain<PancakeFountain>()},
        // ---- end of cakes ----
        {"DefaultEffect", Plain<DefaultEffect>()},
        {"BlockEffect", Plain<BlockEffect>()},
        {"BombEffect", Plain<BombEffect>()},
        {"LineEffect", Plain<LineEffect>()},
        {"ShadeEffect",
         [](GameObject& o, const Json& j) {
             std::vector<SpriteData> datas;
             // Each stage is a list of sprite names. Entries that are not text are skipped without
             // an error, but the stage itself is kept: [["a", "b"], []] gives two stages, the
             // second one empty.
             for (const auto& stage : Field(j, "datas", Json::array())) {
                 SpriteData d;
                 for (const auto& s : stage)
                     if (s.is_string()) d.sprites.push_back(s.get<std::string>());
                 datas.push_back(std::move(d));
             }
             o.AddComponent<ShadeEffect>()->datas = std::move(datas);
         }},
        {"ScoreEffect", Plain<ScoreEffect>()},
        {"HammerEffect", Plain<HammerEffect>()},
        {"ParticlePlayer",
         [](GameObject& o, const Json& j) {
             // "main" and "sub": child names; without them every system below is a main one.
             auto systems = [&o](const Json& names) {
                 // Names can be looked up here because BuildNode makes the children before the
                 // components. A child without a particle system is refused just like a missing
                 // child.
                 std::vector<engine::Ref<engine::ParticleSystem>> out;
                 for (const auto& n : names) {
                     engine::Transform* t =
                         n.is_string() ? o.transform().Find(n.get<std::string>()) : nullptr;
                     auto* s = t ? t->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
                     if (!s) throw BadNode("ParticlePlayer: no particle system at " + n.dump());
                     out.emplace_back(s);
                 }
                 return out;
             };
             auto main = systems(Field(j, "main", Json::array()));
             auto sub = systems(Field(j, "sub", Json::array()));
             // Both lists are assigned while the object is inactive, so the player already has
             // them when it wakes.
             bool wasActive = o.activeSelf();
             o.SetActive(false);
             auto* player = o.AddComponent<::ParticlePlayer>();
             player->particleSystems = std::move(main);
             player->subParticleSystems = std::move(sub);
             o.SetActive(wasActive);
         }},
        {"EffectStar", Plain<EffectStar>()},
        {"Shining", Plain<Shining>()},
        {"Candy", Plain<Candy>()},
        {"UVStreamMain",
         [](GameObject& o, const Json& j) {
             auto* c = o.AddComponent<UVStreamMain>();
             // The component's own value is the fallback, so a field left out of the data keeps
             // the default of the class.
             c->XSpeed = Field(j, "XSpeed", c->XSpeed);
             c->YSpeed = Field(j, "YSpeed", c->YSpeed);
         }},
        {"TweenAnim",
         [](GameObject& o, const Json& j) {
             auto* c = o.AddComponent<TweenAnim>();
             c->delay = Field(j, "delay", c->delay);
             c->duration = Field(j, "duration", c->duration);
             // The data holds the enum's number, 0 when left out, so renumbering TweenType would
             // change the meaning of existing templates.
             c->tweenType = static_cast<TweenAnim::TweenType>(Field(j, "tweenType", 0));
             c->isLoop = Field(j, "isLoop", false);
             // Tested with contains, so an explicit null counts as present and makes ReadVector
             // throw, unlike the fields read through Field.
             if (j.contains("targetValue")) c->targetValue = ReadVector(j["targetValue"], "targetValue");
         }},
    };
    return adders;
}

// Fields left out keep the particle system's own defaults. The colour and the frames are touched
// only when the node names them.
void AddParticles(GameObject& o, const Json& p) {
    if (!p.is_object()) throw BadNode("particles must be an object");
    auto* s = o.AddComponent<engine::ParticleSystem>();
    s->duration = Field(p, "duration", s->duration);
    s->startLifetime = Field(p, "lifetime", s->startLifetime);
    s->particlesPerCycle = Field(p, "count", s->particlesPerCycle);
    s->startSpeed = Field(p, "speed", s->startSpeed);
    s->startSize = Field(p, "size", s->startSize);
    s->seed = Field(p, "seed", s->seed);
    if (p.contains("color")) s->startColor = ReadColor(p["color"]);
    if (p.contains("frames")) s->SetFrames(Field(p, "frames", std::vector<std::string>{}));
}

// Makes the object, then its whole subtree by recursion, then its renderers and other engine
// parts, and its listed components after those. The adders for Cage, Conveyor, PortalAnimation and
// ParticlePlayer search for children by name, so moving the recursion below the components would
// make them throw. A throw at any depth ends the whole tree.
engine::Ref<GameObject> BuildNode(const Json& node, engine::Transform* parent,
                                  const std::string& fallbackName) {
    if (!node.is_object()) throw BadNode("a node must be an object");
    auto o = GameObject::Create(Field(node, "name", fallbackName), parent);
    if (node.contains("position")) o->transform().SetLocalPosition(ReadVector(node["position"], "position"));
    if (node.contains("scale")) o->transform().SetLocalScale(ReadVector(node["scale"], "scale"));
    for (const auto& child : Field(node, "children", Json::array()))
        BuildNode(child, &o->transform(), "child");
    // Colour, sorting order and layer are read only inside this block, so they have no effect on a
    // node without a sprite.
    if (node.contains("sprite")) {
        auto* sr = o->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(engine::Sprites::FindOrPlaceholder(Field(node, "sprite", std::string())));
        if (node.contains("color")) sr->SetColor(ReadColor(node["color"]));
        sr->sortingOrder = Field(node, "sortingOrder", 0);
        sr->sortingLayerName = Field(node, "sortingLayer", sr->sortingLayerName);
    }
    if (node.contains("text")) {
        auto* t = o->AddComponent<engine::TextMesh>();
        t->text = Field(node, "text", std::string());
        t->fontSize = Field(node, "fontSize", t->fontSize);
    }
    if (node.contains("particles")) AddParticles(*o, node["particles"]);
    if (node.contains("animator"))
        o->AddComponent<engine::Animator>()->SetController(Field(node, "animator", std::string()));
    if (node.contains("collider"))
        o->AddComponent<engine::BoxCollider>()->size = ReadVector(node["collider"], "collider");
    for (const auto& c : Field(node, "components", Json::array())) {
        // An entry is a type name or an object: "Block" runs the adder with an empty object, so
        // isShinable is false, while {"type": "Block", "isShinable": true} passes the whole entry
        // on. An entry of another kind yields an empty type name and is refused as unknown.
        std::string type = c.is_string() ? c.get<std::string>() : Field(c, "type", std::string());
        auto it = Adders().find(type);
        if (it == Adders().end()) throw BadNode("unknown component type \"" + type + "\"");
        it->second(*o, c.is_object() ? c : Json::object());
    }
    // Applied last, so under an active parent the components have already woken by the time a
    // false value switches the object off.
    if (node.contains("active")) o->SetActive(Field(node, "active", true));
    return o;
}

// Every text of the node with the colour's words put in.
Json ForColor(const Json& j, int color) {
    // The three tables run in parallel in COLOR_TYPE order, and the colour must be 0 to 5 as it is
    // not checked here. Colour 3 gives "blue", "b" and "31CCFF", so "Crash_{color}" becomes
    // "Crash_blue".
    static const char* names[] = {"red", "yellow", "green", "blue", "purple", "orange"};
    static const char* letters[] = {"r", "y", "g", "b", "p", "o"};
    static const char* hexes[] = {"FF7372", "FFF72A", "49FF01", "31CCFF", "FD71FF", "FF9E04"};
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (auto [key, value] : {std::pair{"{color}", names[color]}, std::pair{"{letter}", letters[color]},
                                  std::pair{"{hex}", hexes[color]}}) {
            std::string k(key);
            // Searches from the start after each replacement until none is left. This ends because
            // no inserted word contains a placeholder itself.
            for (size_t at; (at = s.find(k)) != std::string::npos;) s.replace(at, k.size(), value);
        }
        return s;
    }
    if (j.is_object()) {
        Json out = Json::object();
        // Only values are rewritten and keys are copied as they are, which is why Register
        // converts the template's name, itself a key, in a separate call.
        for (const auto& [key, value] : j.items()) out[key] = ForColor(value, color);
        return out;
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& value : j) out.push_back(ForColor(value, color));
        return out;
    }
    // Numbers, booleans and null hold no text to replace.
    return j;
}

}  // namespace

// The one place where node errors are caught. Callers have to test the result, since both a
// BadNode and an error from the JSON library end in a null reference.
engine::Ref<GameObject> BoardTemplates::Build(const Json& node, engine::Transform* parent,
                                              std::string_view templateName) {
    try {
        return BuildNode(node, parent, std::string(templateName));
    } catch (const BadNode& e) {
        engine::Log::Error("BoardTemplates: template \"" + std::string(templateName) + "\": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("BoardTemplates: template \"" + std::string(templateName) + "\": " + e.what());
    }
    return nullptr;
}

// Works through the templates in the order the settings list them, which ordered_json keeps. If
// two come out with the same name, the first one registered wins and the later one is not in the
// answer.
std::vector<std::string> BoardTemplates::Register(const Json& settings) {
    auto list = settings.find("templates");
    if (list == settings.end() || !list->is_object()) {
        engine::Log::Error("BoardTemplates: the settings hold no \"templates\" object; no board templates.");
        return {};
    }
    std::vector<std::string> registered;
    auto add = [&registered](const std::string& name, Json node) {
        if (engine::Templates::Has(name)) return;
        if (!node.contains("name")) node["name"] = name;
        // Built once now so a broken template is reported at start, not at its first use.
        // Under an inactive holder, so no component of the probe wakes.
        auto holder = GameObject::Create("BoardTemplates probe");
        holder->SetActive(false);
        bool built = static_cast<bool>(BoardTemplates::Build(node, &holder->transform(), name));
        // The probe's holder is removed before the result is looked at, so it goes away after a
        // failed build as well.
        GameObject::DestroyImmediate(holder.get());
        if (!built) return;
        // The closure owns copies of the name and the node, so it stays valid after the settings
        // are gone, and each call builds a new tree.
        engine::Templates::Register(name, [name, node](engine::Transform* parent) {
            return BoardTemplates::Build(node, parent, name);
        });
        registered.push_back(name);
    };
    for (const auto& [name, node] : list->items()) {
        if (node.is_object() && node.value("forEachColor", false)) {
            // Six is the length of the tables in ForColor and the number of COLOR_TYPE values; a
            // new colour has to be added in all three places.
            for (int c = 0; c < 6; ++c) {
                Json one = ForColor(node, c);
                one.erase("forEachColor");
                // The name should contain {color}, {letter} or {hex}. Without one, all six copies
                // have the same name, and after the first is registered the others are skipped.
                add(ForColor(Json(name), c).get<std::string>(), std::move(one));
            }
        } else {
            add(name, node);
        }
    }
    return registered;
}

std::vector<std::string> BoardTemplates::RegisterAll() {
    return Register(engine::Resources::LoadSettings(kSettings));
}
