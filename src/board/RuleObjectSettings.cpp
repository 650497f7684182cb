/*
 * Turns the "pieces" and "panels" lists of a settings document into rule components on a manager
 * object. Two tables, one for pieces and one for panels, map a kind's name to the factory that
 * adds its component; they are built on first use and shared by registration and loading. Both
 * public loads end in the Load template, which picks a factory by the entry's "type", lets
 * EntryReader overwrite the component's fields and then ties it to a view template. A kind has to
 * be registered before the load that names it, because an unknown name is skipped and not tried
 * again.
 */
#include "board/RuleObjectSettings.h"

#include <map>
#include <string>

#include "board/BasicPanel.h"
#include "board/EmptyPanel.h"
#include "board/InvisibleObstructionPanel.h"
#include "board/LinePiece.h"
#include "board/LockedPanel.h"
#include "board/NormalPiece.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "obstacles/IceBrickPiece.h"
#include "obstacles/MysteryPiece.h"
#include "obstacles/SnowPanel.h"
#include "obstacles/TreasurePiece.h"
#include "obstacles/TimeBombPiece.h"
#include "obstacles/PenguinPiece.h"
#include "obstacles/TrailerPiece.h"
#include "obstacles/ChocolateCaramelPiece.h"
#include "obstacles/Jollyfish2Piece.h"
#include "obstacles/JollyfishPiece.h"
#include "obstacles/PortalPanel.h"
#include "obstacles/SnowmanPanel.h"
#include "obstacles/SugarCookiePiece.h"
#include "obstacles/ColorIcingPanel.h"
#include "obstacles/DummyPanelIndex.h"
#include "obstacles/DummyPieceIndex.h"
#include "obstacles/LampPanel.h"
#include "obstacles/MagicScrollPanel.h"
#include "obstacles/MetalBrickPanel.h"
#include "obstacles/SpiderWebPanel.h"
#include "obstacles/BurstCakePanel.h"
#include "obstacles/LavaCakePlatePanel.h"
#include "obstacles/PancakeFountainPlatePanel.h"
#include "obstacles/SwitchPanel.h"
// ---- jam jar and cutters ----
#include "obstacles/CookieCutterPanel.h"
#include "obstacles/JamJarPanel.h"
// ---- end of jam jar and cutters ----
#include "specials/BombPiece.h"
#include "specials/CreatorPanel.h"
#include "specials/SpecialCreatorPanel.h"
#include "specials/RainbowBombPiece.h"
#include "specials/RainbowXPiece.h"
#include "specials/SpecialFive.h"
#include "specials/XPiece.h"

using ordered_json = nlohmann::ordered_json;

