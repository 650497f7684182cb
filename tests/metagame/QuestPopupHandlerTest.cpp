// "QuestPopup" as the board opens it, and the completion toast when its panel is gone.
#include "metagame/QuestPopupHandler.h"

#include <gtest/gtest.h>

#include "engine/core/ValueJson.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/AlertPopupManager.h"
#include "metagame/MiniPopup.h"
#include "metagame/QuestHandler.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using popups_test::PopupsTest;
using Exit = QuestPopupHandler::EXIT_TYPE;

class QuestPopupTest : public PopupsTest {
  protected:
    // Builds the popup's parameter as the enter type followed by the quest in its JSON form.
    engine::Value Param(int enter, QuestInfo q) {
        return engine::Value(engine::Value::Array{enter, engine::JsonToValue(q.ToJson())});
    }
    std::string TextAt(const std::string& path) { return Get<engine::Text>(path)->text; }
};

// Each row opens the popup afresh and answers it one way. The enter type picks the wording and
// what Action returns, while Cancel and the back key return the same CANCEL for either type.
TEST_F(QuestPopupTest, AsksForTheEnterTypeAndAnswersByButtonOrBackKey) {
    struct Case {
        int enter;
        QuestInfo quest;
        std::string how;  // "Action", "Cancel" or "back"
        std::string title, action, type, explain, icon;
        float scale;
        Exit result;
    };
    // Enter type 1 asks about giving up and 0 about changing. The quest's texts follow from its
    // type, index and tier: type 1, index 2 at tier 1 reads "15 Bomb". Only the star quest's icon
    // is drawn at half size.
    const Case cases[] = {
        {1, {0, 0, 0, true}, "Action", "Give up Quest?", "Give up", "Collect", "130 Red pebbles", "block_r", 1, Exit::GIVE_UP},
        {1, {1, 2, 1, true}, "Cancel", "Give up Quest?", "Give up", "Use", "15 Bomb", "obj_quest_bomb", 1, Exit::CANCEL},
        {1, {2, 4, 0, true}, "back", "Give up Quest?", "Give up", "Collect", "5 new stars", "obj_star_clear", 0.5f,
         Exit::CANCEL},
        {0, {2, 1, 0, true}, "Action", "Change Quest?", "Change", "Use", "1 Magic Glove", "obj_magicglove", 1, Exit::CHANGE},
        {0, {1, 0, 2, true}, "back", "Change Quest?", "Change", "Use", "10 Rainbow", "obj_quest_rainbow", 1, Exit::CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.explain + " " + c.how);
        Open("QuestPopup", Param(c.enter, c.quest));
        EXPECT_EQ(TextAt("QuestPopup/Title"), c.title);
        EXPECT_EQ(TextAt("QuestPopup/Action/Label"), c.action);
        EXPECT_EQ(TextAt("QuestPopup/Type"), c.type);
        EXPECT_EQ(TextAt("QuestPopup/Explain"), c.explain);
        auto* icon = Get<engine::Image>("QuestPopup/Icon");
        ASSERT_TRUE(icon->sprite());
        EXPECT_EQ(icon->sprite()->name, c.icon);
        EXPECT_FLOAT_EQ(icon->gameObject().transform().localScale().x, c.scale);
        // The back key has no button to click, so it is sent to the popup on top.
        if (c.how == "back")
            PopupManager::CurrentPopup()->OnEscape();
        else
            Click("QuestPopup/" + c.how);
        // The answer is read only after the popup has had time to close.
        Settle();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->AsInt(), static_cast<int>(c.result));
    }
}

TEST_F(QuestPopupTest, AnUnreadableParameterStillAsksAndCancels) {
    // A plain string is neither the expected pair nor a quest, so the popup falls back to the
    // change question. Its cancel answer is 0, as for a readable parameter.
    Open("QuestPopup", engine::Value("junk"));
    EXPECT_EQ(TextAt("QuestPopup/Title"), "Change Quest?");
    Click("QuestPopup/Cancel");
    EXPECT_EQ(result->AsInt(), 0);
}

TEST_F(QuestPopupTest, ToastsWhosePanelIsGoneEndWithoutTouchingIt) {
    AlertPopupManager* toasts = AlertPopupManager::Instance();
    ASSERT_TRUE(toasts->miniPopup);
    // Two toasts, so that one is on screen and one waiting when the panel goes.
    toasts->EnqueuePopup({0, 1, 0, true});
    toasts->EnqueuePopup({1, 1, 0, true});
    Seconds(0.5);
    engine::GameObject::Destroy(&toasts->miniPopup->gameObject());
    // Only 1.1 s have passed in all, far less than two toasts of 3 s, so both entries were dropped
    // instead of running their time.
    Seconds(0.6);
    EXPECT_TRUE(toasts->alertQueue.empty()) << "the queue does not stall on a gone panel";
    toasts->EnqueuePopup({2, 1, 0, true});
    // No frame runs in between: without a panel, a new toast must not remain in the queue even for
    // a moment.
    EXPECT_TRUE(toasts->alertQueue.empty());
}

}  // namespace
