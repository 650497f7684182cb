/*
 * Checks that MaterialManager hands out a separate copy for each request, and which material it
 * picks when names repeat or a list is set by hand.
 */
#include "specials/MaterialManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "support/Services.h"

namespace {

class MaterialManagerTest : public support::ServicesTest {};

TEST_F(MaterialManagerTest, HandsOutCopiesOfTheSettingsMaterials) {
    // The test creates no manager itself; Instance has to supply one, filled from the settings.
    MaterialManager* manager = MaterialManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(Log().Contains(engine::LogType::Log, "twinkle"));
    auto a = manager->GetNewMaterial("twinkle");
    auto b = manager->GetNewMaterial("twinkle");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    a->SetFloat("_FlashAmount", 0.5f);
    EXPECT_FLOAT_EQ(b->GetFloat("_FlashAmount"), 0);  // one view's flash never reaches another's
    EXPECT_EQ(manager->GetNewMaterial("nothing"), nullptr);
}

TEST_F(MaterialManagerTest, ALaterMaterialOfTheSameNameWins) {
    auto o = engine::GameObject::Create("Materials");
    // Kept inactive while the component is added, so the list below is in place before the manager
    // starts; SetActive(true) then starts it.
    o->SetActive(false);
    auto* manager = o->AddComponent<MaterialManager>();
    auto first = std::make_shared<engine::Material>("glow");
    auto second = std::make_shared<engine::Material>("glow");
    second->SetFloat("_FlashAmount", 1);
    manager->materials = {first, second};
    o->SetActive(true);
    ASSERT_EQ(MaterialManager::Instance(), manager);
    // Only the second material has the value 1, so reading 1 shows that it replaced the first.
    EXPECT_FLOAT_EQ(manager->GetNewMaterial("glow")->GetFloat("_FlashAmount"), 1);
    EXPECT_EQ(manager->GetNewMaterial("twinkle"), nullptr);  // a list set before start replaces the settings
}

}  // namespace
