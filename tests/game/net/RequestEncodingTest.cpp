/*
 * Compares the bytes that room and chat requests encode to with packets written out by hand. Both
 * kinds start with a flag byte 1, a four-byte length that counts only what follows it, and a
 * four-byte head code, high byte first. Room requests then add a two-byte content length and the
 * content; chat requests add optional fields with four-byte counts. The last test ties the integer
 * writer to the reader used for responses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/net/APIS.hpp"
#include "game/net/ChatRequest.hpp"
#include "game/net/ClientRequests.hpp"
#include "support/EngineTest.hpp"

using game::Bytes;

namespace {
Bytes Hex(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
    return b;
}

class RequestEncoding : public EngineTest {};
}  // namespace

// For "x" the length field is 4 (head code) + 2 (content length) + 1 = 7, and the whole packet is
// 5 + 7 = 12. With no content even the two-byte content length is left out, which gives 4 and 9.
TEST_F(RequestEncoding, RoomPacketsAreByteExact) {
    game::HeadRequest head;
    EXPECT_EQ(head.ToBytes(), Hex({0x01, 0, 0, 0, 0x04, 0, 0, 0, 0x30}));
    EXPECT_EQ(head.totelLenght, 9);
    EXPECT_EQ(head.Len, 4);

    game::JoinRoomRequest one("x");
    EXPECT_EQ(one.ToBytes(), Hex({0x01, 0, 0, 0, 7, 0, 0, 0, 3, 0, 1, 'x'}));
    EXPECT_EQ(one.totelLenght, 12);
    EXPECT_EQ(one.messageContentLength, 1);

    game::MessageBoxRequest box(3, 1005);
    EXPECT_EQ(box.messageContent, "3|1005");
    EXPECT_EQ(box.ToBytes(), Hex({0x01, 0, 0, 0, 12, 0, 0, 0, 203, 0, 6, '3', '|', '1', '0', '0', '5'}));
}

// The length field is 4 + 2 + 3 = 9; counting characters instead of bytes would give 7 and a
// content length of 1.
TEST_F(RequestEncoding, ContentLengthCountsUtf8BytesAndNegativeCodesAreTwosComplement) {
    game::ClientRequest r;
    r.headCode = -2;
    r.messageContent = "\xe6\x88\xbf";  // one character, three bytes
    EXPECT_EQ(r.ToBytes(), Hex({0x01, 0, 0, 0, 9, 0xff, 0xff, 0xff, 0xfe, 0, 3, 0xe6, 0x88, 0xbf}));
}

TEST_F(RequestEncoding, EveryKindSetsItsHeadCodeAndContent) {
    struct Case {
        std::unique_ptr<game::ClientRequest> request;
        std::int32_t headCode;
        std::string content;
    };
    // Filled with push_back because an initializer list would have to copy its elements, and a
    // unique_ptr cannot be copied.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<game::LoginRequest>("d"), 1, "d"});
    cases.push_back({std::make_unique<game::LoginRequest>(), 0, ""});
    cases.push_back({std::make_unique<game::JoinRoomRequest>("j"), 3, "j"});
    cases.push_back({std::make_unique<game::CreateRoomRequest>("c"), 9, "c"});
    cases.push_back({std::make_unique<game::OutRoomRequest>("o"), 19, "o"});
    cases.push_back({std::make_unique<game::HeadRequest>(), 48, ""});
    cases.push_back({std::make_unique<game::DissoliveRoomRequest>("m"), 275, "m"});
    cases.push_back({std::make_unique<game::CurrentStatusRequest>(), 4100, "dd"});
    cases.push_back({std::make_unique<game::ZhanjiRequest>("z"), 8193, "z"});
    cases.push_back({std::make_unique<game::GameBackPlayRequest>("7"), 12289, "7"});
    cases.push_back({std::make_unique<game::HupaiRequest>("h"), 1048585, "h"});
    cases.push_back({std::make_unique<game::GaveUpRequest>(), 1048597, "gaveup"});
    cases.push_back({std::make_unique<game::GetContactInfoRequest>(), 1402470, ""});
    cases.push_back({std::make_unique<game::GameReadyRequest>(), 3355443, "ss"});
    cases.push_back({std::make_unique<game::GetGiftRequest>("g"), 8947848, "g"});
    // These last three kinds keep head code 0 and no content, even when built with arguments.
    cases.push_back({std::make_unique<game::GangCardRequest>(5, 2), 0, ""});
    cases.push_back({std::make_unique<game::PengCardRequest>(), 0, ""});
    cases.push_back({std::make_unique<game::PutOutCardRequest>(), 0, ""});
    for (auto& c : cases) {
        SCOPED_TRACE(c.headCode);
        EXPECT_EQ(c.request->headCode, c.headCode);
        EXPECT_EQ(c.request->messageContent, c.content);
        const Bytes b = c.request->ToBytes();
        // 9 is flag, length and head code (1 + 4 + 4); content adds its two-byte length and
        // itself.
        EXPECT_EQ(b.size(), c.content.empty() ? 9u : 11u + c.content.size());
    }
}

// The content length is a signed 16-bit number, so 32767 (0x7fff) is the largest that fits; it
// sits at offsets 9 and 10, after flag, length and head code. One byte more gives an empty packet
// and a log line instead of a truncated length.
TEST_F(RequestEncoding, ContentTooLongForTheShortLengthIsRefused) {
    game::LoginRequest fits(std::string(32767, 'a'));
    const Bytes ok = fits.ToBytes();
    ASSERT_EQ(ok.size(), 11u + 32767u);
    EXPECT_EQ(ok[9], 0x7f);
    EXPECT_EQ(ok[10], 0xff);

    game::LoginRequest tooLong(std::string(32768, 'a'));
    EXPECT_TRUE(tooLong.ToBytes().empty());
    EXPECT_EQ(tooLong.totelLenght, 0);
    EXPECT_TRUE(log_.Contains("exceeds the 32767-byte limit; not sent"));
}

TEST_F(RequestEncoding, ChatPacketsAreByteExact) {
    game::LoginChatRequest login(7);
    EXPECT_EQ(login.ToBytes(), Hex({0x01, 0, 0, 0, 12, 0, 0, 0, 202, 0, 0, 0, 1, 0, 0, 0, 7}));
    EXPECT_EQ(login.totelLenght, 17);

    // The empty first argument adds no bytes, so the length is 4 + 4 (clip size) + 100 = 108 and
    // the clip starts at offset 13.
    game::MicInputRequest voice({}, Bytes(100, 0xab));
    const Bytes v = voice.ToBytes();
    ASSERT_EQ(v.size(), 113u);
    EXPECT_EQ(voice.Len, 108);
    EXPECT_EQ(Bytes(v.begin(), v.begin() + 13), Hex({0x01, 0, 0, 0, 108, 0, 0, 0, 200, 0, 0, 0, 100}));
    EXPECT_EQ(v.back(), 0xab);

    // Every optional field, in order: users, sender, clip.
    game::ChatRequest all;
    // The length is 4 (head code) + 4 (user count) + 8 (two users) + 4 (sender) + 4 (clip size) +
    // 1 (clip) = 25.
    all.headCode = 200;
    all.userList = {1, 2};
    all.myUUid = 9;
    all.ChatSound = {0xee};
    EXPECT_EQ(all.ToBytes(), Hex({0x01, 0, 0, 0, 25, 0, 0, 0, 200, 0, 0, 0, 2, 0, 0,
                                  0,    1, 0, 0, 0,  2, 0, 0, 0,   9, 0, 0, 0, 1, 0xee}));
}

// What the encoders write, the readers of both clients read back, sign included.
TEST(WireIntegers, ReadIntReadsWhatAppendIntWrote) {
    // Four different bytes pin the byte order, which a round trip alone would not: a writer and
    // reader that both swapped bytes would still agree.
    EXPECT_EQ(game::ReadInt(Hex({0x01, 0x02, 0x03, 0x04}).data()), 0x01020304);
    for (std::int32_t v : {0, 1, -1, 255, 256, -256, INT32_MIN, INT32_MAX}) {
        Bytes b;
        game::AppendInt(b, v);
        ASSERT_EQ(b.size(), 4u);
        EXPECT_EQ(game::ReadInt(b.data()), v);
    }
}
