#include "engine/core/UniformRandom.h"

namespace engine {
namespace {

// Value() divides an integer in [0, 2^24] by 2^24: every result is an exact float, and both 0 and 1
// can come out.
constexpr uint32_t kValueSteps = 1u << 24;

}  // namespace

uint32_t RandomSource::Below(uint32_t n) {
    if (n == 0) return 0;
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    uint64_t m = static_cast<uint64_t>(Next()) * n;
    auto low = static_cast<uint32_t>(m);
    if (low < n) {
        uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = static_cast<uint64_t>(Next()) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int RandomSource::Range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(static_cast<int64_t>(min) + Below(span));
    }
    auto span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(static_cast<int64_t>(min) - Below(span));
}

float RandomSource::Range(float min, float max) {
    // In double, then clamped, so rounding can never step outside the two ends.
    double t = Value();
    auto result = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
    float lo = min < max ? min : max;
    float hi = min < max ? max : min;
    if (result < lo) return lo;
    if (result > hi) return hi;
    return result;
}

float RandomSource::Value() {
    return static_cast<float>(Below(kValueSteps + 1)) / kValueSteps;
}

RandomSource& UniformRandom::Source() {
    static RandomSource source;
    return source;
}

uint32_t UniformRandom::SeedFromEntropy() {
    std::random_device device;
    uint32_t seed = device();
    Seed(seed);
    return seed;
}

}  // namespace engine
