/*
 * Feeds packets to ResponseFramer whole, cut up and corrupt, and checks which responses come out
 * of each call. A Feed returns the packets that its chunk completes and keeps the unfinished rest
 * for the next call, so the order of calls within a test matters. waitLen, isWait and pendingBytes
 * expose that kept state. A bad length puts the framer into a failed state, which the tests leave
 * through Reset.
 */
#include "game/net/ResponseFramer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestPackets.hpp"
#include "support/EngineTest.hpp"

using game::Bytes;
using game::ClientResponse;
using game::ResponseFramer;
using nettest::Join;
using nettest::Packet;
using nettest::Slice;

namespace {
class Framer : public EngineTest {
  protected:
    ResponseFramer room{ResponseFramer::Kind::Room};
    // Keeps only the responses; tests that check failed or sawLength16 call room.Feed themselves.
    std::vector<ClientResponse> Feed(const Bytes& b) { return room.Feed(b).responses; }
};

// Builds the expected value for a room packet: the body is the message and the byte data stays
// empty. ClientResponse takes the status first, so the arguments change order here.
ClientResponse Room(std::int32_t head, std::int32_t status, std::string body) {
    return {status, std::move(body), head, {}};
}
}  // namespace

TEST_F(Framer, TwoPacketsInOneChunkComeOutInOrder) {
    const auto got = Feed(Join(Packet(2, 0, "{\"a\":1}"), Packet(4, 7, "x")));
    EXPECT_EQ(got, (std::vector{Room(2, 0, "{\"a\":1}"), Room(4, 7, "x")}));
    EXPECT_FALSE(room.isWait());
    // lens is the packet's L: 17 header bytes + 7 of body = 24.
    EXPECT_TRUE(log_.Contains("response  lens = 24 headCode = 2 status = 0 message.Length = 7"));
}

TEST_F(Framer, SplitAfterThreeBytesWaitsForFiveThenForTheWholePacket) {
    const Bytes p = Packet(2, 1, "hello");
    EXPECT_TRUE(Feed(Slice(p, 0, 3)).empty());
    // Flag and length take 5 bytes, so after 3 the packet's size is still unknown, shown as -1.
    // With 6 bytes the length can be read, and the wait becomes 17 + 5 = 22.
    EXPECT_EQ(room.waitLen(), -1);
    EXPECT_TRUE(Feed(Slice(p, 3, 6)).empty());  // the length is in: still short
    EXPECT_EQ(room.waitLen(), 22);
    EXPECT_TRUE(log_.Contains("Socket  开始粘合包  sources.Length= 3add dd.Length=3"));
    EXPECT_TRUE(log_.Contains("Socket  开始带5长度的粘包  sources.Length= 6"));
    EXPECT_TRUE(log_.Contains("Socket  开始分包  lens= 22buffers.BaseStream.Length=6"));
    EXPECT_TRUE(log_.Contains("LeftLength=6buffers.BaseStream.Length=6buffers.BaseStream.Position=5"));
    EXPECT_EQ(Feed(Slice(p, 6, p.size())), (std::vector{Room(2, 1, "hello")}));
    EXPECT_TRUE(log_.Contains("Socket  粘合包完成  sources.Length= 22"));
    EXPECT_FALSE(room.isWait());
    EXPECT_EQ(room.pendingBytes(), 0u);
}

TEST_F(Framer, SplitInTheBodyJoinsAndKeepsTheNextPacketsTail) {
    const Bytes a = Packet(2, 0, std::string(40, 'a'));
    const Bytes b = Packet(4, 0, "bb");
    const Bytes stream = Join(a, b);
    EXPECT_TRUE(Feed(Slice(stream, 0, 30)).empty());
    EXPECT_EQ(room.waitLen(), 57);
    // The rest of the first packet and half of the second.
    EXPECT_EQ(Feed(Slice(stream, 30, a.size() + 8)), (std::vector{Room(2, 0, std::string(40, 'a'))}));
    // The 8 bytes of the second packet must survive the delivery of the first, or the next Feed
    // would start in the middle of a packet.
    EXPECT_EQ(room.pendingBytes(), 8u);
    EXPECT_EQ(Feed(Slice(stream, a.size() + 8, stream.size())), (std::vector{Room(4, 0, "bb")}));
}

TEST_F(Framer, ByteByByteGivesTheSameResponsesAsWhole) {
    Bytes stream;
    // The bodies are 0, 3, 6, 9 and 12 bytes long, so a packet that ends with its header is
    // covered too.
    for (int i = 0; i < 5; ++i)
        stream = Join(stream, Packet(100 + i, i, std::string(static_cast<std::size_t>(i * 3), 'z')));
    std::vector<ClientResponse> whole = Feed(stream);
    ResponseFramer bytewise(ResponseFramer::Kind::Room);
    std::vector<ClientResponse> pieces;
    for (auto byte : stream)
        for (auto& r : bytewise.Feed(&byte, 1).responses) pieces.push_back(r);
    EXPECT_EQ(whole.size(), 5u);
    EXPECT_EQ(pieces, whole);
}

