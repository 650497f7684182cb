// The match's closed wire form: every tag round-trips, the byte layout is fixed, and what cannot
// be read or sent is refused with its reason.
#include "services/PacketCodec.h"

#include <gtest/gtest.h>

#include <climits>

#include "MatchFixture.h"

namespace {

using namespace match_test;
using mp::PACKET;
using mp::Payload;
using Codec = mp::PacketCodec;

class PacketCodec : public MatchTestBase {};

// Integers stand after texts of variable length, so a decoder that misjudges a text's size gets
// the later fields wrong.
struct Named {
    std::string name;
    int32_t a = 0;
    std::string text;
    int32_t b = 0;
};

TEST_F(PacketCodec, RoundTripsEveryTagAndCommand) {
    ASSERT_TRUE(Codec::Register<Named>(
        40, Codec::Layout<Named>().Text(&Named::name).Int32(&Named::a).Text(&Named::text).Int32(&Named::b)));
    // Holds a two-byte and a four-byte sequence, so lengths counted in characters instead of bytes
    // would not survive the round trip.
    const std::string utf8 = "caf\xC3\xA9 \xF0\x9F\x8D\xB0";
    // Includes the limits of what can be sent: both ends of the 32-bit range, the empty text, and
    // a text of exactly 1024 bytes.
    const std::vector<Payload> values = {
        Payload(),
        Payload::Int(0),
        Payload::Int(-1),
        Payload::Int(INT32_MIN),
        Payload::Int(INT32_MAX),
        Payload::Text(""),
        Payload::Text(utf8),
        Payload::Text(std::string(1024, 'x')),
        Payload::Ready({Payload::Text("host"), Payload::Text("hello")}),
        Payload::Ready({Payload(), Result(7, 1)}),
        Move(3),
        Result(30, 3),
        Payload::Record(Named{"n", -5, utf8, 9}),
    };
    for (PACKET cmd : {PACKET::READY, PACKET::PLAY, PACKET::FIN, PACKET::REQFIN, PACKET::REMATCH}) {
        for (const Payload& value : values) {
            SCOPED_TRACE(mp::PacketName(cmd) + " " + Describe(value));
            std::string why;
            auto bytes = Codec::Encode(cmd, value, &why);
            ASSERT_TRUE(bytes) << why;
            auto back = Codec::Decode(*bytes, &why);
            ASSERT_TRUE(back) << why;
            EXPECT_EQ(back->cmd, cmd);
            EXPECT_EQ(back->payload.kind(), value.kind());
            EXPECT_EQ(Describe(back->payload), Describe(value));
            // Encoding the decoded value again must give the same bytes, which also covers record
            // fields that Describe does not print, such as those of Named.
            EXPECT_EQ(Codec::Encode(cmd, back->payload), bytes);
        }
    }
    const auto decoded = Codec::Decode(*Codec::Encode(PACKET::PLAY, Payload::Record(Named{"n", -5, "t", 9})));
    ASSERT_TRUE(decoded);
    const Named* named = decoded->payload.As<Named>();
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, "n");
    EXPECT_EQ(named->a, -5);
    EXPECT_EQ(named->text, "t");
    EXPECT_EQ(named->b, 9);
}