namespace {

// The T* result converts to PieceDefinition* or PanelDefinition* when the function is stored in a
// table. That conversion needs the full class of each kind, hence the long include list.
template <typename T>
std::function<T*(engine::GameObject&)> Adder() {
    return [](engine::GameObject& go) { return go.AddComponent<T>(); };
}

// The table is a local static, so it exists from the first call on, even when that call is a
// registration made during start-up. It is handed out by reference: RegisterPieceKind writes into
// the same map that LoadPieces searches.
std::map<std::string, RuleObjectSettings::PieceFactory>& PieceKinds() {
    static std::map<std::string, RuleObjectSettings::PieceFactory> kinds = {
        {"NormalPiece", Adder<NormalPiece>()},
        {"HorizontalPiece", Adder<HorizontalPiece>()},
        {"VerticalPiece", Adder<VerticalPiece>()},
        {"BombPiece", Adder<BombPiece>()},
        {"XPiece", Adder<XPiece>()},
        // ---- ice pops ----
        {"IceBrickPiece", Adder<IceBrickPiece>()},
        {"IceBrick2Piece", Adder<IceBrick2Piece>()},
        {"IceBrickHorizontalPiece", Adder<IceBrickHorizontalPiece>()},
        {"IceBrickVerticalPiece", Adder<IceBrickVerticalPiece>()},
        {"IcePopPiece", Adder<IcePopPiece>()},
        // ---- end of ice pops ----
        {"TimeBombPiece", Adder<TimeBombPiece>()},
        // blockers
        {"JollyfishPiece", Adder<JollyfishPiece>()},
        {"Jollyfish2Piece", Adder<Jollyfish2Piece>()},
        {"ChocolateCaramelPiece", Adder<ChocolateCaramelPiece>()},
        {"SugarCookiePiece", Adder<SugarCookiePiece>()},
        // ---- rainbow ----
        {"SpecialFive", Adder<SpecialFive>()},
        {"RainbowXPiece", Adder<RainbowXPiece>()},
        {"RainbowBombPiece", Adder<RainbowBombPiece>()},
        // ---- end of rainbow ----
        // ---- mystery and snow ----
        {"MysteryPiece", Adder<MysteryPiece>()},
        // ---- end of mystery and snow ----
        // ---- trailers and penguins ----
        {"TrailerPiece", Adder<TrailerPiece>()},
        {"TrailerGoalPiece", Adder<TrailerGoalPiece>()},
        {"TrailerPawPiece", Adder<TrailerPawPiece>()},
        {"PenguinPiece", Adder<PenguinPiece>()},
        // ---- end of trailers and penguins ----
    };
    // Initialising this static runs the merge once, on the first call. emplace leaves a taken name
    // alone, so a kind listed above wins over a placeholder of the same name.
    static const bool placeholders = [] {
        for (auto& [name, factory] : DummyPieceKinds()) kinds.emplace(name, factory);
        return true;
    }();
    (void)placeholders;
    return kinds;
}

// Works as PieceKinds does, with its own map, so a piece and a panel may carry the same name
// without clashing.
std::map<std::string, RuleObjectSettings::PanelFactory>& PanelKinds() {
    static std::map<std::string, RuleObjectSettings::PanelFactory> kinds = {
        {"BasicPanel", Adder<BasicPanel>()},
        {"EmptyPanel", Adder<EmptyPanel>()},
        {"InvisibleObstructionPanel", Adder<InvisibleObstructionPanel>()},
        {"LockedPanel", Adder<LockedPanel>()},
        {"CreatorPanel", Adder<CreatorPanel>()},
        {"SpecialCreatorPanel", Adder<SpecialCreatorPanel>()},
        // blockers
        {"SnowmanPanel", Adder<SnowmanPanel>()},
        {"SpiderWebPanel", Adder<SpiderWebPanel>()},
        {"ColorIcingPanel", Adder<ColorIcingPanel>()},
        {"MetalBrickPanel", Adder<MetalBrickPanel>()},
        {"LampPanel", Adder<LampPanel>()},
        {"MagicScrollPanel", Adder<MagicScrollPanel>()},
        // ---- cakes ----
        {"LavaCakePlatePanel", Adder<LavaCakePlatePanel>()},
        {"BurstCakePanel", Adder<BurstCakePanel>()},
        {"PancakeFountainPlatePanel", Adder<PancakeFountainPlatePanel>()},
        // ---- end of cakes ----
        // ---- mystery and snow ----
        {"SnowPanel", Adder<SnowPanel>()},
        // ---- end of mystery and snow ----
        // ---- conveyors and portals ----
        {"SwitchPanel", Adder<SwitchPanel>()},
        {"PortalA", Adder<PortalA>()},
        {"PortalB", Adder<PortalB>()},
        // ---- end of conveyors and portals ----
        // ---- jam jar and cutters ----
        {"JamJarPanel", Adder<JamJarPanel>()},
        {"CookieCutterPanel", Adder<CookieCutterPanel>()},
        {"ColorChangerPanel", Adder<ColorChangerPanel>()},
        // ---- end of jam jar and cutters ----
    };
    static const bool placeholders = [] {
        // Runs after the list above is in place, so a placeholder only fills a name that is still
        // free.
        for (auto& [name, factory] : DummyPanelKinds()) kinds.emplace(name, factory);
        return true;
    }();
    (void)placeholders;
    return kinds;
}

// Reads one member when present; a value of the wrong kind is reported and the field keeps its value.
class EntryReader {
  public:
    // The entry is held by reference and must outlive the reader; Load makes one reader for each
    // entry inside its loop.
    EntryReader(const ordered_json& entry, std::string where) : entry(entry), where(std::move(where)) {}

