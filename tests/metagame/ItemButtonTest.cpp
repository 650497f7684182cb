/*
 * Checks the booster button on real scene objects, with its look driven by the saved unlock flags
 * and the wallet's counts. The fixture copies game assets into a temporary resource root, writes a
 * root data file there and loads it; Make then puts a button together by hand. A test sets flag
 * and count, calls InitItem and reads the views, stepping frames where a change is queued or
 * timed. Resource root, file system and root data are shared by the whole process, so the fixture
 * puts them in place before each test and takes its root and file system away afterwards.
 */
#include "metagame/ItemButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/ContextPool.h"
#include "leveldata/DataContainer.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/LevelWriter.h"
#include "leveldata/ResourceFileSystem.h"
#include "metagame/InventoryItem.h"
#include "metagame/Wallet.h"
#include "support/LevelData.h"
#include "support/Services.h"

namespace {

using Larkspire::Wallet;

// A button with every view, over saved unlock flags and the wallet's counts. (The suite sits with
// the booster widgets: one piece of the economy, both kinds of booster button.)
class BoosterWidgetItemButtonTest : public support::ServicesTest {
  protected:
    BoosterWidgetItemButtonTest() {
        // The wallet starts from the game's start file; the pictures and the highlight's animation are the game's.
        for (const char* folder : {"settings", "animations", "sprites"})
            std::filesystem::copy(std::filesystem::path(FLOE_ASSETS_DIR) / folder, assets.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        // The order matters from here: the resource root first, then the file system over it, then
        // Data.Root.bin written into that folder, and the reload last, once there is a file to
        // load.
        engine::Resources::SetRoot(assets.Path());
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
        ContextPool::Reset();
        support::WriteFile(assets.Path() / "Data.Root.bin", LevelWriter::Write(*support::MakeRoot({2})));
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
        // One flag for each booster, indexed by the GAME_ITEM value. They start out locked, so a
        // test has to unlock what it wants to see open.
        Root::Data()->gameData->record().itemUnlocked.assign(5, false);
    }
    ~BoosterWidgetItemButtonTest() override {
        JsonFileSystem::SetFileSystem(nullptr);
        Root::SetPostfix("");
        engine::Resources::ResetRoot();
    }

    // Built inactive, as a scene template is, so the button is created with its type set.
    ItemButton* Make(GAME_ITEM type) {
        // The caller gets a plain pointer that does not own the button.
        auto object = engine::GameObject::Create("Item");
        object->SetActive(false);
        object->AddComponent<engine::Button>();
        auto* b = object->AddComponent<ItemButton>();
        b->type = type;
        // Makes a named child object. With no parent given it hangs directly under the button's
        // own object, otherwise under the given part.
        auto part = [&](const char* name, engine::GameObject* parent = nullptr) {
            return engine::Ref<engine::GameObject>(engine::GameObject::Create(name, parent ? parent : object.get()).get());
        };
        auto text = [](engine::Ref<engine::GameObject> o) {
            return engine::Ref<engine::Text>(o.get_if()->AddComponent<engine::Text>());
        };
        b->contents = part("Contents");
        b->countRoot = part("Count", b->contents.get_if());
        b->itemCount = text(part("Text", b->countRoot.get_if()));
        // The canvas sits on the count itself, so selecting the button can lift the count in the
        // draw order without moving the rest.
        b->canvasForCount = engine::Ref<engine::Canvas>(b->countRoot.get_if()->AddComponent<engine::Canvas>());
        b->infiniteIconInCount = part("Infinite", b->countRoot.get_if());
        b->plusIcon = part("Plus", b->contents.get_if());
        b->icon = engine::Ref<engine::Image>(part("Icon", b->contents.get_if()).get_if()->AddComponent<engine::Image>());
        b->bg = engine::Ref<engine::Image>(object->AddComponent<engine::Image>());
        b->lockIcon = part("Lock");
        b->unlockExplain = text(part("Text", b->lockIcon.get_if()));
        b->textBalloon = part("Balloon");
        b->select = part("Select");
        b->tutorial = part("Tutorial");
        b->canvasForTutorial = engine::Ref<engine::Canvas>(b->tutorial.get_if()->AddComponent<engine::Canvas>());
        auto* animator = part("Glow", b->tutorial.get_if()).get_if()->AddComponent<engine::Animator>();
        // The controller is looked up by name among the copied animations. This is EXPECT and not
        // ASSERT because an ASSERT needs a function returning void, and Make returns the button.
        EXPECT_TRUE(animator->SetController("ItemButtonTutorial"));
        b->tutorialAnimator = engine::Ref<engine::Animator>(animator);
        // These parts start hidden, so when a test finds one of them showing, the button's own
        // code must have turned it on.
        for (auto* o : {&b->textBalloon, &b->select, &b->tutorial, &b->infiniteIconInCount, &b->plusIcon})
            o->get_if()->SetActive(false);
        // Activation comes last so that the references assigned above are in place as well as the
        // type when the button is created.
        object->SetActive(true);
        return b;
    }
    static bool On(const engine::Ref<engine::GameObject>& o) { return o.get_if()->activeSelf(); }
    // Sets the field directly, which allows the infinite values as well as plain counts.
    static void SetCount(const std::string& id, int count) { Wallet::current()->Get(id)->count = count; }

    // A member is destroyed after the destructor body has run, so the resource root has already
    // been reset when this folder's object goes.
    support::TempDir assets{"floe-itembutton"};
};

// The wallet id, the item type and the picture follow from the type alone and are there right
// after creation, without InitItem. Wallet ids and picture names do not match by rule: "swipe"
// shows "obj_magicglove".
TEST_F(BoosterWidgetItemButtonTest, CreatedWithItsWalletIdItsIconAndItsInputs) {
    struct Case {
        GAME_ITEM type;
        const char* wallet;
        const char* icon;
    };
    for (const Case& c : {Case{GAME_ITEM::HAMMER, "hammer", "obj_hammer"}, Case{GAME_ITEM::SWIPE, "swipe", "obj_magicglove"},
                          Case{GAME_ITEM::VERTICAL, "vertical", "obj_rocket"},
                          Case{GAME_ITEM::HORIZONTAL, "horizontal", "obj_skateboard"}}) {
        SCOPED_TRACE(c.wallet);
        ItemButton* b = Make(c.type);
        EXPECT_EQ(b->ShopItemName, c.wallet);
        EXPECT_EQ(b->itemType, ItemManager::GetItemType(c.type));
        ASSERT_TRUE(b->icon.get_if()->sprite());
        EXPECT_EQ(b->icon.get_if()->sprite()->name, c.icon);
        EXPECT_EQ(b->UIButton(), b->gameObject().GetComponent<engine::Button>());
    }
}

// Each row: the saved unlock flag and the wallet's count, then what the button shows.
TEST_F(BoosterWidgetItemButtonTest, ShowsTheCountTheEmptyLookOrTheUnlockLevel) {
    struct Case {
        GAME_ITEM type;
        bool unlocked;
        int count;
        bool contents, plus, countRoot;
        const char* text;  // the count, or the lock's text while locked
        const char* bg;
    };
    // The locked rows hold 3 of the item on purpose: owning some does not open a locked button. At
    // zero the count is hidden behind the plus, yet its text is still set to "0". Both -1 and
    // kInfinite must show as infinite.
    const Case cases[] = {
        {GAME_ITEM::HAMMER, false, 3, false, false, true, "Unlock level 9", ""},
        {GAME_ITEM::SWIPE, false, 3, false, false, true, "Unlock level 12", ""},
        {GAME_ITEM::VERTICAL, false, 3, false, false, true, "Unlock level 15", ""},
        {GAME_ITEM::HORIZONTAL, false, 3, false, false, true, "Unlock level 19", ""},
        {GAME_ITEM::SWIPE, true, 0, true, true, false, "0", "btn_booster_empty"},
        {GAME_ITEM::SWIPE, true, 3, true, false, true, "3", "btn_booster_on"},
        // Infinite counts are owned: the infinity sign, never the plus.
        {GAME_ITEM::SWIPE, true, -1, true, false, true, "\u221E", "btn_booster_on"},
        {GAME_ITEM::SWIPE, true, Larkspire::InventoryItem::kInfinite, true, false, true, "\u221E", "btn_booster_on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.count));
        ItemButton* b = Make(c.type);
        // Flag and count change after Make, so the look has to come from InitItem reading them and
        // not from what creation saw.
        Root::Data()->gameData->record().itemUnlocked[static_cast<size_t>(c.type)] = c.unlocked;
        SetCount(b->ShopItemName, c.count);
        b->InitItem();
        EXPECT_EQ(On(b->contents), c.contents);
        // For a locked row just the contents and the lock's text are checked; its plus, countRoot
        // and bg values are fillers.
        if (c.unlocked) {
            EXPECT_EQ(On(b->plusIcon), c.plus);
            EXPECT_EQ(On(b->countRoot), c.countRoot);
            EXPECT_EQ(b->itemCount.get_if()->text, c.text);
            ASSERT_TRUE(b->bg.get_if()->sprite());
            EXPECT_EQ(b->bg.get_if()->sprite()->name, c.bg);
        } else {
            EXPECT_EQ(b->unlockExplain.get_if()->text, c.text);
        }
        // Locks the boosters again, so a flag set by one row is not left on for the next.
        Root::Data()->gameData->record().itemUnlocked.assign(5, false);
    }
}

// The hammer serves as the counter-example: its highlight switches on and shows the infinity icon
// like the other's, but its canvas is not lifted and its animation does not run.
TEST_F(BoosterWidgetItemButtonTest, TheHighlightRunsItsAnimationForEveryBoosterButTheHammer) {
    Root::Data()->gameData->record().itemUnlocked.assign(5, true);
    for (GAME_ITEM type : {GAME_ITEM::HAMMER, GAME_ITEM::VERTICAL}) {
        SCOPED_TRACE(static_cast<int>(type));
        const bool animated = type != GAME_ITEM::HAMMER;
        ItemButton* b = Make(type);
        b->InitItem();
        Frames(1);
        EXPECT_FALSE(b->IsTutorial());
        b->SetTutorialActive(true);
        EXPECT_TRUE(b->IsTutorial());
        EXPECT_TRUE(On(b->infiniteIconInCount));
        // IsTutorial and the icon change within the call, while the canvas and the animation
        // follow a frame later. A caller that reads the sorting straight after SetTutorialActive
        // still sees the old value.
        EXPECT_FALSE(b->canvasForTutorial.get_if()->overrideSorting) << "queued to the main thread";
        Frames(1);
        EXPECT_EQ(b->canvasForTutorial.get_if()->overrideSorting, animated);
        EXPECT_EQ(b->tutorialAnimator.get_if()->IsInState("on"), animated);
        b->SetTutorialActive(false);
        Frames(1);
        EXPECT_FALSE(b->IsTutorial());
        EXPECT_FALSE(On(b->infiniteIconInCount));
        EXPECT_FALSE(b->canvasForTutorial.get_if()->overrideSorting);
        EXPECT_FALSE(b->tutorialAnimator.get_if()->IsInState("on"));
    }
}

TEST_F(BoosterWidgetItemButtonTest, TheBalloonShowsForOneSecondAndTheSelectMarkFollows) {
    ItemButton* b = Make(GAME_ITEM::VERTICAL);
    b->ShowTextBalloon();
    EXPECT_TRUE(b->IsBalloonShown());
    Frames(30);
    b->ShowTextBalloon();  // a second one starts the second again
    // 75 frames after the first call but just 45 after the second, so the balloon would be gone if
    // the first timer still counted. The 20 frames after the check make it 65, past the second.
    Frames(45);
    EXPECT_TRUE(b->IsBalloonShown());
    Frames(20);
    EXPECT_FALSE(b->IsBalloonShown());
    b->ShowTextBalloon();
    b->StopTextBalloon();
    EXPECT_FALSE(b->IsBalloonShown());
    // Long enough for the stopped timer to have run out, so the balloon must also stay hidden past
    // the moment when it would have ended.
    Frames(70);
    EXPECT_FALSE(b->IsBalloonShown());

    b->SetSelect(true);
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(b->canvasForCount.get_if()->overrideSorting) << "the count draws above the masks";
    b->SetSelect(false);
    EXPECT_FALSE(b->IsSelected());
    EXPECT_FALSE(b->canvasForCount.get_if()->overrideSorting);

    b->ShowTextBalloon();
    // True gives the locked look, with the lock in place of the contents, and false gives the open
    // one. The balloon is still up when this is called, so the reset has to take it down too.
    b->Reset(true);
    EXPECT_FALSE(b->IsBalloonShown());
    EXPECT_FALSE(On(b->contents));
    EXPECT_TRUE(On(b->lockIcon));
    b->Reset(false);
    EXPECT_TRUE(On(b->contents));
    EXPECT_FALSE(On(b->lockIcon));
}

}  // namespace