TEST_F(PacketCodec, ByteLayoutIsFixed) {
    using B = std::vector<uint8_t>;
    EXPECT_EQ(*Codec::Encode(PACKET::REMATCH, Payload::Int(1)), (B{5, 1, 1, 1, 0, 0, 0}));
    // Integers are little-endian two's complement: -2 is 0xFFFFFFFE, so FE goes first.
    EXPECT_EQ(*Codec::Encode(PACKET::PLAY, Payload::Int(-2)), (B{2, 1, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(*Codec::Encode(PACKET::FIN, Payload()), (B{3, 1, 0}));
    EXPECT_EQ(*Codec::Encode(PACKET::PLAY, Payload::Text("hi")), (B{2, 1, 2, 2, 0, 'h', 'i'}));
    // After tag 3 come the two inner payloads, each with its own tag but without a second version
    // byte: 1 and four bytes for the integer, then 2 and a zero length for the empty text.
    EXPECT_EQ(*Codec::Encode(PACKET::READY, Payload::Ready({Payload::Int(1), Payload::Text("")})),
              (B{1, 1, 3, 1, 1, 0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(*Codec::Encode(PACKET::FIN, Result(30, 3)), (B{3, 1, 17, 30, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(*Codec::Encode(PACKET::PLAY, Move(1)), (B{2, 1, 16, 1, 0, 0, 0}));
}

TEST_F(PacketCodec, RefusesWhatCannotBeSent) {
    struct Unregistered {};
    // Four texts are needed to pass the packet limit, because one text may not exceed 1024 bytes.
    // Each full one takes 1026 with its length, so four and the 3 header bytes make 4107, over
    // 4096.
    struct Wide {
        std::string a, b, c, d;
    };
    ASSERT_TRUE(Codec::Register<Wide>(
        41, Codec::Layout<Wide>().Text(&Wide::a).Text(&Wide::b).Text(&Wide::c).Text(&Wide::d)));
    const std::string k(1024, 'k');
    const std::vector<std::pair<const char*, Payload>> refused = {
        {"text over 1024 bytes", Payload::Text(std::string(1025, 'x'))},
        {"bad UTF-8", Payload::Text("\xC3\x28")},
        {"unregistered record", Payload::Record(Unregistered{})},
        {"ready in ready", Payload::Ready({Payload::Ready({}), Payload()})},
        {"packet over 4096 bytes", Payload::Record(Wide{k, k, k, k})},
    };
    for (const auto& [name, value] : refused) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_FALSE(Codec::Encode(PACKET::PLAY, value, &why));
        // A refusal must also explain itself, so an empty reason fails even when nothing was
        // encoded.
        EXPECT_FALSE(why.empty());
    }
    // Three full texts take 3078 bytes, the last one 1015 with its length, and the header 3:
    // exactly 4096, which is still allowed.
    EXPECT_TRUE(
        Codec::Encode(PACKET::PLAY, Payload::Record(Wide{k, k, k, std::string(1013, 'k')})));  // 4096 bytes
}

TEST_F(PacketCodec, RegistrationIsClosedOnceAMatchOpens) {
    struct Late {
        int32_t v = 0;
    };
    // A type without a tag, offered below under a number not used here before, so the seal is the
    // only reason left to refuse it.
    struct Other {
        int32_t v = 0;
    };
    EXPECT_FALSE(Codec::Register<Late>(3, Codec::Layout<Late>().Int32(&Late::v))) << "the codec's own tags";
    EXPECT_FALSE(Codec::Register<Late>(16, Codec::Layout<Late>().Int32(&Late::v))) << "taken by MatchMove";
    EXPECT_FALSE(Codec::Register<MatchMove>(20, Codec::Layout<MatchMove>().Int32(&MatchMove::turn)))
        << "MatchMove has a tag";
    // Repeating a pair that is already registered succeeds, so setup code may run twice; a taken
    // tag or a second tag for the same type does not.
    EXPECT_TRUE(Codec::Register<MatchMove>(16, Codec::Layout<MatchMove>().Int32(&MatchMove::turn)))
        << "the same pair again";
    MatchPair p;
    p.host.Open();
    // The seal is set by the Open call itself: nothing has been pumped, so the room has not
    // answered yet.
    EXPECT_TRUE(Codec::Sealed());
    EXPECT_FALSE(Codec::Register<Other>(50, Codec::Layout<Other>().Int32(&Other::v)));
    EXPECT_TRUE(Log().ContainsSubstring("a match has opened already"));
}

TEST_F(PacketCodec, PayloadStartsAtTheGivenOffset) {
    const auto bytes = *Codec::Encode(PACKET::PLAY, Payload::Text("x"));
    // The bytes are 2, 1, 2, 1, 0, 'x'. Offset 1 skips the command and starts at the version;
    // offset 2 would read the text tag 2 as a version, and an offset equal to the size leaves
    // nothing to read.
    auto payload = mp::MatchImplBase::ByteArrayToObject(bytes, 1);
    ASSERT_TRUE(payload);
    EXPECT_EQ(Describe(*payload), "x");
    EXPECT_FALSE(mp::MatchImplBase::ByteArrayToObject(bytes, 2)) << "a tag is not a version";
    EXPECT_FALSE(mp::MatchImplBase::ByteArrayToObject(bytes, bytes.size()));
}

}  // namespace
