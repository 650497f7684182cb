#pragma once
// The engine's uniform random source (colour bags, effect angles, random picks). It is not the
// game's seeded generator: seeding one leaves the other alone. Built on std::mt19937 with our own
// mappings, so a seed gives the same numbers with every standard library.
#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

namespace engine {

class RandomSource {
  public:
    static constexpr uint32_t kDefaultSeed = 5489;

    explicit RandomSource(uint32_t seed = kDefaultSeed) : engine_(seed) {}

    void Seed(uint32_t seed) { engine_.seed(seed); }

    // [min, max); min == max answers min. With min > max the range is mirrored: (max, min].
    int Range(int min, int max);
    // Both ends included, in either order.
    float Range(float min, float max);
    // [0, 1], both ends included.
    float Value();

    // Uniform in [0, n); n == 0 answers 0.
    uint32_t Below(uint32_t n);
    uint32_t Next() { return static_cast<uint32_t>(engine_()); }

    // Fisher–Yates over a random-access range (fewer than 2^32 elements).
    template <std::random_access_iterator It>
    void Shuffle(It first, It last) {
        auto n = static_cast<uint32_t>(last - first);
        for (uint32_t i = n; i > 1; --i) {
            using std::swap;
            swap(first[i - 1], first[Below(i)]);
        }
    }

  private:
    std::mt19937 engine_;
};

// The engine-wide source. Main thread only; tests seed it.
class UniformRandom {
  public:
    static RandomSource& Source();

    static void Seed(uint32_t seed) { Source().Seed(seed); }
    // For the game at start-up: seeds from the device's entropy and answers the seed, so a run can
    // be logged and replayed.
    static uint32_t SeedFromEntropy();

    static int Range(int min, int max) { return Source().Range(min, max); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    static float Value() { return Source().Value(); }

    template <std::random_access_iterator It>
    static void Shuffle(It first, It last) {
        Source().Shuffle(first, last);
    }
};

}  // namespace engine
