#pragma once
// The rule object of one piece kind: a component on the scene's piece manager, registered by the game
// manager under its type number. Per-kind values (type, scores, flags, view template) come from the
// scene settings; code holds only the base defaults.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "leveldata/ExtraData.h"
#include "modules/tools/Point.h"

class Board;
class GamePiece;
class GameManager;

class PieceDefinition : public engine::Component {
  public:
    enum class PieceType : int {
        NORMAL = 0,
        HORIZONTAL = 1,
        VERTICAL = 2,
        BOMB = 3,
        SPECIAL_FIVE = 4,
        X = 5,
        ICE_POP = 8,
        TIME_BOMB = 14,
        PENGUIN = 19,
        MYSTERY = 20,
        JOLLYFISH = 26,
        JOLLYFISH_2 = 27,
        CHOCOLATE_CARAMEL = 28,
        SUGAR_COOKIE = 29,
        RAINBOW_X = 35,
        RAINBOW_BOMB = 36,
        ICE_BRICK = 41,
        ICE_BRICK_2 = 42,
        ICE_BRICK_HORIZONTAL = 43,
        ICE_BRICK_VERTICAL = 44,
        TRAILER = 50,
        TRAILER_GOAL = 51,
        TRAILER_PAW = 52,
        NONE = 53,
    };
    // Special-piece goal kinds, counted by the special pieces' powers.
    enum class SPEPCIAL_JEWEL_TYPE : int {
        LINE = 0,
        LINE_LINE = 1,
        LINE_BOMB = 2,
        LINE_RAINBOW = 3,
        BOMB = 4,
        BOMB_BOMB = 5,
        BOMB_RAINBOW = 6,
        RAINBOW = 7,
        RAINBOW_RAINBOW = 8,
    };

    PieceType pieceType = PieceType::NORMAL;
    int createScore = 0;
    int destroyScore = 0;
    bool isFallable = false;
    bool isMatchable = false;
    bool ignoreShuffle = false;
    bool isDestroyable = false;
    bool isSlidableSide = false;
    bool isSplashHitable = false;
    bool hasMatchCondition = false;
    bool hasPerformPower = false;
    bool isSwitchable = true;
    bool isDestroyableShaded = true;
    float retainmentTime = 0;
    // Its name is the pool name of the view; its child count bounds the colour index.
    engine::Ref<engine::GameObject> viewTemplate;

    std::string TemplateName() const;
    GameManager* GM() const;

    // Virtual operations, in slot order.
    virtual float effectTime() const { return 0.1f; }
    virtual float startDelay() const { return 0; }
    virtual float sequenceDelay() const { return 0.1f; }
    virtual bool IsBlocker() const { return false; }
    virtual bool IsSpecial() const { return false; }
    virtual void OnHit(GamePiece* /*gp*/) {}
    virtual void OnSplashHit(GamePiece* /*gp*/) {}
    virtual void OnPieceClick(GamePiece* /*gp*/) {}
    virtual void OnPieceCreate(GamePiece* /*gp*/) {}
    virtual int OnPieceDestroy(GamePiece* /*gp*/, bool /*isByMatch*/, PieceDefinition* /*hitPD*/) {
        return 0;
    }
    virtual void OnPieceDestroyed(Board* /*bd*/, int /*prevColor*/) {}
    virtual int GetColorIndex() { return GetRandomColorIndex(); }
    virtual float ShowDestroyEffect(GamePiece* /*gp*/, PieceDefinition* /*hitPD*/) { return 0; }
    virtual float ShowHitEffect(GamePiece* /*gp*/, int /*durability*/) { return 0; }
    virtual bool IsChanceOfSpawn() { return false; }
    virtual bool IsChanceOfSpawn(Point /*pt*/) { return false; }
    virtual PieceDefinition* GetSpawnableDefinition(Point /*pt*/) { return nullptr; }
    virtual void PerformPower(GamePiece* /*gp*/) {}
    virtual bool IsCombinable(GamePiece* /*gp*/, GamePiece* /*other*/) { return false; }
    virtual float PerformCombinationPower(Board* /*from*/, Board* /*to*/, GamePiece* /*gp*/,
                                          GamePiece* /*other*/) {
        return 0;
    }
    // The result is a list the caller may keep: one of the two given lists, or a new one.
    virtual std::shared_ptr<std::vector<Board*>> GetMatchedBoards(std::shared_ptr<std::vector<Board*>> linkX,
                                                                  std::shared_ptr<std::vector<Board*>> linkY);
    virtual bool Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score);
    // The entry parameter; a malformed text is reported and gives the defaults.
    virtual std::shared_ptr<ExtraData> ConvertToData(const std::string& json);

    void FireOnPieceClick(GamePiece* gp) { OnPieceClick(gp); }
    void FireOnPieceCreate(GamePiece* gp) { OnPieceCreate(gp); }
    void FireOnPieceDestroyed(Board* bd, int prevColor) { OnPieceDestroyed(bd, prevColor); }
    void FireOnHit(GamePiece* gp) { OnHit(gp); }
    void FireOnSplashHit(GamePiece* gp) { OnSplashHit(gp); }
    // The hook's score; the relay's piece-destroy event follows.
    int FireOnPieceDestroy(GamePiece* gp, bool isByMatch, PieceDefinition* hitPD);

    // The manager's next bag colour, clamped to the template's colour children.
    int GetRandomColorIndex();
    bool SwapMysteryPiece(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY);
    bool SearchAndSwap(Board*& bd, std::vector<Board*>& link);
    static bool IsMergeEffect(Board* bd);
    static bool IsSpecialPiece(Board* bd);
    void GainMissionBlock(GamePiece* gp, SPEPCIAL_JEWEL_TYPE mType, int colorIndex);
    // The accepting branch of a special piece's match: the birth cell is hit (its special, if any,
    // fires) and, once its old piece is gone, takes this kind in the remembered colour. `bd` may
    // move off a mystery piece. Always true.
    bool SpecialBirth(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score);
    // The piece view swells to 1.5 times and back, then the making sound plays.
    static void AnimationNormalToSpecial(Board* bd);
    // The sound that ends a match-made special's birth animation.
    virtual const char* BirthSound() const { return "special_make"; }
    // ---- rainbow ----
    // Called when a match-made special's birth animation starts, on its new piece.
    virtual void BeforeBirthAnimation(GamePiece* /*gp*/) {}
    // ---- end of rainbow ----

    // ---- creators ----
    // A dispenser of this kind asks before it prepares a release: false holds the release back.
    virtual bool IsSpawnableByCreator() { return true; }
    // A release of this kind is owed: the dispenser skips its budget, minimum and interval rules
    // (its setting must still be enabled and the board below its maximum).
    virtual bool IsForcedByCreator() { return false; }
    // A dispenser has just put gp on the board; the owed release, if any, is paid.
    virtual void OnSpawnedByCreator(GamePiece* /*gp*/) {}
    // ---- end of creators ----

    // ---- mystery and snow ----
    // A birth on a mystery cell that no normal piece of the runs could take still leaves this kind
    // in the cell, after the mystery's conversion: over a converted piece, on snow or a snowman,
    // under a new cage.
    virtual bool IsBornOverMystery() const { return false; }
    // ---- end of mystery and snow ----

    std::string TypeName() const override { return "PieceDefinition"; }
};
