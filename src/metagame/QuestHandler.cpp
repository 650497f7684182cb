/*
 * Runs the quest board: it builds the cards and boxes, lets the player run one quest at a time and
 * counts its progress from events in play. The saved slots, one for each quest type, hold the
 * lasting state, while selectedQuest and the cards' selected marks mirror them in memory. Init
 * rebuilds that mirror from the slots, and UpdateSelect then installs the hook that fits the
 * running quest. An event passes through the Achieve overloads to the last one, which counts,
 * completes and saves. Once all types are cleared, a claim resets the slots and the list.
 */
#include "metagame/QuestHandler.h"

#include <algorithm>

#include "board/LinePiece.h"
#include "board/NormalPiece.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ValueJson.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"
#include "metagame/AlertPopupManager.h"
#include "metagame/DataManager.h"
#include "metagame/QuestItem.h"
#include "metagame/QuestPopupHandler.h"
#include "modules/utility/SpriteCacheManager.h"
#include "screenfw/PopupManager.h"
#include "screens/ItemHandler.h"
#include "screens/PlaySceneHandler.h"
#include "screens/popups/ClaimPopupHandler.h"
#include "screens/popups/ClearMiniPopup.h"
#include "specials/BombPiece.h"
#include "specials/SpecialFive.h"

// Rows follow the quest type and columns the quest's index; the last row is no type of its own but
// the name for the level-up quest. GetIconSpriteName builds sprite names from these words, so
// changing one changes the picture that is looked up.
const std::vector<std::vector<std::string>> QuestHandler::QuestTargetName = {
    {"Red", "Yellow", "Green", "Blue", "Purple", "Orange"},
    {"Rainbow", "Line", "Bomb"},
    {"Hammer", "Magic Glove", "Rocket", "Skate Board"},
    {"new stars"},
};
// Indexed by quest type; the words end up in the sprite names of the card backgrounds and the
// quest boxes.
const std::array<std::string, QuestHandler::kTypeCount> QuestHandler::QuestTypeColorList = {"red", "yellow",
                                                                                            "green"};

namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

constexpr float kBoardWidth = 680;
constexpr float kBoxHeight = 150;
// The boxes, then nine cards with their spacing, one of them running (taller).
constexpr float kBoardHeight = kBoxHeight + 10 + 9 * (139 + 12) + (178 - 139) + 20;
constexpr const char* kQuestPopup = "QuestPopup";

// The board whose handlers are in the hooks; only it clears them on its way out.
QuestHandler* hookOwner = nullptr;

// The pointer handed back does not own the object; callers use it while building and keep it in a
// Ref when they need it later.
GameObject* Node(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    auto o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    return o.get();
}

// An empty sprite name leaves the image without a sprite, as for a card's icon, which depends on
// the quest. A colour that cannot be read falls back to white. Touches are switched off here, and
// AddButton switches them on again for its face.
Image* AddImage(GameObject* o, const std::string& sprite, const char* color = "FFFFFF") {
    auto* image = o->AddComponent<Image>();
    if (!sprite.empty()) image->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    image->SetColor(engine::Color::FromHex(color).value_or(engine::Color::white));
    image->raycastTarget = false;
    return image;
}

