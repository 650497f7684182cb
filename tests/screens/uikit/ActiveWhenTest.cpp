/*
 * Checks three small components through the active state of objects and the events they pass on.
 * Shown builds an object under a chosen user level, lets ActiveWhen decide as the object wakes,
 * and returns whether it stayed active. The second test relays an event name through the
 * dispatcher to a subscriber, then lets the toggle handler swap two objects, first on waking and
 * then on a state change.
 */
#include "screens/uikit/ActiveWhen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "platform/Profile.h"
#include "screens/uikit/EventDispatcher.h"
#include "screens/uikit/ToogleHandler.h"
#include "support/Services.h"

namespace {

class ActiveWhenTest : public support::ServicesTest {
  protected:
    bool Shown(bool isCheat, bool cheatsOn, bool isDevelop = false) {
        using Larkspire::Profile;
        // The cheat bit is added to the default level, so the two kinds of user differ in that bit
        // alone.
        Profile::SetUserLv(cheatsOn ? Profile::DEFAULT_USER_LV | Profile::ENABLE_CHEAT : Profile::DEFAULT_USER_LV);
        // Fields are set before the object wakes, as a scene sets them.
        auto object = engine::GameObject::Create("Cheat");
        object->SetActive(false);
        auto* when = object->AddComponent<ActiveWhen>();
        when->isCheat = isCheat;
        when->isDevelop = isDevelop;
        // One argument drives both build flags, so a single call covers the pair.
        when->isEditor = isDevelop;
        object->SetActive(true);
        return object->activeSelf();
    }
};

TEST_F(ActiveWhenTest, OnlyACheatObjectForACheatUserStaysShown) {
    EXPECT_FALSE(Shown(false, false));
    EXPECT_FALSE(Shown(false, true));   // without isCheat it always hides
    EXPECT_FALSE(Shown(true, false));
    EXPECT_TRUE(Shown(true, true));
    EXPECT_FALSE(Shown(false, true, true));  // develop and editor builds never count
    // The profile is asked each time: a later user level without the bit says no.
    Larkspire::Profile::SetUserLv(Larkspire::Profile::DEFAULT_USER_LV);
    EXPECT_FALSE(ActiveWhen::IsCheat());
}

TEST_F(ActiveWhenTest, DispatcherRelaysNamesAndToggleHandlerShowsOneOfTwo) {
    auto object = engine::GameObject::Create("Anim");
    auto* dispatcher = object->AddComponent<EventDispatcher>();
    // Raising the event with no subscriber must do no harm, and the name is not kept for later:
    // the list below holds "hit" alone.
    dispatcher->OnReceiveEvent("nobody listens");
    std::vector<std::string> heard;
    auto sub = dispatcher->EventCallback.Subscribe([&heard](const std::string& name) { heard.push_back(name); });
    dispatcher->OnReceiveEvent("hit");
    EXPECT_EQ(heard, (std::vector<std::string>{"hit"}));

    auto on = engine::GameObject::Create("On");
    auto off = engine::GameObject::Create("Off");
    auto holder = engine::GameObject::Create("Toggle");
    // Kept inactive until On and Off are set, since the handler applies its first state on
    // activation.
    holder->SetActive(false);
    auto* toggle = holder->AddComponent<ToogleHandler>();
    toggle->On = on;
    toggle->Off = off;
    holder->SetActive(true);
    EXPECT_FALSE(on->activeSelf());  // no toggle on the object: off
    EXPECT_TRUE(off->activeSelf());
    toggle->OnChangeState(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
}

}  // namespace