// The server's L may count fewer bytes than the packet holds; the body is never cut short.
TEST_F(Framer, ShortLengthFieldStillWaitsForTheWholeBody) {
    // L says 18 and 20 bytes are there, so trusting L would deliver a cut body. The body length m
    // is already in, and the wait becomes 17 + 6 = 23.
    const Bytes p = Packet(2, 0, "abcdef", /*L=*/12 + 6);
    EXPECT_TRUE(Feed(Slice(p, 0, 20)).empty());
    EXPECT_EQ(room.waitLen(), 23);
    EXPECT_EQ(Feed(Slice(p, 20, p.size())), (std::vector{Room(2, 0, "abcdef")}));

    // L = 16 with an empty body (17 bytes): the header is awaited, not read past.
    const Bytes beat = Packet(49, 0, "", 16);
    // The missing byte is the last one of m. sawLength16 is already set by this call, although the
    // response comes out only with the next one.
    auto r = room.Feed(Slice(beat, 0, 16));
    EXPECT_TRUE(r.responses.empty());
    EXPECT_TRUE(r.sawLength16);
    EXPECT_EQ(Feed(Slice(beat, 16, 17)), (std::vector{Room(49, 0, "")}));
}

TEST_F(Framer, PacketWithoutBodyFlagIsNotDeliveredAndItsBodyIsNotSkipped) {
    // Flag 0 with a nonzero length field: reading goes on right after the length field.
    const Bytes stream = Join(Packet(5, 0, "", 17, /*flag=*/0), Packet(2, 0, "ok"));
    EXPECT_EQ(Feed(stream), (std::vector{Room(2, 0, "ok")}));
}

TEST_F(Framer, UntrustedLengthsCloseTheStream) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"negative L", Packet(2, 0, "x", -6)},
        {"absurd L", Packet(2, 0, "x", 0x7fffffff)},
        {"negative m",
         [] {
             Bytes b = Packet(2, 0, "");
             // Byte 13 is the high byte of m, after flag (1), L (4), head code (4) and status (4).
             // 0xff there makes m negative; 0x40 below makes it 1073741824.
             b[13] = 0xff;
             return b;
         }()},
        {"absurd m",
         [] {
             Bytes b = Packet(2, 0, "");
             b[13] = 0x40;
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own framer, because a failure lasts beyond the call that caused it.
        ResponseFramer f(ResponseFramer::Kind::Room);
        // A good packet before the bad one still comes out.
        auto r = f.Feed(Join(Packet(4, 0, "first"), c.bytes));
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.responses, (std::vector{Room(4, 0, "first")}));
        EXPECT_FALSE(f.error().empty());
        // The bad bytes are dropped with the failure, so after Reset the next packet is read from
        // its own first byte.
        EXPECT_EQ(f.pendingBytes(), 0u);
        EXPECT_TRUE(f.Feed(Packet(2, 0, "later")).failed);  // stays closed until Reset
        f.Reset();
        EXPECT_EQ(f.Feed(Packet(2, 0, "later")).responses.size(), 1u);
    }
}

// L announces 1000 bytes but only 17 are ever sent. The failure has to come as soon as m is
// complete, at byte 17, without waiting for the rest.
TEST_F(Framer, BadBodyLengthIsCaughtEvenWhileWaitingForALongPacket) {
    Bytes p = Packet(2, 0, "", 1000);
    p[13] = 0xff;  // negative m
    EXPECT_FALSE(room.Feed(Slice(p, 0, 10)).failed);
    EXPECT_TRUE(room.Feed(Slice(p, 10, 17)).failed);
}

// A chat response carries the body as bytes and the status as decimal text in message, so status
// 42 arrives as "42".
TEST_F(Framer, ChatResponsesCarryTheDataAndTheStatusAsText) {
    ResponseFramer chat(ResponseFramer::Kind::Chat);
    const Bytes a = Packet(201, 42, std::string("\x01\x02\x03", 3));
    const Bytes b = Packet(201, 43, "zz");
    // A complete packet and the start of the next: the first is delivered once only.
    auto r1 = chat.Feed(Join(a, Slice(b, 0, 7)));
    ASSERT_EQ(r1.responses.size(), 1u);
    EXPECT_EQ(r1.responses[0].message, "42");
    EXPECT_EQ(r1.responses[0].bytes, (Bytes{1, 2, 3}));
    EXPECT_EQ(r1.responses[0].headCode, 201);
    // A single response here shows that the finished first packet was removed from the kept bytes
    // and not read again.
    auto r2 = chat.Feed(Slice(b, 7, b.size()));
    ASSERT_EQ(r2.responses.size(), 1u);
    EXPECT_EQ(r2.responses[0].message, "43");
    EXPECT_TRUE(log_.Contains("chat.headCode = 201  sound.lenght =   3"));
    EXPECT_FALSE(log_.Contains("粘合包"));  // the chat reader joins quietly
}
