/*
 * Plays the praise-word effect on pooled objects and checks what the player sees and hears at set
 * frames. The fixture registers a small template, a root with an image child, which the pool uses
 * to build a word; ShowWord then starts the sound and the sequence held in seq. Whether the effect
 * runs out or the object is deactivated midway, the word must end in the same finished state with
 * seq empty. One more frame has to pass before the pool hands the same object out again.
 */
#include "screens/uikit/WordText.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "modules/pool/LSPool.h"
#include "support/Services.h"

namespace {

class WordTextTest : public support::ServicesTest {
  protected:
    WordTextTest() {
        engine::Templates::Register(WordText::TEMPLATE, [](engine::Transform* parent) {
            auto root = engine::GameObject::Create("WordText", parent);
            auto image = engine::GameObject::Create("Image", root.get());
            image->AddComponent<engine::Image>();
            root->AddComponent<WordText>()->image = image;
            return root;
        });
    }
    ~WordTextTest() override {
        // The pooled words go first, while their template is still registered and the base
        // fixture, destroyed after this body, still exists.
        LSPool::Clear();
        engine::Templates::Unregister(WordText::TEMPLATE);
    }

    WordText* Take() { return LSPool::GetItem<WordText>(WordText::TEMPLATE); }
    engine::Image& ImageOf(WordText& word) { return *word.image->GetComponent<engine::Image>(); }
    int Played(const std::string& clip) {
        int n = 0;
        for (auto& e : Engine().System<engine::AudioSystem>().record())
            if (e.kind == engine::AudioEvent::Kind::Play && e.clip == clip) ++n;
        return n;
    }
};

TEST_F(WordTextTest, APraiseWordRisesFadesAndGoesBackToThePool) {
    WordText* word = Take();
    ASSERT_NE(word, nullptr);
    word->ShowWord(WordText::WORD_TYPE::PRAISE);
    EXPECT_EQ(Played("compliment"), 1);
    // The sprite may be any of the praise sprites, so the test checks that it is in the list
    // instead of naming one.
    const std::string sprite = ImageOf(*word).sprite() ? ImageOf(*word).sprite()->name : "";
    EXPECT_NE(std::find(word->praiseSprites.begin(), word->praiseSprites.end(), sprite), word->praiseSprites.end())
        << sprite;
    Frames(30);  // 0.5 s: risen part of the way, fully shown
    EXPECT_TRUE(word->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ImageOf(*word).color().a, 1.f);
    // 30 + 37 = 67 frames, about 1.12 s at 60 frames a second, just beyond the effect's end.
    Frames(37);  // past 1.1 s
    EXPECT_FALSE(word->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ImageOf(*word).color().a, 0.f);
    EXPECT_FLOAT_EQ(word->transform().localPosition().y, 20.f);
    EXPECT_EQ(word->seq, nullptr);

    Frames(1);  // the pool's pass makes it reusable
    WordText* again = Take();
    ASSERT_EQ(again, word);  // reused, and reset
    EXPECT_EQ(again->transform().localPosition().y, 0.f);
    EXPECT_EQ(ImageOf(*again).color(), engine::Color::white);
}

TEST_F(WordTextTest, PutAwayMidEffectItStillReturnsToThePool) {
    WordText* word = Take();
    word->ShowWord(WordText::WORD_TYPE::PRAISE);
    // A tenth of a second, so the sequence is still running when the object is deactivated.
    Frames(6);
    word->gameObject().SetActive(false);
    EXPECT_EQ(word->seq, nullptr);
    EXPECT_FLOAT_EQ(word->transform().localPosition().y, 20.f);  // completed, not just stopped
    Frames(1);
    EXPECT_EQ(Take(), word);
}

TEST_F(WordTextTest, AnUnknownWordTypeAssertsAndShowsNothing) {
    WordText* word = Take();
    // Hidden beforehand, so that an image switched on by the unknown type would show up in the
    // check below.
    word->image->SetActive(false);
    word->ShowWord(static_cast<WordText::WORD_TYPE>(1));
    EXPECT_TRUE(Log().ContainsSubstring("Unknown_Word_Type!!"));
    EXPECT_FALSE(word->image->activeSelf());
    EXPECT_EQ(word->seq, nullptr);
    EXPECT_EQ(Played("compliment"), 0);
}

}  // namespace