engine::Text* AddText(GameObject* o, const std::string& text, float size, const char* color,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->SetColor(engine::Color::FromHex(color).value_or(engine::Color::white));
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

template <typename F>
GameObject* AddButton(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size,
                      const std::string& label, const char* color, F onClick) {
    GameObject* o = Node(name, parent, pos, size);
    Image* face = AddImage(o, "button", color);
    face->type = Image::Type::Sliced;
    // AddImage has just turned this off; without it the button's face would take no press.
    face->raycastTarget = true;
    auto* button = o->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(face);
    button->onClick.AddListener(std::move(onClick));
    AddText(Node("Label", o, {0, 0}, size), label, 30, "FFFFFF");
    return o;
}

// A filled bar: its back and the fill image, which fills from the left.
Image* AddBar(GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* back = Node("Bar", parent, pos, size);
    AddImage(back, "button", "1A237E")->type = Image::Type::Sliced;
    GameObject* fill = Node("Fill", back, {0, 0}, size);
    Image* image = AddImage(fill, "button", "FFCA28");
    image->type = Image::Type::Filled;
    image->fillAmount = 0;
    return image;
}

// Wraps a card's method as a button callback. It holds a Ref and looks the card up at each press,
// so a press after the card is gone does nothing.
template <auto Method>
auto OnCard(engine::Ref<QuestItem> card) {
    return [card] {
        if (QuestItem* q = card.get_if()) (q->*Method)();
    };
}

// Builds card n with its quest left blank. Cards are numbered type by type, so the type is n /
// kCardsPerType, and Init finds the cards of a type again at type * kCardsPerType + k. The
// background colour is fixed by that type, which is why a card cannot be lent to another type.
QuestItem* MakeCard(GameObject* parent, int n) {
    const int type = n / QuestHandler::kCardsPerType;
    GameObject* o = Node("Quest" + std::to_string(n), parent, {0, 0}, {kBoardWidth, QuestItem::BG_HEIGHT});
    auto* item = o->AddComponent<QuestItem>();
    auto* layout = o->AddComponent<engine::LayoutElement>();
    layout->preferredHeight = QuestItem::BG_HEIGHT;
    item->layoutElement = engine::Ref<engine::LayoutElement>(layout);
    GameObject* bg = Node("Bg", o, {0, 0}, {kBoardWidth, QuestItem::BG_HEIGHT});
    // Pivot and anchors sit on the top edge, so a change of the background's height moves its
    // lower edge and leaves the upper one in place.
    bg->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    bg->GetComponent<RectTransform>()->anchorMin = {0.5f, 1};
    bg->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    Image* bgImage = AddImage(bg, "bg_list_" + QuestHandler::QuestTypeColorList[static_cast<size_t>(type)]);
    bgImage->type = Image::Type::Sliced;
    item->bg = engine::Ref<Image>(bgImage);
    GameObject* iconObject = Node("Icon", o, {-260, 0}, {100, 100});
    Image* icon = AddImage(iconObject, "");
    icon->preserveAspect = true;
    item->icon = engine::Ref<Image>(icon);
    GameObject* explain = Node("Explain", o, {0, 0}, {kBoardWidth, QuestItem::BG_HEIGHT});
    item->explainForm = engine::Ref<GameObject>(explain);
    item->title = engine::Ref<engine::Text>(AddText(Node("Title", explain, {-20, 40}, {340, 44}), "", 32,
                                                    "4E342E", engine::TextAnchor::MiddleLeft));
    item->desc = engine::Ref<engine::Text>(AddText(Node("Desc", explain, {-20, 0}, {340, 44}), "", 28,
                                                   "6D4C41", engine::TextAnchor::MiddleLeft));
    engine::Ref<QuestItem> ref(item);
    item->selectButton = engine::Ref<GameObject>(AddButton(o, "Select", {240, 0}, {150, 80}, "Select",
                                                           "43A047", OnCard<&QuestItem::OnClickSelect>(ref)));
    GameObject* progress = Node("Progress", o, {0, -64}, {kBoardWidth, 44});
    item->progressImage = engine::Ref<Image>(AddBar(progress, {-110, 0}, {360, 30}));
    item->progressText =
        engine::Ref<engine::Text>(AddText(Node("Count", progress, {-110, 0}, {360, 30}), "", 24, "FFFFFF"));
    AddButton(progress, "Giveup", {140, 0}, {120, 54}, "Give up", "E53935",
              OnCard<&QuestItem::OnClickGiveup>(ref));
    AddButton(progress, "Play", {270, 0}, {120, 54}, "Play", "3949AB", OnCard<&QuestItem::OnClickPlay>(ref));
    item->progressForm = engine::Ref<GameObject>(progress);
    // The bar and the "Give up" and "Play" buttons share this parent, so they are shown and hidden
    // together.
    progress->SetActive(false);
    // Hidden until Init has a quest for the card.
    o->SetActive(false);
    return item;
}

std::vector<Data::GameData::Quest> noSlots;

}  // namespace

