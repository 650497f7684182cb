#include "metagame/QuestHandler.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/QuestItem.h"
#include "platform/StandIn.h"
#include "screenfw/PopupManager.h"
#include "screens/popups/ClaimPopupHandler.h"

namespace {

constexpr float kCardWidth = 640;
constexpr float kCardHeight = 150;
constexpr float kCardStep = 170;

engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                         engine::Vector2 size) {
    auto o = engine::GameObject::Create(name, parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    return o.get();
}

engine::Text* AddText(engine::GameObject* o, const std::string& text, float size, const char* color) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->SetColor(engine::Color::FromHex(color).value_or(engine::Color::white));
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

QuestItem* MakeCard(engine::GameObject* parent, int index) {
    engine::GameObject* card = Node("Quest" + std::to_string(index), parent,
                                    {0, -kCardStep * static_cast<float>(index)}, {kCardWidth, kCardHeight});
    auto* bg = card->AddComponent<engine::Image>();
    bg->SetSprite(engine::Sprites::FindOrPlaceholder("popup_card"));
    bg->type = engine::Image::Type::Sliced;
    bg->raycastTarget = false;
    auto* item = card->AddComponent<QuestItem>();
    item->index = index;
    item->title = engine::Ref<engine::Text>(AddText(Node("Title", card, {-90, 0}, {420, 60}),
                                                    "Quest " + std::to_string(index + 1), 36, "1A237E"));
    engine::GameObject* play = Node("Play", card, {220, 0}, {160, 90});
    auto* face = play->AddComponent<engine::Image>();
    face->SetSprite(engine::Sprites::FindOrPlaceholder("button"));
    face->type = engine::Image::Type::Sliced;
    face->SetColor(engine::Color::FromHex("3949AB").value_or(engine::Color::white));
    auto* button = play->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(face);
    button->onClick.AddListener([ref = engine::Ref<QuestItem>(item)] {
        if (QuestItem* q = ref.get_if()) q->OnClickPlay();
    });
    AddText(Node("Label", play, {0, 0}, {160, 90}), "Play", 36, "FFFFFF");
    return item;
}

}  // namespace

QuestHandler* QuestHandler::Create(engine::Transform& questTabContent) {
    auto o = engine::GameObject::Create("QuestHandler", &questTabContent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {kCardWidth, kCardStep * kCardCount};
    return o->AddComponent<QuestHandler>();
}

void QuestHandler::Init() {
    StandIn::Call("QuestHandler::Init");
    // The old cards leave at once for scripts and lookups; they are destroyed at the frame's end.
    for (auto& item : items)
        if (QuestItem* q = item.get_if()) {
            q->gameObject().SetActive(false);
            engine::GameObject::Destroy(&q->gameObject());
        }
    items.clear();
    for (int i = 0; i < kCardCount; ++i) items.emplace_back(MakeCard(&gameObject(), i));
}

void QuestHandler::OnClickClaim() {
    StandIn::Call("QuestHandler::OnClickClaim");
    engine::Value::Array param{0, static_cast<int>(ClaimPopupHandler::REWARD_KIND::QUEST)};
    PopupManager::Show(ClaimPopupHandler::NAME, engine::Value(std::move(param)),
                       [ref = engine::Ref<QuestHandler>(this)](const engine::Value&) {
                           if (QuestHandler* h = ref.get_if()) h->Init();
                       });
}