    // Only a JSON true or false counts; 0, 1 or "true" is reported and the field stays as it was.
    void Bool(const char* name, bool& field) const {
        if (const ordered_json* v = Find(name)) {
            if (v->is_boolean())
                field = v->get<bool>();
            else
                Bad(name, "true or false");
        }
    }
    // A number written with a fraction, even 3.0, is not an integer to the JSON library and is
    // reported.
    void Int(const char* name, int& field) const {
        if (const ordered_json* v = Find(name)) {
            if (v->is_number_integer())
                field = v->get<int>();
            else
                Bad(name, "a whole number");
        }
    }
    // Takes whole numbers too, so 2 is read as 2.0.
    void Float(const char* name, float& field) const {
        if (const ordered_json* v = Find(name)) {
            if (v->is_number())
                field = v->get<float>();
            else
                Bad(name, "a number");
        }
    }
    void Text(const char* name, std::string& field) const {
        if (const ordered_json* v = Find(name)) {
            if (v->is_string())
                field = v->get<std::string>();
            else
                Bad(name, "a text");
        }
    }

  private:
    // The pointer leads into the entry itself. A member that is present but null is found, so it
    // is reported as a wrong value and not treated as absent.
    const ordered_json* Find(const char* name) const {
        auto it = entry.find(name);
        return it == entry.end() ? nullptr : &*it;
    }
    void Bad(const char* name, const char* expected) const {
        // With where "pieces[3]" and name "createScore" the log reads: pieces[3] "createScore"
        // must be a whole number; the default is kept.
        engine::Log::Error("RuleObjectSettings : " + where + " \"" + name + "\" must be " + expected +
                           "; the default is kept.");
    }
    const ordered_json& entry;
    std::string where;
};

// The holder of the template copies: inactive, so nothing in them wakes.
engine::GameObject& TemplateHolder(engine::GameObject& manager) {
    // The holder is looked up under the manager each time and not remembered here, so each manager
    // has its own and a second load reuses it.
    if (engine::Transform* found = manager.transform().Find("+Templates")) {
        found->gameObject().SetActive(false);
        return found->gameObject();
    }
    // Switched off before any copy is placed below it; an active holder would let the first copy
    // wake.
    engine::GameObject* holder = engine::GameObject::Create("+Templates", &manager).get();
    holder->SetActive(false);
    return *holder;
}

// The copy of the named template; a name the templates do not know is reported and stands as an
// empty object of that name, so the pool still reports the missing view where it is taken.
engine::Ref<engine::GameObject> ViewTemplate(engine::GameObject& manager, const std::string& name) {
    // No name means no view: nothing is logged and no holder is created.
    if (name.empty()) return nullptr;
    engine::GameObject& holder = TemplateHolder(manager);
    if (engine::Transform* existing = holder.transform().Find(name)) return existing->gameObject().ref();
    if (engine::Templates::Has(name)) {
        engine::Ref<engine::GameObject> copy = engine::Templates::Instantiate(name, &holder.transform());
        if (engine::GameObject* go = copy.get_if()) {
            // The lookup above goes by name, so the copy must carry exactly the template's name to
            // be found next time.
            go->SetName(name);
            return copy;
        }
    } else {
        engine::Log::Error("RuleObjectSettings : no view template \"" + name + "\".");
    }
    // Reached for an unknown template and also when a known one gave no object.
    return engine::GameObject::Create(name, &holder);
}

// Callers name Definition; Factory is deduced from the table. The result counts the components
// added, which can be lower than the length of the list.
template <typename Definition, typename Factory>
int Load(engine::GameObject& manager, const ordered_json& settings, const char* listName,
         std::map<std::string, Factory>& kinds, void (*read)(Definition&, const EntryReader&)) {
    auto list = settings.find(listName);
    // find also answers end() when the settings are not an object, so an empty document lands here
    // too. An empty list is no error and simply gives 0.
    if (list == settings.end() || !list->is_array()) {
        engine::Log::Error(std::string("RuleObjectSettings : the settings have no \"") + listName +
                           "\" list.");
        return 0;
    }
    int added = 0;
    int index = 0;
    for (const ordered_json& entry : *list) {
        // The index moves on before any check, so skipped entries are counted and the number in
        // the log is the zero-based place in the list.
        const std::string where = std::string(listName) + "[" + std::to_string(index++) + "]";
        // The order matters: reading a missing key from a const JSON value is undefined, so
        // contains has to pass before entry["type"] is touched.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            engine::Log::Error("RuleObjectSettings : " + where + " has no \"type\"; skipped.");
            continue;
        }
        const std::string type = entry["type"].get<std::string>();
        auto kind = kinds.find(type);
        if (kind == kinds.end()) {
            engine::Log::Error("RuleObjectSettings : " + where + " names the unknown kind \"" + type +
                               "\"; skipped.");
            continue;
        }
        // The component joins the manager here, before its fields are read, so its place follows
        // the list. Its own initial values are the defaults that absent members leave standing. A
        // factory that returns null ends the entry without being counted.
        Definition* definition = kind->second(manager);
        if (!definition) continue;
        EntryReader in(entry, where);
        read(*definition, in);
        // Starts empty, so an entry without "viewTemplate" gets a null reference.
        std::string view;
        in.Text("viewTemplate", view);
        definition->viewTemplate = ViewTemplate(manager, view);
        ++added;
    }
    return added;
}