// Gives the saved slots, at least one for each type, or null while no game data is loaded; every
// caller has to allow for null. A short record is filled up with default slots and its existing
// ones are kept. The pointer leads straight into the record, so changes count at once but last
// only after SaveSlots.
std::vector<Data::GameData::Quest>* QuestHandler::Slots() {
    auto root = Root::Data();
    if (!root || !root->gameData) return nullptr;
    auto& quests = root->gameData->record().quests;
    if (quests.size() < static_cast<size_t>(kTypeCount)) quests.resize(kTypeCount);
    return &quests;
}

void QuestHandler::SaveSlots() {
    auto root = Root::Data();
    if (root && root->gameData) root->gameData->SaveContext();
}

// Builds the board with its cards, marks and claim button hidden, and returns without reading a
// slot. The contents come with Init, which Start calls.
QuestHandler* QuestHandler::Create(engine::Transform& questTabContent) {
    GameObject* o = Node("QuestHandler", &questTabContent.gameObject(), {0, 0}, {kBoardWidth, kBoardHeight});
    // The tab's scroll content spans the whole board, so every card can be scrolled into view.
    if (auto* content = questTabContent.gameObject().GetComponent<RectTransform>())
        content->sizeDelta.y = std::max(content->sizeDelta.y, kBoardHeight);
    auto* rect = o->GetComponent<RectTransform>();
    // Hung from the top centre, so the board grows downwards with the scroll content.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1};
    auto* h = o->AddComponent<QuestHandler>();
    engine::Ref<QuestHandler> self(h);

    // The three progress boxes: the running quest's fill, or the cleared mark.
    GameObject* boxes = Node("Boxes", o, {0, -kBoxHeight / 2}, {kBoardWidth, kBoxHeight});
    boxes->GetComponent<RectTransform>()->anchorMin =
        boxes->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    for (int t = 0; t < kTypeCount; ++t) {
        // The boxes land at -250, -90 and 70. Each is 140 wide, which leaves gaps of 20, and the
        // last ends at 140, short of the claim button's left edge at 175.
        const float x = (static_cast<float>(t) - 1) * 160 - 90;
        GameObject* slot = Node("Box" + std::to_string(t), boxes, {x, 0}, {140, 140});
        AddImage(slot, "obj_questbox_" + QuestTypeColorList[static_cast<size_t>(t)]);
        GameObject* progress = Node("Progress", slot, {0, -58}, {120, 24});
        h->questBoxFill[static_cast<size_t>(t)] = engine::Ref<Image>(AddBar(progress, {0, 0}, {120, 20}));
        h->questBoxProgress[static_cast<size_t>(t)] = engine::Ref<GameObject>(progress);
        GameObject* complete = Node("Complete", slot, {40, 40}, {60, 60});
        AddImage(complete, "checkmark");
        h->questBoxComplete[static_cast<size_t>(t)] = engine::Ref<GameObject>(complete);
        progress->SetActive(false);
        complete->SetActive(false);
    }
    h->claimButton =
        engine::Ref<GameObject>(AddButton(boxes, "Claim", {250, 0}, {150, 90}, "Claim", "F9A825", [self] {
            if (QuestHandler* q = self.get_if()) q->OnClickClaim();
        }));
    h->claimButton->SetActive(false);

    GameObject* cards = Node("Cards", o, {0, -kBoxHeight - 10}, {kBoardWidth, 1600});
    auto* cardsRect = cards->GetComponent<RectTransform>();
    cardsRect->anchorMin = cardsRect->anchorMax = {0.5f, 1};
    cardsRect->pivot = {0.5f, 1};
    auto* group = cards->AddComponent<engine::VerticalLayoutGroup>();
    group->spacing = 12;
    group->childAlignment = engine::TextAnchor::UpperCenter;
    // The group takes the height from each card's LayoutElement, so a card that changes its
    // preferred height pushes the ones below it along.
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    group->childForceExpandWidth = false;
    for (int n = 0; n < kCardCount; ++n)
        h->questItems[static_cast<size_t>(n)] = engine::Ref<QuestItem>(MakeCard(cards, n));
    return h;
}

// Start and Init share the started flag. If Init was called from outside first, it has already set
// the cards' static handler, and Start then does not build the contents a second time.
void QuestHandler::Start() {
    if (started) return;
    started = true;
    QuestItem::questHandler = engine::Ref<QuestHandler>(this);
    Init();
}

