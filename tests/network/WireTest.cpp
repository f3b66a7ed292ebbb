/*
 * Checks the byte layout and text forms that two network peers must agree on, by comparing
 * encoders and parsers with literal bytes, JSON and numbers. Text becomes raw content through
 * bytes() and a length-prefixed frame through frameOf(); FrameReader then takes frames from a
 * stream in pieces, while parseDatagram takes one whole packet. Message structs expose their
 * members through fields(), which drives both decoding and encoding. The tests do not depend on
 * each other's order, but the close reason hook is static and has to be cleared by the test that
 * sets it.
 */
#include "network/replication/MessageCodec.h"
#include "network/replication/NetBehaviour.h"
#include "network/services/Datagram.h"
#include "network/services/VersionTest.h"
#include "network/transport/Frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quel::Network;

namespace {

std::vector<uint8_t> bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

// Dereferences the result of encodeFrame unchecked, so content must not exceed kMaxContentSize.
// The refusal of larger content is tested by calling encodeFrame directly.
std::vector<uint8_t> frameOf(int32_t id, std::string_view content)
{
    auto c = bytes(content);
    return *encodeFrame(headOf(id), c);
}

// Has three field widths, so that each range can be overstepped: 0..255, 0..65535 and signed 32
// bits. The names given in fields() are the JSON keys, and the order of the calls is the key order
// in the encoded text.
struct Edit {
    uint8_t _operation = 0;
    uint16_t index = 0;
    int32_t value = 0;
    template <class V>
    void fields(V& v)
    {
        v("_operation", _operation);
        v("index", index);
        v("value", value);
    }
};

struct Shortest {
    float f = 0.1f;
    bool b = true;
    std::string s = "é\"";
    template <class V>
    void fields(V& v)
    {
        v("f", f);
        v("b", b);
        v("s", s);
    }
};

} // namespace

// The expected ids are literals because the id travels in the frame head, so a changed hash would
// break contact with peers that use the old one. The same class name under another path gives
// another id.
TEST(Wire, IdsComeFromTheStableHashOfPathAndClassName)
{
    struct Case {
        const char* path;
        const char* fullName;
        int32_t id;
    };
    const Case cases[] = {
        {"", "Quel.Network.SocketHeartbeat+ping_C2S", 1720494981},
        {"heartbeat", "Quel.Network.SocketHeartbeat+ping_C2S", 1559850135},
        {"", "Quel.Network.NetScene+enter_C2S", 1307104461},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetBehaviourBase::idOf(c.path, c.fullName), c.id) << c.path << " " << c.fullName;
    }
}

TEST(Wire, GoldenFrames)
{
    // The ping: L = 6, the id 1720494981, and "{}".
    EXPECT_EQ(frameOf(1720494981, "{}"),
              (std::vector<uint8_t>{0x06, 0x00, 0x85, 0xab, 0x8c, 0x66, 0x7b, 0x7d}));
    // A head without content.
    EXPECT_EQ(frameOf(1, ""), (std::vector<uint8_t>{0x04, 0x00, 0x01, 0x00, 0x00, 0x00}));
    // A length of 0 marks a close notice. The reason follows in two bytes, low byte first, so 9 is
    // 09 00 and -1 is ff ff.
    EXPECT_EQ(encodeCloseNotice(9), (std::vector<uint8_t>{0x00, 0x00, 0x09, 0x00}));
    EXPECT_EQ(encodeCloseNotice(-1), (std::vector<uint8_t>{0x00, 0x00, 0xff, 0xff}));
    // The largest frame fits; one byte more is refused rather than wrapped.
    std::vector<uint8_t> content(kMaxContentSize, 'x');
    auto largest = encodeFrame(headOf(7), content);
    ASSERT_TRUE(largest);
    // L counts the 4-byte head too, so 65535 means 65531 bytes of content. One more would need L =
    // 65536, which wraps to 0 in 16 bits and would read as a close notice.
    EXPECT_EQ(getU16(largest->data()), 65535);
    content.push_back('x');
    EXPECT_FALSE(encodeFrame(headOf(7), content));
}

TEST(Wire, CloseReasonNames)
{
    EXPECT_EQ(KoCloseReasonsNames::get(0), "none:0");
    EXPECT_EQ(KoCloseReasonsNames::get(9), "listenerShutdown:9");
    EXPECT_EQ(KoCloseReasonsNames::get(10), "unknow Close reason:10");
    EXPECT_EQ(KoCloseReasonsNames::get(-1), "-1:-1");
    // getEx supplies the text for a reason without a built-in name. It is static, so it goes back
    // to nullptr below or later tests would still reach this lambda.
    KoCloseReasonsNames::getEx = [](int32_t r) { return "mine" + std::to_string(r); };
    EXPECT_EQ(KoCloseReasonsNames::get(12), "mine12");
    KoCloseReasonsNames::getEx = nullptr;
}

