/*
 * Checks how a named sound becomes samples: from a WAV file, from a tone entry in sounds.json, or
 * as a placeholder when neither can be used. The fixture points the resource root at a temporary
 * folder, and each test writes its files there before the first AudioClips::Get, because results
 * are cached by name. The log of the test engine shows which problems were reported and how often.
 * The last test leaves the root alone and goes through the shipped tone list.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using engine::AudioClips;
using engine::LogType;

namespace {

// A PCM WAV image: 16-bit samples at the given rate and channel count.
std::vector<uint8_t> Wav(int rate, int channels, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes first whatever the byte order of
        // the machine.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // The vector counts samples over all channels, two bytes each, so the channel count does not
    // enter here.
    uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36. For 2205 samples that is 36 + 4410 = 4446.
    put32(36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    // Format tag 1 means uncompressed PCM.
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    // Bytes per second: 22050 Hz in mono gives 22050 * 1 * 2 = 44100. The next field is the size
    // of one frame, 2 bytes in mono and 4 in stereo.
    put32(static_cast<uint32_t>(rate * channels * 2));
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(data);
    for (int16_t s : samples) put16(static_cast<uint16_t>(s));
    return out;
}

struct ClipFixture : ::testing::Test {
    support::TempDir assets;
    floe_test::TestEngine t;

    ClipFixture() {
        std::filesystem::create_directories(assets.Path() / "sounds");
        engine::Resources::SetRoot(assets.Path());
    }
    // The destructor body runs before the members are destroyed, so the root is reset while the
    // temporary folder still exists.
    ~ClipFixture() override { engine::Resources::ResetRoot(); }

    void Write(const std::string& file, const std::string& bytes) {
        std::ofstream(assets.Path() / "sounds" / file, std::ios::binary) << bytes;
    }
    // Building the string from iterators keeps zero bytes, which a WAV header is full of.
    void Write(const std::string& file, const std::vector<uint8_t>& bytes) {
        Write(file, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(ClipFixture, AWavIsConvertedToStereoAtTheClipRate) {
    // 2205 samples at 22050 Hz last 0.1 s. Had the entry in sounds.json been used, the clip would
    // last 3 s and be marked as generated.
    Write("ding.wav", Wav(22050, 1, std::vector<int16_t>(2205, 1000)));           // 0.1 s mono
    Write("sounds.json", R"({"clips": {"ding": {"notes": [440], "note": 3}}})");  // the WAV wins
    auto clip = AudioClips::Get("ding");
    EXPECT_FALSE(clip->generated);
    EXPECT_FALSE(clip->placeholder);
    EXPECT_NEAR(clip->length(), 0.1, 1e-3);
    // Stereo samples are interleaved in pairs, so their number must be even.
    EXPECT_EQ(clip->samples.size() % 2, 0u);
    EXPECT_EQ(AudioClips::Get("ding"), clip);  // cached
    EXPECT_EQ(t.log.Count(LogType::Warning) + t.log.Count(LogType::Error), 0u);
}

TEST_F(ClipFixture, AToneIsGeneratedFromItsEntryTheSameEveryTime) {
    Write("sounds.json",
          R"({"clips": {"hiss": {"wave": "noise", "notes": [1, 0], "note": 0.05, "volume": 1}}})");
    auto clip = AudioClips::Get("hiss");
    EXPECT_TRUE(clip->generated);
    // A note of 0.05 s at 44100 Hz is 2205 frames, and there are two notes. Each frame has two
    // samples, so the noise fills the first 4410 samples and the rest, frequency 0, fills the
    // remainder.
    EXPECT_EQ(clip->frames(), 2 * 2205);
    int16_t peak = 0;
    for (size_t i = 0; i < 2205 * 2; ++i)
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(clip->samples[i])));
    EXPECT_GT(peak, 16000);
    for (size_t i = 2205 * 2; i < clip->samples.size(); ++i) ASSERT_EQ(clip->samples[i], 0);  // the rest
    std::string error;
    // Calling Generate directly goes past the cache, so equal samples prove that the noise itself
    // repeats and not that the same clip was handed out twice.
    auto again = AudioClips::Generate(
        "hiss", {{"wave", "noise"}, {"notes", {1, 0}}, {"note", 0.05}, {"volume", 1}}, &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->samples, clip->samples);
}

TEST_F(ClipFixture, AMissingSoundIsLoggedOnceAndPlaysAPlaceholder) {
    auto first = AudioClips::Get("nothing_here");
    auto second = AudioClips::Get("nothing_here");
    EXPECT_TRUE(first->placeholder);
    EXPECT_GT(first->length(), 0);
    // The placeholder is cached like a real clip, which is why the second request adds no second
    // warning. Exists must still answer no afterwards.
    EXPECT_EQ(first, second);
    EXPECT_EQ(t.log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(t.log.Contains(LogType::Warning,
                               "Sound not found: nothing_here (no sounds/nothing_here.wav and no entry in "
                               "sounds/sounds.json; playing a placeholder)"));
    EXPECT_FALSE(AudioClips::Exists("nothing_here"));
}

TEST_F(ClipFixture, BrokenSoundsAreLoggedAndReplacedNeverFatal) {
    // The explicit length of 16 is needed because the text holds zero bytes; without it the string
    // would end after five characters.
    Write("garbage.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
    // Each entry breaks one rule. In too_long either note alone is 40 s and would fit, but two
    // make 80 s, over the limit of 60 s.
    Write("sounds.json", R"({"clips": {"bad_wave": {"wave": "kazoo", "notes": [440]},
                                       "no_notes": {"wave": "sine"},
                                       "too_long": {"notes": [440, 440], "note": 40},
                                       "loud": {"notes": [440], "volume": 3}}})");
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"bad_wave",
         "sounds/sounds.json: clip 'bad_wave': \"wave\" is not one of sine, square, triangle, saw, "
         "noise; playing a placeholder"},
        {"no_notes",
         "sounds/sounds.json: clip 'no_notes': \"notes\" is not a list of frequencies; playing a "
         "placeholder"},
        {"too_long",
         "sounds/sounds.json: clip 'too_long': the tone is longer than 60 s; playing a placeholder"},
        {"loud",
         "sounds/sounds.json: clip 'loud': \"volume\" is not a number from 0 to 1; playing a placeholder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(AudioClips::Get(c.name)->placeholder);
        EXPECT_TRUE(t.log.Contains(LogType::Error, c.message));
    }
    EXPECT_TRUE(AudioClips::Get("garbage")->placeholder);
    EXPECT_TRUE(t.log.ContainsSubstring("Sound sounds/garbage.wav could not be read ("));
}

TEST_F(ClipFixture, AMalformedToneListIsOneErrorAndEveryToneAPlaceholder) {
    Write("sounds.json", "{\"clips\": {");
    // Two different names are requested, yet the log must hold one error, so the broken list is
    // reported once and not for each clip.
    EXPECT_TRUE(AudioClips::Get("a")->placeholder);
    EXPECT_TRUE(AudioClips::Get("b")->placeholder);
    EXPECT_EQ(t.log.Count(LogType::Error), 1u);
    EXPECT_TRUE(t.log.ContainsSubstring("sounds/sounds.json could not be read (line 1"));
}

TEST(AudioClipAssets, EveryShippedToneIsWellFormed) {
    floe_test::TestEngine t;
    auto text = engine::Resources::ReadText("sounds/sounds.json");
    ASSERT_TRUE(text);
    auto doc = nlohmann::ordered_json::parse(*text);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GT(doc["clips"].size(), 0u);
    for (auto& [name, entry] : doc["clips"].items()) {
        auto clip = AudioClips::Get(name);
        // A WAV file takes precedence over an entry of the same name, so this also fails if a
        // shipped tone is hidden by one.
        EXPECT_TRUE(clip->generated) << name;
    }
    EXPECT_EQ(t.log.Count(LogType::Error) + t.log.Count(LogType::Warning), 0u);
}

}  // namespace