// The hooks and the cards' handler pointer are static. Another board may have taken them over by
// now, so each is cleared only if it still belongs to this one.
void QuestHandler::OnDestroy() {
    if (hookOwner == this) ClearHooks();
    if (QuestItem::questHandler.get_if() == this) QuestItem::questHandler = nullptr;
}

void QuestHandler::ClearHooks() {
    NormalPiece::OnAchieveQuest = nullptr;
    SpecialFive::OnAchieveQuest = nullptr;
    LinePiece::OnAchieveQuest = nullptr;
    BombPiece::OnAchieveQuest = nullptr;
    ItemHandler::OnAchieveQuest = nullptr;
    PlaySceneHandler::OnAchieveQuest = nullptr;
    hookOwner = nullptr;
}

// Looks at the first kTypeCount slots only, since a saved record may hold more. False without game
// data.
bool QuestHandler::IsAllComplete() const {
    auto* slots = Slots();
    return slots && std::all_of(slots->begin(), slots->begin() + kTypeCount,
                                [](const Data::GameData::Quest& q) { return q.isClear; });
}

// A collectCount of -1 means that nothing runs in the slot; 0 is already a running quest without
// progress.
bool QuestHandler::InProgress() const {
    auto* slots = Slots();
    return slots && std::any_of(slots->begin(), slots->begin() + kTypeCount,
                                [](const Data::GameData::Quest& q) { return q.collectCount != -1; });
}

// Brings the board in line with the quest list and the saved slots, and may be run again, as after
// a claim. The order matters: the list is made valid, the slots are checked against it, the cards
// are dealt out, and only then is the running quest looked up among the cards and hooked up.
void QuestHandler::Init() {
    if (!started) {
        started = true;
        QuestItem::questHandler = engine::Ref<QuestHandler>(this);
    }
    DataManager& data = DataManager::Instance();
    // The checks below index this list by Offset, so a malformed one is rebuilt first.
    if (!DataManager::IsWellFormed(data.QuestList)) data.InitQuest();
    std::vector<Data::GameData::Quest>* slots = Slots();

    // Slots from the saved record are checked against the list before any card reads them.
    if (slots) {
        bool reset = false;
        for (int t = 0; t < kTypeCount; ++t) {
            Data::GameData::Quest& slot = (*slots)[static_cast<size_t>(t)];
            // Negative when the type and index name no place in the list; the test of at < 0 comes
            // first below and keeps such a value from being used as an index.
            const int at = DataManager::Offset(t, slot.index);
            // A slot is bad if its quest is unknown, if it runs a quest that is not switched on,
            // if it is both cleared and counting, or if its count is below -1. A cleared slot may
            // name a quest that is off.
            const bool running = !slot.isClear && slot.collectCount != -1;
            const bool bad = at < 0 || (running && !data.QuestList[static_cast<size_t>(at)].isOn) ||
                             (slot.isClear && slot.collectCount != -1) || slot.collectCount < -1;
            if (bad) {
                engine::Log::Warning("QuestHandler.Init : quest slot " + std::to_string(t) + " (index " +
                                     std::to_string(slot.index) +
                                     ") does not match the quest list, it is reset");
                slot.Reset();
                reset = true;
            }
        }
        // At most one quest runs: a second running slot is left over from a damaged record.
        bool seen = false;
        // The first running slot wins: with type 0 at 4 and type 2 at 7, type 0 keeps its progress
        // and type 2 is reset.
        for (auto& slot : *slots)
            if (!slot.isClear && slot.collectCount != -1) {
                if (seen) {
                    engine::Log::Warning("QuestHandler.Init : a second running quest slot is reset");
                    slot.Reset();
                    reset = true;
                }
                seen = true;
            }
        // Written only after a repair, so a sound record costs no save here.
        if (reset) {
            SaveSlots();
            engine::Preferences::Save();
        }
    }

    // All cards are hidden first because the dealing below takes a hidden card for a free one.
    for (auto& card : questItems)
        if (QuestItem* q = card.get_if()) q->gameObject().SetActive(false);
    if (GameObject* claim = claimButton.get_if()) claim->SetActive(IsAllComplete());

    for (const QuestInfo& info : data.QuestList) {
        if (!info.isOn) continue;
        for (int k = 0; k < kCardsPerType; ++k) {
            QuestItem* card = questItems[static_cast<size_t>(info.type * kCardsPerType + k)].get_if();
            // Each quest that is on takes the first free card of its type. Once the type's cards
            // are used up, further quests of that type get none.
            if (!card || card->gameObject().activeSelf()) continue;
            card->Init(info);
            card->gameObject().SetActive(true);
            break;
        }
    }

    // Rebuilt from the slots below; a selection from an earlier run must not outlive its slot.
    selectedQuest.reset();
    for (int t = 0; t < kTypeCount && slots; ++t) {
        const Data::GameData::Quest& slot = (*slots)[static_cast<size_t>(t)];
        // Cards of a cleared type get no state here; RefreshQuestBoxUpper, called at the end
        // through UpdateSelect, hides them.
        if (slot.isClear) continue;
        for (int k = 0; k < kCardsPerType; ++k) {
            QuestItem* card = questItems[static_cast<size_t>(t * kCardsPerType + k)].get_if();
            if (!card) continue;
            // A hidden card may still carry the quest of an earlier Init, so its index counts only
            // while the card is shown.
            const bool selected =
                slot.collectCount != -1 && card->gameObject().activeSelf() && card->Quest.index == slot.index;
            card->SetState(selected);
            if (selected) selectedQuest = card->Quest;
        }
    }
    UpdateSelect();
}

