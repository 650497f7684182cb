#include "metagame/ItemButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/core/Resources.h"
#include "leveldata/ContextPool.h"
#include "leveldata/DataContainer.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/LevelWriter.h"
#include "leveldata/ResourceFileSystem.h"
#include "metagame/Wallet.h"
#include "support/LevelData.h"
#include "support/Services.h"

namespace {

using Larkspire::Wallet;

// A button with every view, over saved unlock flags and the wallet's counts.
class ItemButtonTest : public support::ServicesTest {
  protected:
    ItemButtonTest() {
        // The wallet starts from the game's start file.
        std::filesystem::copy(std::filesystem::path(FLOE_ASSETS_DIR) / "settings", assets.Path() / "settings",
                              std::filesystem::copy_options::recursive);
        engine::Resources::SetRoot(assets.Path());
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
        ContextPool::Reset();
        support::WriteFile(assets.Path() / "Data.Root.bin", LevelWriter::Write(*support::MakeRoot({2})));
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
        auto object = engine::GameObject::Create("Vertical");
        button = object->AddComponent<ItemButton>();
        button->type = GAME_ITEM::VERTICAL;
        button->ShopItemName = "vertical";
        auto part = [&](const char* name) {
            return engine::Ref<engine::GameObject>(engine::GameObject::Create(name, object.get()).get());
        };
        auto text = [&](engine::Ref<engine::GameObject> o) {
            return engine::Ref<engine::Text>(o.get_if()->AddComponent<engine::Text>());
        };
        button->countForm = part("Count");
        button->textCount = text(part("CountText"));
        button->emptyForm = part("Empty");
        button->lockForm = part("Lock");
        button->textLock = text(part("LockText"));
        button->balloon = part("Balloon");
        button->textBalloon = text(button->balloon);
        button->infiniteForm = part("Infinite");
        button->tutorialForm = part("Tutorial");
        button->tutorialAnimation = part("Glow");
        button->selectForm = part("Select");
    }
    ~ItemButtonTest() override {
        JsonFileSystem::SetFileSystem(nullptr);
        Root::SetPostfix("");
        engine::Resources::ResetRoot();
    }
    // Which of the count, empty, lock and infinite forms show, as four letters.
    std::string Forms() {
        std::string out;
        for (auto* form : {&button->countForm, &button->emptyForm, &button->lockForm, &button->infiniteForm})
            out += form->get_if()->activeSelf() ? "1" : "0";
        return out;
    }

    support::TempDir assets{"floe-itembutton"};
    ItemButton* button = nullptr;
};

TEST_F(ItemButtonTest, ShowsTheCountTheEmptyLookTheUnlockLevelOrTheInfiniteMark) {
    auto& unlocked = Root::Data()->gameData->record().itemUnlocked;
    unlocked.assign(5, false);
    button->UpdateItem();
    EXPECT_EQ(Forms(), "0010");
    EXPECT_EQ(button->textLock.get_if()->text, "Unlock level 15") << "the vertical line's Index 14, from one";

    unlocked[2] = true;
    button->UpdateItem();
    EXPECT_EQ(Forms(), "1000");
    EXPECT_EQ(button->textCount.get_if()->text, "3");
    ASSERT_TRUE(Wallet::Use("vertical", 3));
    button->UpdateItem();
    EXPECT_EQ(Forms(), "0100");

    button->SetTutorialActive(true);
    EXPECT_EQ(Forms(), "0001") << "the lesson's button shows the infinite mark";
    EXPECT_TRUE(button->tutorialForm.get_if()->activeSelf());
    EXPECT_TRUE(button->IsInfinitAnimationActive());
    button->SetInfinitAnimationActive(false);
    EXPECT_FALSE(button->tutorialAnimation.get_if()->activeSelf());
    button->SetTutorialActive(false);
    EXPECT_EQ(Forms(), "0100");
    EXPECT_FALSE(button->tutorialForm.get_if()->activeSelf());
}

TEST_F(ItemButtonTest, TheBalloonShowsForOneSecondAndTheSelectMarkFollows) {
    button->ShowTextBalloon();
    EXPECT_TRUE(button->IsBalloonShown());
    EXPECT_EQ(button->textBalloon.get_if()->text, "Unlock level 15");
    Frames(30);
    button->ShowTextBalloon();  // a second one starts the second again
    Frames(45);
    EXPECT_TRUE(button->IsBalloonShown());
    Frames(20);
    EXPECT_FALSE(button->IsBalloonShown());
    button->SetSelect(true);
    EXPECT_TRUE(button->selectForm.get_if()->activeSelf());
    button->SetSelect(false);
    EXPECT_FALSE(button->selectForm.get_if()->activeSelf());
}

}  // namespace
