#pragma once
// The scene's rule objects from assets/settings: one component per entry of the piece-manager and
// panel-manager lists, added to the manager object in file order, with each kind's type number,
// scores, flags and view template. The order on the object is the order the match step offers runs
// in (it walks them last to first), so the file decides it, not code.
//
// A view template is instantiated once under an inactive holder below the manager, so its copy never
// wakes; the rule object refers to that copy (its name is the pool name, its children the colours).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

class PieceDefinition;
class PanelDefinition;

class RuleObjectSettings {
  public:
    using PieceFactory = std::function<PieceDefinition*(engine::GameObject&)>;
    using PanelFactory = std::function<PanelDefinition*(engine::GameObject&)>;

    // Kinds by their class name in the settings; later families register theirs.
    static void RegisterPieceKind(std::string name, PieceFactory factory);
    static void RegisterPanelKind(std::string name, PanelFactory factory);

    // Answers how many rule objects were added. An entry of an unknown kind or with a bad value is
    // reported in the engine log: an unknown kind is skipped, a bad value keeps its default.
    static int LoadPieces(engine::GameObject& pieceManager, std::string_view settingsName = "PieceManager");
    static int LoadPanels(engine::GameObject& panelManager, std::string_view settingsName = "PanelManager");
    static int LoadPieces(engine::GameObject& pieceManager, const nlohmann::ordered_json& settings);
    static int LoadPanels(engine::GameObject& panelManager, const nlohmann::ordered_json& settings);
};