// Makes the hooks match selectedQuest. All of them are cleared first, so the events of the
// previous quest stop counting, and with no quest selected none is installed. Callers change the
// selection first and call this afterwards.
void QuestHandler::UpdateSelect() {
    ClearHooks();
    if (selectedQuest) {
        hookOwner = this;
        engine::Ref<QuestHandler> self(this);
        const QuestInfo q = *selectedQuest;
        switch (static_cast<QUEST_TYPE>(q.type)) {
            case QUEST_TYPE::COLLECT:
                NormalPiece::OnAchieveQuest = [self](int color) {
                    if (QuestHandler* h = self.get_if()) h->Achieve(color);
                };
                break;
            case QUEST_TYPE::USE_SPECIAL_BLOCK: {
                auto special = [self](int booster) {
                    if (QuestHandler* h = self.get_if()) h->Achieve(static_cast<BOOSTER_ITEM>(booster));
                };
                // The index picks the source of the event, in the order of the names: 0 rainbow, 1
                // line, 2 bomb. The line hook passes no argument, so its wrapper supplies
                // BOOSTER_LINE to reach the same handler.
                if (q.index == 0) SpecialFive::OnAchieveQuest = special;
                if (q.index == 1)
                    LinePiece::OnAchieveQuest = [special] {
                        special(static_cast<int>(BOOSTER_ITEM::BOOSTER_LINE));
                    };
                if (q.index == 2) BombPiece::OnAchieveQuest = special;
                break;
            }
            case QUEST_TYPE::USE_ITEM:
                // This type covers two kinds of quest: the level-up one counts stars reported by
                // the play scene, the others count uses of an item.
                if (q.index == LEVEL_UP_QUEST_INDEX)
                    PlaySceneHandler::OnAchieveQuest = [self](int stars) {
                        if (QuestHandler* h = self.get_if()) h->AchieveStar(stars);
                    };
                else
                    ItemHandler::OnAchieveQuest = [self](GAME_ITEM item) {
                        if (QuestHandler* h = self.get_if()) h->Achieve(item);
                    };
                break;
            default:
                break;
        }
    }
    RefreshQuestBoxUpper();
}