// Each member is named like the field it fills. The enum goes through an int because the reader
// fills ints; starting from the current value keeps the type when "pieceType" is absent.
void ReadPiece(PieceDefinition& pd, const EntryReader& in) {
    int type = static_cast<int>(pd.pieceType);
    in.Int("pieceType", type);
    pd.pieceType = static_cast<PieceDefinition::PieceType>(type);
    in.Int("createScore", pd.createScore);
    in.Int("destroyScore", pd.destroyScore);
    in.Bool("isFallable", pd.isFallable);
    in.Bool("isMatchable", pd.isMatchable);
    in.Bool("ignoreShuffle", pd.ignoreShuffle);
    in.Bool("isDestroyable", pd.isDestroyable);
    in.Bool("isSlidableSide", pd.isSlidableSide);
    in.Bool("isSplashHitable", pd.isSplashHitable);
    in.Bool("hasMatchCondition", pd.hasMatchCondition);
    in.Bool("hasPerformPower", pd.hasPerformPower);
    in.Bool("isSwitchable", pd.isSwitchable);
    in.Bool("isDestroyableShaded", pd.isDestroyableShaded);
    in.Float("retainmentTime", pd.retainmentTime);
}

// Handles panelType the same way as ReadPiece does pieceType, starting from the component's own
// value.
void ReadPanel(PanelDefinition& pnd, const EntryReader& in) {
    int type = static_cast<int>(pnd.panelType);
    in.Int("panelType", type);
    pnd.panelType = static_cast<PanelDefinition::PanelType>(type);
    in.Bool("isFront", pnd.isFront);
    in.Bool("hasNoSkin", pnd.hasNoSkin);
    in.Bool("hasDefaultPanel", pnd.hasDefaultPanel);
    in.Int("destroyScore", pnd.destroyScore);
}

}  // namespace

// Assignment replaces an existing factory, unlike the emplace used for placeholders, so a
// registered kind takes over a placeholder's name. Components already added are not affected.
void RuleObjectSettings::RegisterPieceKind(std::string name, PieceFactory factory) {
    PieceKinds()[std::move(name)] = std::move(factory);
}

void RuleObjectSettings::RegisterPanelKind(std::string name, PanelFactory factory) {
    PanelKinds()[std::move(name)] = std::move(factory);
}

// Fetches the document by name and leaves the work to the overload that takes JSON.
int RuleObjectSettings::LoadPieces(engine::GameObject& pieceManager, std::string_view settingsName) {
    return LoadPieces(pieceManager, engine::Resources::LoadSettings(settingsName));
}

int RuleObjectSettings::LoadPanels(engine::GameObject& panelManager, std::string_view settingsName) {
    return LoadPanels(panelManager, engine::Resources::LoadSettings(settingsName));
}

// The list name, table and reader belong together: all three must be the piece versions.
int RuleObjectSettings::LoadPieces(engine::GameObject& pieceManager, const ordered_json& settings) {
    return Load<PieceDefinition>(pieceManager, settings, "pieces", PieceKinds(), &ReadPiece);
}

int RuleObjectSettings::LoadPanels(engine::GameObject& panelManager, const ordered_json& settings) {
    return Load<PanelDefinition>(panelManager, settings, "panels", PanelKinds(), &ReadPanel);
}
