/*
 * Checks IPv4 lookup in both forms: LookupNow returns its result directly, while Lookup answers
 * through a callback that arrives as the engine is stepped. A failed lookup has no address and
 * gives its reason in error.
 */
#include "engine/net/Resolver.h"

#include <gtest/gtest.h>

#include "support/NetTest.h"
#include "support/TestEngine.h"

namespace {

TEST(Resolver, GivesTheFirstIpv4AddressOnAWorkerAndAReasonWhenItCannot) {
    floe_test::TestEngine env;
    EXPECT_EQ(engine::Resolver::LookupNow("127.0.0.1").address, "127.0.0.1");
    const auto empty = engine::Resolver::LookupNow("");
    EXPECT_FALSE(empty.address);
    EXPECT_FALSE(empty.error.empty());
    std::optional<engine::ResolveResult> answer;
    engine::Resolver::Lookup("127.0.0.1", [&](const engine::ResolveResult& r) { answer = r; });
    ASSERT_TRUE(support::StepUntil(env.engine, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->address, "127.0.0.1");
    engine::NetWorkers::WaitAll();
}

}  // namespace