// Redraws the boxes from the slots: a running type shows its bar, a cleared one its mark, an idle
// one neither.
void QuestHandler::RefreshQuestBoxUpper() {
    std::vector<Data::GameData::Quest>* slots = Slots();
    for (int t = 0; t < kTypeCount; ++t) {
        const Data::GameData::Quest slot = slots ? (*slots)[static_cast<size_t>(t)] : Data::GameData::Quest();
        const size_t i = static_cast<size_t>(t);
        if (GameObject* box = questBoxProgress[i].get_if()) box->SetActive(slot.collectCount != -1);
        if (GameObject* done = questBoxComplete[i].get_if()) done->SetActive(slot.isClear);
        // The target comes from selectedQuest, which fits because at most one slot runs and it is
        // the selected quest's. With 15 of 60 the fill is 0.25. The lower bound of 1 prevents a
        // division by zero, and the fill is capped at 1.
        if (slot.collectCount != -1 && selectedQuest)
            if (Image* fill = questBoxFill[i].get_if())
                fill->fillAmount =
                    std::min(static_cast<float>(slot.collectCount) /
                                 static_cast<float>(std::max(1, GetTargetCount(*selectedQuest))),
                             1.f);
        // A cleared type offers no more quests, so its cards disappear here and return when Init
        // finds the slot reset.
        for (int k = 0; k < kCardsPerType; ++k)
            if (QuestItem* card = questItems[i * kCardsPerType + static_cast<size_t>(k)].get_if())
                if (slot.isClear) card->gameObject().SetActive(false);
    }
}

// Cards stay hidden where a type's slot is cleared; shown ones are those Init gave a candidate.

QuestItem* QuestHandler::SelectedCard() {
    for (auto& card : questItems)
        if (QuestItem* q = card.get_if(); q && q->IsSelected) return q;
    return nullptr;
}

// Opens the popup to change or give up a quest and carries out the player's answer. With CHANGE
// and nothing running there is no progress to lose, so the quest starts at once without asking.
void QuestHandler::ShowQuestPopup(int enterType, QuestItem& questItem) {
    if (enterType == static_cast<int>(QuestPopupHandler::ENTER_TYPE::CHANGE) && !InProgress()) {
        SelectQuest(questItem);
        UpdateSelect();
        return;
    }
    engine::Value::Array param{enterType, engine::JsonToValue(questItem.Quest.ToJson())};
    engine::Ref<QuestHandler> self(this);
    engine::Ref<QuestItem> card(&questItem);
    PopupManager::Show(kQuestPopup, engine::Value(std::move(param)),
                       [self, card](const engine::Value& result) {
                           QuestHandler* h = self.get_if();
                           if (!h) return;
                           // The popup may outlive the card. Without it neither choice is carried
                           // out, but the hooks and boxes are still refreshed.
                           QuestItem* item = card.get_if();
                           const int exit = result.AsInt().value_or(0);
                           if (item && exit == static_cast<int>(QuestPopupHandler::EXIT_TYPE::CHANGE))
                               h->ChangeQuest(*item);
                           if (item && exit == static_cast<int>(QuestPopupHandler::EXIT_TYPE::GIVE_UP))
                               h->GiveupQuest(*item);
                           // Runs after every exit, because ChangeQuest and GiveupQuest change the
                           // selection but leave the hooks to their caller.
                           h->UpdateSelect();
                       });
}

// Starts the card's quest in its type's slot and saves. It does not stop a quest running in
// another type, so callers make sure there is none: ShowQuestPopup tests InProgress, ChangeQuest
// resets the running slot.
void QuestHandler::SelectQuest(QuestItem& questItem) {
    std::vector<Data::GameData::Quest>* slots = Slots();
    if (!slots) return;
    Data::GameData::Quest& slot = (*slots)[static_cast<size_t>(questItem.Quest.type)];
    slot.index = questItem.Quest.index;
    slot.collectCount = 0;
    slot.isClear = false;
    SaveSlots();
    selectedQuest = questItem.Quest;
    questItem.SetState(true);
}

void QuestHandler::ChangeQuest(QuestItem& questItem) {
    if (std::vector<Data::GameData::Quest>* slots = Slots(); slots && InProgress()) {
        // Done before the new card is marked; with two marked cards SelectedCard would return
        // whichever comes first.
        if (QuestItem* card = SelectedCard()) card->SetState(false);
        for (auto& slot : *slots)
            if (slot.collectCount != -1) {
                slot.Reset();
                SaveSlots();
            }
    }
    SelectQuest(questItem);
}

// Drops the progress and frees the slot. The hooks stay in place until the caller's UpdateSelect,
// but with selectedQuest empty the event handlers return without counting.
void QuestHandler::GiveupQuest(QuestItem& questItem) {
    if (std::vector<Data::GameData::Quest>* slots = Slots()) {
        (*slots)[static_cast<size_t>(questItem.Quest.type)].Reset();
        SaveSlots();
    }
    questItem.SetState(false);
    selectedQuest.reset();
}

