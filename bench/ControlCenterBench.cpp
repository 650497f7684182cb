// The control center's reply on the main thread: decipher the body, parse it and drop used
// messages, within one frame's slice. A reply of 20 messages (about 4 KB of cipher text).
// Target: <= 1 ms for the whole reply, <= 200 us for the request's query value.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ControlCenter.h"
#include "platform/Encryptor.h"
#include "platform/WWWLarkspire.h"

namespace {

using Larkspire::ControlCenter;
using Larkspire::Encryptor;

// Builds the body BM_Reply feeds on: a JSON object holding the message array, dumped to text and
// encrypted, so that the timed Decrypt has real cipher text to undo.
std::string Reply() {
    nlohmann::json messages = nlohmann::json::array();
    // Each message gets its own idx, bench0 to bench19, so none repeats another within the reply.
    // The texts are in URL-encoded form, with + for a space and %21 for an exclamation mark.
    for (int i = 0; i < 20; ++i)
        messages.push_back({{"idx", "bench" + std::to_string(i)},
                            {"title", "A+gift+for+you"},
                            {"desc", "Thank+you+for+playing+with+us+this+week%21"},
                            {"item", "coin"},
                            {"amount", "100"}});
    return Encryptor::Encrypt(nlohmann::json{{"userLv", 5}, {"message", messages}}.dump());
}

void BM_Reply(benchmark::State& state) {
    // Encrypted once, ahead of the clock, so the figure covers only deciphering and parsing.
    const std::string body = Reply();
    size_t kept = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto data = ControlCenter::ParseControlCenterInfo(Encryptor::Decrypt(body));
        // A null result adds 0 instead of being dereferenced, which leaves the total short for the
        // check after the loop.
        kept += data ? data->message.size() : 0;
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    // The same 20 idx values are parsed in every iteration, so 1,000 iterations must keep 20,000
    // messages. Parsing that remembered them as used would fail here.
    if (kept != 20 * static_cast<size_t>(state.iterations())) state.SkipWithError("messages were lost");
    // The target is only reported beside the result; a slower run does not fail.
    state.counters["target_us"] = 1000;
    std::printf("control center, a reply of 20 messages (%zu bytes): %.1f us (target <= 1000)\n", body.size(),
                us);
}
BENCHMARK(BM_Reply);

void BM_QueryValue(benchmark::State& state) {
    // Built outside the loop, so the cost of filling the parameters stays out of the mean.
    const Larkspire::WWWLarkspire::Params params = {{"protocolVer", "2.1"},
                                                    {"appId", "floe"},
                                                    {"UUID", "0b7f1b6e-3a52-4c8e-9d0e-5f1c2a3b4c5d_GUID"},
                                                    {"aid", "38400000-8cf0-11bd-b23e-10b96e40000d"},
                                                    {"vid", ""},
                                                    {"it", "2024-05-06+10%3a11%3a12+GMT"},
                                                    {"iv", "1.0"},
                                                    {"cv", "1.0"},
                                                    {"country", "KR"},
                                                    {"platform", "go"},
                                                    {"device", "phone"}};
    const auto start = std::chrono::steady_clock::now();
    // DoNotOptimize keeps the otherwise unused result from being optimized away.
    for (auto _ : state) benchmark::DoNotOptimize(Larkspire::WWWLarkspire::GetParametar(params));
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["target_us"] = 200;
    std::printf("control center, the request's query value: %.1f us (target <= 200)\n", us);
}
BENCHMARK(BM_QueryValue);

}  // namespace

int main(int argc, char** argv) {
    // Set before the benchmarks run, so Reply's encryption and the timed decryption work under the
    // same key.
    Encryptor::SetProtocolKey(std::string("bench-key-16-chr"));
    benchmark::Initialize(&argc, argv);
    std::puts("ControlCenter: targets <= 1 ms for a reply of 20 messages, <= 200 us for the query value");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