TEST(FrameReader, ChunkedDeliveryGivesTheSameFramesAtEverySplit)
{
    std::vector<uint8_t> stream = frameOf(1720494981, "{}");
    auto second = frameOf(5, "");
    auto third = frameOf(-3, R"({"a":1})");
    stream.insert(stream.end(), second.begin(), second.end());
    stream.insert(stream.end(), third.begin(), third.end());
    auto notice = encodeCloseNotice(9);
    stream.insert(stream.end(), notice.begin(), notice.end());

    // The stream is 8 + 6 + 13 + 4 = 31 bytes, so 32 splits are tried. Splits 0 and 31 leave one
    // of the two appends empty, and the others cut inside lengths, heads, contents and the notice
    // as well as between frames.
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        FrameReader r;
        std::vector<std::string> seen;
        auto drain = [&] {
            while (!r.stopped()) {
                auto e = r.next();
                if (e.kind == FrameReader::Kind::NeedMore) {
                    return;
                }
                if (e.kind == FrameReader::Kind::Close) {
                    seen.push_back("close " + std::to_string(e.reason));
                    return;
                }
                ASSERT_EQ(e.kind, FrameReader::Kind::Frame);
                // The "-" marks a frame that has no content, which plain empty text would not
                // show: id 5 gives "5 -".
                seen.push_back(std::to_string(getI32(e.head.data())) + " " + (e.hasContent ? "" : "-") +
                               std::string(e.content.begin(), e.content.end()));
            }
        };
        r.append(std::span(stream).first(split));
        drain();
        r.append(std::span(stream).subspan(split));
        drain();
        EXPECT_EQ(seen, (std::vector<std::string>{"1720494981 {}", "5 -", "-3 {\"a\":1}", "close 9"}))
            << split;
    }
}

TEST(FrameReader, LengthsBelowTheHeadAreInvalidAndStopTheStream)
{
    for (uint16_t length : {1, 2, 3}) {
        FrameReader r;
        std::vector<uint8_t> in{static_cast<uint8_t>(length), 0, 0xaa, 0xbb, 0xcc, 0xdd};
        r.append(in);
        auto e = r.next();
        EXPECT_EQ(e.kind, FrameReader::Kind::Invalid);
        EXPECT_EQ(e.length, length);
        // A second call must fail as well: after a bad length the start of the next frame is
        // unknown, so the reader may not try the bytes that follow.
        EXPECT_EQ(r.next().kind, FrameReader::Kind::Invalid);
    }
    // A close notice waits for its reason.
    FrameReader r;
    std::vector<uint8_t> half{0, 0, 7};
    r.append(half);
    EXPECT_EQ(r.next().kind, FrameReader::Kind::NeedMore);
    std::vector<uint8_t> rest{0};
    r.append(rest);
    auto e = r.next();
    EXPECT_EQ(e.kind, FrameReader::Kind::Close);
    EXPECT_EQ(e.reason, 7);
}

TEST(FrameReader, HoldsAtMostOneWholeFrame)
{
    FrameReader r;
    std::vector<uint8_t> big(100000, 0xff); // L = 65535, then more
    // append() takes only what fits and returns that count; the caller keeps the rest. Here it is
    // one largest frame, 2 length bytes + 65535 = 65537 of the 100000.
    EXPECT_EQ(r.append(big), kMaxBufferedInput);
    EXPECT_EQ(r.room(), 0u);
    auto e = r.next();
    ASSERT_EQ(e.kind, FrameReader::Kind::Frame);
    EXPECT_EQ(e.content.size(), kMaxContentSize);
    // Full room again means that taking the frame out left nothing behind in the buffer.
    EXPECT_EQ(r.room(), kMaxBufferedInput);
}

TEST(MessageCodec, PeerNumbersMustFitTheirFields)
{
    const char* bad[] = {
        R"({"_operation":256,"index":0,"value":0})",   R"({"_operation":-1,"index":0,"value":0})",
        R"({"_operation":1.5,"index":0,"value":0})",   R"({"_operation":"1","index":0,"value":0})",
        R"({"_operation":0,"index":65536,"value":0})", R"({"_operation":0,"index":0,"value":2147483648})",
        R"({"_operation":0,"index":0,"value":1e300})", R"({"_operation":true,"index":0,"value":0})",
    };
    // Each text breaks one field: one past the range (256, 65536, 2147483648), below zero, a
    // fraction, far too large, or a string or boolean in place of a number. None may be rounded,
    // wrapped or converted.
    for (const char* text : bad) {
        Edit e;
        auto in = bytes(text);
        EXPECT_THROW(decodeMessage(e, parseContent(in, true)), DecodeError) << text;
    }
    Edit e;
    // Values on the limits pass, and the unknown key "extra" is skipped. It is also absent from
    // the text encoded again below.
    auto good = bytes(R"({"_operation":5,"index":65535,"value":-2147483648,"extra":[1]})");
    decodeMessage(e, parseContent(good, true));
    EXPECT_EQ(e._operation, 5);
    EXPECT_EQ(e.index, 65535);
    EXPECT_EQ(e.value, INT32_MIN);
    EXPECT_EQ(encodeMessage(e), R"({"_operation":5,"index":65535,"value":-2147483648})");
}