void QuestHandler::Achieve(int colorIndex) {
    std::vector<Data::GameData::Quest>* slots = Slots();
    if (!slots || !selectedQuest) return;
    // The hook reports every colour; only the one stored in the running slot's index counts.
    if (colorIndex == (*slots)[0].index) Achieve(QUEST_TYPE::COLLECT);
}

void QuestHandler::Achieve(BOOSTER_ITEM specialBlock) {
    if (!selectedQuest) return;
    // Rainbow quests need half the table's count. GetTargetCount halves it too, and both must
    // agree, or the bar would be full at another count than the one that completes the quest.
    // Integer division rounds down, so 15 would become 7.
    if (specialBlock == BOOSTER_ITEM::BOOSTER_RAINBOW)
        Achieve(1, QuestTargetCount[1][selectedQuest->order] / 2);
    else
        Achieve(QUEST_TYPE::USE_SPECIAL_BLOCK);
}

void QuestHandler::Achieve(GAME_ITEM gameItem) {
    std::vector<Data::GameData::Quest>* slots = Slots();
    if (!slots || !selectedQuest) return;
    if (static_cast<int>(gameItem) == (*slots)[2].index) Achieve(QUEST_TYPE::USE_ITEM);
}

// Counts the stars one by one. Completing the quest empties selectedQuest and ends the loop, so
// surplus stars are dropped: at 9 of 10, three new stars complete it with the first and the other
// two count for nothing.
void QuestHandler::AchieveStar(int newStarCount) {
    std::vector<Data::GameData::Quest>* slots = Slots();
    for (int i = 0; i < newStarCount && slots && selectedQuest && !(*slots)[2].isClear; ++i)
        Achieve(2, QuestTargetCount[3][selectedQuest->order]);
}

void QuestHandler::Achieve(QUEST_TYPE questType) {
    if (!selectedQuest) return;
    const int t = static_cast<int>(questType);
    Achieve(t, QuestTargetCount[t][selectedQuest->order]);
}

// The one place where progress is counted; the other overloads only filter the event and find the
// target. It adds one to the type's slot, then either completes the quest or redraws its progress,
// and saves in both cases. A cleared slot or a type out of range changes nothing.
void QuestHandler::Achieve(int groupIndex, int targetCount) {
    std::vector<Data::GameData::Quest>* slots = Slots();
    if (!slots || groupIndex < 0 || groupIndex >= kTypeCount) return;
    Data::GameData::Quest& slot = (*slots)[static_cast<size_t>(groupIndex)];
    if (slot.isClear) return;
    ++slot.collectCount;
    if (slot.collectCount >= targetCount && selectedQuest) {
        // Has to come before selectedQuest is emptied below, since the toast is made from it.
        if (AlertPopupManager* toasts = AlertPopupManager::Instance()) toasts->EnqueuePopup(*selectedQuest);
        ClearMiniPopup::EnableQuestProcess(true);
        // Back to -1 as the slot is cleared: Init treats a slot that is both cleared and counting
        // as damaged and would reset it.
        slot.collectCount = -1;
        slot.isClear = true;
        if (QuestItem* card = SelectedCard()) card->SetState(false);
        selectedQuest.reset();
        // With the selection gone this removes the hook, shows the type's mark and hides its
        // cards.
        UpdateSelect();
    } else if (QuestItem* card = SelectedCard()) {
        card->UpdateProgress();
        RefreshQuestBoxUpper();
    }
    SaveSlots();
}

void QuestHandler::OnClickClaim() {
    CompleteAllQuest();
}

