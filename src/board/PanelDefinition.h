#pragma once
// The rule object of one panel kind: a component on the scene's panel manager, registered by the game
// manager under its type number. It answers what a cell's floor allows and is told when a panel is
// created, destroyed, tapped or hit.
#include <any>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "leveldata/ExtraData.h"

class BoardPanel;
class GameManager;

class PanelDefinition : public engine::Component {
  public:
    enum class PanelType : int {
        BASIC = 0,
        EMPTY = 1,
        INVISIBLE_OBSTRUCTION = 2,
        CREATOR = 3,
        SPECIAL_CREATOR = 4,
        SNOW = 6,
        SNOWMAN = 7,
        LOCKED = 8,
        BURST_CAKE = 22,
        COLOR_ICING = 26,
        COLOR_CHANGER = 27,
        LAVACAKE_PLATE = 30,
        SWITCH = 31,
        PANCAKE_FOUNTAIN_PLATE = 33,
        JAMJAR = 35,
        COOKIE_CUTTER = 55,
        PORTAL_A = 56,
        PORTAL_B = 57,
        MAGIC_SCROLL = 65,
        SPIDER_WEB = 66,
        LAMP = 67,
        METAL_BRICK = 68,
        NONE = 69,
    };

    PanelType panelType = PanelType::BASIC;
    bool isFront = false;
    bool hasNoSkin = false;
    bool hasDefaultPanel = false;
    int destroyScore = 0;
    engine::Ref<engine::GameObject> viewTemplate;

    std::string TemplateName() const;
    GameManager* GM() const;

    // Virtual operations, in slot order; every kind answers the nine questions itself.
    virtual bool IsSolid(BoardPanel* bp) = 0;
    virtual bool IsFallable(BoardPanel* bp) = 0;
    virtual bool IsFillable(BoardPanel* bp) = 0;
    virtual bool IsMatchable(BoardPanel* bp) = 0;
    virtual bool IsStealable(BoardPanel* bp) = 0;
    virtual bool IsSwitchable(BoardPanel* bp) = 0;
    virtual bool IsDestroyable(BoardPanel* bp) = 0;
    virtual bool IsSplashHitable(BoardPanel* bp) = 0;
    virtual bool IsDestroyablePiece(BoardPanel* bp) = 0;
    virtual bool IsGroupDestroyable(BoardPanel* /*bp*/) { return false; }
    // Pieces fall through the cell to the one below (holes, webs); asked on every drop step.
    virtual bool LetsPiecesThrough() const { return false; }
    virtual void OnPanelCreate(BoardPanel* /*bp*/) {}
    virtual void OnPanelDestroy(BoardPanel* /*bp*/) {}
    virtual void OnPanelClicked(BoardPanel* /*bp*/) {}
    virtual void OnHit(BoardPanel* /*bp*/) {}
    virtual std::any ConvertToPanelInfo(const std::string& /*data*/) { return {}; }
    // The entry parameter; a malformed text is reported and gives the defaults.
    virtual std::shared_ptr<ExtraData> ConvertToData(const std::string& json);

    void FireOnPanelCreate(BoardPanel* bp) { OnPanelCreate(bp); }
    void FireOnPanelDestroy(BoardPanel* bp) { OnPanelDestroy(bp); }
    void FireOnPanelClick(BoardPanel* bp) { OnPanelClicked(bp); }
    void FireOnHit(BoardPanel* bp) { OnHit(bp); }

    std::string TypeName() const override { return "PanelDefinition"; }
};