TEST(MessageCodec, ContentThatIsNotAnObjectOfValidUtf8IsADecodeError)
{
    std::string deep(kMaxJsonDepth + 5, '[');
    const std::vector<std::string> bad = {
        "", "[]", "1", "{", "{\"a\":\"\xff\"}", "{\"a\":" + deep + "}", "\xef\xbb"};
    for (const std::string& text : bad) {
        auto in = bytes(text);
        EXPECT_THROW(parseContent(in, true), DecodeError) << text;
    }
    // With the flag false there was no content at all, which is refused just like the empty text
    // above.
    std::vector<uint8_t> none;
    EXPECT_THROW(parseContent(none, false), DecodeError);
}

TEST(MessageCodec, FloatsTravelAsTheirShortestText)
{
    Shortest m;
    // 0.1f is written as 0.1 and not as the digits of its nearest double, 0.10000000149. The é
    // stays as raw UTF-8; only the quote is escaped.
    EXPECT_EQ(encodeMessage(m), R"({"f":0.1,"b":true,"s":"é\""})");
}

TEST(MessageCodec, PeerTextIsEscapedAndCut)
{
    EXPECT_EQ(peerText("a\nb\x01\xff"), "a\\nb\\x01\\xff");
    const std::string longText(5000, 'z');
    const std::string cut = peerText(longText, 1024);
    EXPECT_EQ(cut.substr(0, 1024), std::string(1024, 'z'));
    // The note counts what was cut off: 5000 - 1024 = 3976.
    EXPECT_EQ(cut.substr(1024), "...(3976 more bytes)");
    EXPECT_TRUE(constantTimeEquals("pwd", "pwd"));
    EXPECT_FALSE(constantTimeEquals("pwd", "pwe"));
    EXPECT_FALSE(constantTimeEquals("pwd", "pwdx"));
    EXPECT_FALSE(constantTimeEquals("", "x"));
}

TEST(Datagram, OnlyWholeWellFormedFramesPass)
{
    auto ping = frameOf(1720494981, "{}");
    auto ok = parseDatagram(ping, ping.size());
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(getI32(ok.head.data()), 1720494981);
    EXPECT_EQ(std::string(ok.content.begin(), ok.content.end()), "{}");

    struct Case {
        std::vector<uint8_t> bytes;
        std::size_t size;
    };
    std::vector<uint8_t> longer = ping;
    longer.push_back(0);
    // The second value is the size reported for the datagram, which can exceed the bytes at hand.
    // A frame passes only if L + 2 equals that size: the ping has L = 6 and 8 bytes, so 9 bytes or
    // a reported 18 both fail.
    const Case bad[] = {
        {{}, 0},
        {{0x00, 0x00, 0x09, 0x00}, 4},           // a close notice is no datagram
        {{0x03, 0x00, 1, 2, 3, 4}, 6},           // L below the head
        {{0x08, 0x00, 1, 2, 3, 4, '{', '}'}, 8}, // L says more than there is
        {longer, longer.size()},                 // more than L says
        {ping, ping.size() + 10},                // cut by the receive
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(parseDatagram(c.bytes, c.size).ok) << c.bytes.size();
    }
}

TEST(VersionTest, ComparesPartsStrictly)
{
    const std::vector<int32_t> server = parseVersion("1.2.5");
    struct Case {
        const char* client;
        bool ok;
        const char* message; // nullptr: none
    };
    // With equal first and second parts, a client behind in the third (3 against 5) is let in but
    // told of the new version, while one ahead (6) is refused. A different number of parts gives
    // its own fixed message instead of the caller's.
    const Case cases[] = {
        {"1.2.5", true, nullptr},
        {"1.2.3", true, "发现新版本"},
        {"1.2.6", false, "发现新版本"},
        {"1.3.0", false, "发现新版本"},
        {"1.2", false, "cvs.Count != s_versionArray.Count"},
        {"01.2.5", false, "发现新版本"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> message;
        EXPECT_EQ(versionTest("1.2.5", server, c.client, "发现新版本", message), c.ok) << c.client;
        EXPECT_EQ(message.has_value(), c.message != nullptr) << c.client;
        if (c.message && message) {
            EXPECT_EQ(*message, c.message);
        }
    }
    // Two-part versions never read a third number.
    std::optional<std::string> message;
    EXPECT_FALSE(versionTest("1.3", parseVersion("1.3"), "1.2", "new", message));
    EXPECT_EQ(message, "new");
    // Malformed text throws rather than counting as a mismatch: empty parts, letters, a sign, a
    // space, a trailing dot, or a number too large for 32 bits.
    for (const char* bad : {"1..2", "1.2.x", "1.2.99999999999", "+1.2.3", " 1.2.3", "1.2.3.", ""}) {
        EXPECT_THROW(versionTest("1.2.5", server, bad, "m", message), VersionFormatError) << bad;
    }
}