// Opens the claim popup for the quest reward. The slots are reset by ApplyClaim during the popup's
// claim event; closing the popup only redraws the board.
void QuestHandler::CompleteAllQuest() {
    engine::Value::Array param{0, static_cast<int>(ClaimPopupHandler::REWARD_KIND::QUEST)};
    engine::Ref<QuestHandler> self(this);
    // The popup raises its claim event at the press, before its one save: the board's part of the
    // claim (new tiers, idle slots) rides in that save, so a kill during the flight neither repeats
    // nor loses it.
    claimEvent = ClaimPopupHandler::ClaimEvent.Subscribe([self](ClaimPopupHandler::REWARD_KIND kind) {
        if (QuestHandler* h = self.get_if(); h && kind == ClaimPopupHandler::REWARD_KIND::QUEST)
            h->ApplyClaim();
    });
    PopupManager::Show(ClaimPopupHandler::NAME, engine::Value(std::move(param)),
                       [self](const engine::Value&) {
                           QuestHandler* h = self.get_if();
                           if (!h) return;
                           // Drops the subscription before the redraw, so a later claim does not
                           // reach this board unless the button is pressed again.
                           h->claimEvent = engine::Subscription();
                           h->Init();
                       });
}

// Tests again that all types are cleared, so a claim event that finds the board unfinished changes
// nothing. The list is reset together with the slots, because the slots' indexes refer to it.
void QuestHandler::ApplyClaim() {
    std::vector<Data::GameData::Quest>* slots = Slots();
    if (!slots || !IsAllComplete()) return;
    DataManager::Instance().ResetQuest();
    for (auto& slot : *slots) slot.Reset();
    SaveSlots();
}

// The count a quest needs, from the row of its type and the column of its order. The two
// exceptions are tested first: rainbow takes half of row 1, the level-up quest takes row 3
// although its type is 2. Clamping keeps a bad order or type inside the table.
int QuestHandler::GetTargetCount(const QuestInfo& q) {
    const int order = std::clamp(q.order, 0, 2);
    if (q.type == 1 && q.index == 0) return QuestTargetCount[1][order] / 2;
    if (IsLevelupQuest(q)) return QuestTargetCount[3][order];
    return QuestTargetCount[std::clamp(q.type, 0, 2)][order];
}

bool QuestHandler::IsLevelupQuest(const QuestInfo& q) {
    return q.type == static_cast<int>(QUEST_TYPE::USE_ITEM) && q.index == LEVEL_UP_QUEST_INDEX;
}

std::string QuestHandler::GetTitle(const QuestInfo& q) {
    return q.type == 0 || IsLevelupQuest(q) ? "Collect" : "Use";
}

// Empty for a type or index outside the table, so the callers can build their text without a
// check. The level-up quest is sorted out first, as its name is in the extra row.
std::string QuestHandler::GetCollectName(const QuestInfo& q) {
    if (IsLevelupQuest(q)) return QuestTargetName[3][0];
    if (q.type < 0 || q.type >= kTypeCount) return "";
    const auto& names = QuestTargetName[static_cast<size_t>(q.type)];
    return q.index >= 0 && q.index < static_cast<int>(names.size()) ? names[static_cast<size_t>(q.index)]
                                                                    : "";
}

// With a target of 30 this reads "30 Red pebbles" for a colour, "30 Hammer" for an item and "30
// new stars" for the level-up quest.
std::string QuestHandler::GetDesc(const QuestInfo& q) {
    std::string text = std::to_string(GetTargetCount(q)) + " " + GetCollectName(q);
    return q.type == 0 ? text + " pebbles" : text;
}

// Derives the sprite from the shown name in lower case: "Red" becomes "block_r", "Rainbow" becomes
// "obj_quest_rainbow" and "Skate Board" becomes "obj_skateboard". The level-up quest has a fixed
// picture and leaves early.
std::string QuestHandler::GetIconSpriteName(const QuestInfo& q) {
    if (IsLevelupQuest(q)) return "obj_star_clear";
    std::string name = GetCollectName(q);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the first letter is used, so the colour names must keep different initials.
    if (q.type == 0) return "block_" + name.substr(0, 1);
    if (q.type == 1) return "obj_quest_" + name;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return "obj_" + name;
}

// Asks the sprite cache first; without a cache, or when it lacks the name, the general lookup
// answers with the sprite or a placeholder.
std::shared_ptr<const engine::Sprite> QuestHandler::QuestSprite(const std::string& name) {
    if (auto* cache = OrvModule::Utility::SpriteCacheManager::Instance())
        if (engine::SpritePtr sprite = cache->GetSprite(name)) return sprite;
    return engine::Sprites::FindOrPlaceholder(name);
}
