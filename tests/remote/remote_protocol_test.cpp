// The wire format: what is a request, how frames are cut from a stream, and
// what the lines each side writes look like to the other.
#include <gtest/gtest.h>

#include <string>

#include "app/remote/frame_reader.h"
#include "app/remote/remote_protocol.h"

namespace kovaro {
namespace {

// Runs each frame through ParseRequest and expects either a kind with its text or one exact error.
// Kinds 1 to 3 must carry a text string, while the start kind is refused when it has one.
TEST(RemoteProtocol, ReadsEveryKindAndRefusesWhatIsNotARequest)
{
    struct Case {
        std::string frame;
        bool ok;
        RemoteKind kind;
        std::string text;  // the text, or the error when not ok
    };
    // The rows sit on the edges: 4 and 32772 are one past the known kinds, and
    // 18446744073709551617 is 2^64 + 1, which would pass as kind 1 if it wrapped to 64 bits. The
    // 2000 nested arrays take 4000 bytes, under the limit of 4096, so the parser has to get
    // through that depth before the frame is refused for not being an object.
    const Case cases[] = {
        {R"({"kind":0})", true, RemoteKind::kHello, ""},
        {R"({"kind":1,"text":"run42"})", true, RemoteKind::kRecordFileName, "run42"},
        {R"(  {"text":"/data/rec", "kind":2}  )", true, RemoteKind::kRecordFolder, "/data/rec"},
        {R"({"kind":3,"text":"/a/b.kvr"})", true, RemoteKind::kOpenFile, "/a/b.kvr"},
        {R"({"kind":32769})", true, RemoteKind::kStart, ""},
        {R"({"kind":32770})", true, RemoteKind::kStop, ""},
        {R"({"kind":32771})", true, RemoteKind::kAutomaticExport, ""},
        // Escapes decode, so "\u00e9" is the same name as the raw bytes.
        {R"({"kind":1,"text":"caf\u00e9"})", true, RemoteKind::kRecordFileName, "caf\xC3\xA9"},
        {"{\"kind\":1,\"text\":\"caf\xC3\xA9\"}", true, RemoteKind::kRecordFileName, "caf\xC3\xA9"},
        {"{\"kind\":1,\"text\":\"caf\xE9\"}", false, {}, "the frame is not valid UTF-8"},
        {"{\"kind\":1,\"text\":\"\xED\xA0\x80\"}", false, {}, "the frame is not valid UTF-8"},
        {R"({"kind":1,"text":"x")", false, {}, "the frame is not valid JSON"},
        {"not json", false, {}, "the frame is not valid JSON"},
        {R"({"kind":1} {"kind":2})", false, {}, "the frame is not valid JSON"},
        {R"([1,2])", false, {}, "the frame is not a JSON object"},
        {R"("kind")", false, {}, "the frame is not a JSON object"},
        {R"({"text":"x"})", false, {}, "the frame has no \"kind\""},
        {R"({"kind":4})", false, {}, "unknown kind"},
        {R"({"kind":-1})", false, {}, "unknown kind"},
        {R"({"kind":32772})", false, {}, "unknown kind"},
        {R"({"kind":1.0,"text":"x"})", false, {}, "unknown kind"},
        {R"({"kind":"1","text":"x"})", false, {}, "unknown kind"},
        {R"({"kind":18446744073709551617})", false, {}, "unknown kind"},
        {R"({"kind":1})", false, {}, "this kind needs a \"text\" string"},
        {R"({"kind":2,"text":7})", false, {}, "this kind needs a \"text\" string"},
        {R"({"kind":32769,"text":"x"})", false, {}, "this kind takes no \"text\""},
        {std::string(5000, '['), false, {}, "the frame is longer than 4096 bytes"},
        {std::string(4000, '[') + std::string(4000, ']'), false, {}, "the frame is longer than 4096 bytes"},
        {std::string(2000, '[') + std::string(2000, ']'), false, {}, "the frame is not a JSON object"},
    };
    for (const Case& c : cases) {
        const ParsedRequest parsed = ParseRequest(c.frame);
        // ASSERT, because the branch below dereferences the request. Only the first 80 bytes are
        // printed, as some frames are thousands of bytes long.
        ASSERT_EQ(parsed.request.has_value(), c.ok) << c.frame.substr(0, 80) << ": " << parsed.error;
        if (c.ok) {
            EXPECT_EQ(parsed.request->kind, c.kind) << c.frame;
            EXPECT_EQ(parsed.request->text, c.text) << c.frame;
        } else {
            EXPECT_EQ(parsed.error, c.text) << c.frame.substr(0, 80);
        }
    }
}

TEST(RemoteProtocol, Utf8CheckFollowsTheShortestForms)
{
    // The overlong rows spell "/" in more bytes than it needs: C0 AF carries the bits of 0x2F. ED
    // A0 80 would be U+D800 and F4 90 80 80 would be U+110000, one past the last code point. In C3
    // 28 the second byte is "(", not a continuation.
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x94\x8C", true},
        {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
        {"\xC0\xAF", false},              // overlong "/"
        {"\xE0\x80\xAF", false},          // overlong "/"
        {"\xF0\x80\x80\xAF", false},      // overlong "/"
        {"\xED\xA0\x80", false},          // a surrogate
        {"\xF4\x90\x80\x80", false},      // beyond U+10FFFF
        {"\xC3", false},                  // cut short
        {"\xE2\x82", false},
        {"\x80", false},                  // a continuation without lead
        {"\xC3\x28", false},
        {"\xFF", false},
    };
    // The bytes are printed through PrintToString because the invalid ones could not be read in
    // the test output as they are.
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(RemoteProtocol, LinesOfEachSideReadBackOnTheOther)
{
    // The quote and the backslash in the first text break the line unless the writer escapes them;
    // the kinds without text must come back with an empty one.
    for (const RemoteRequest& request :
         {RemoteRequest{RemoteKind::kRecordFileName, "r\"1\\"}, RemoteRequest{RemoteKind::kRecordFolder, "/tmp/x y"},
          RemoteRequest{RemoteKind::kStart, ""}, RemoteRequest{RemoteKind::kAutomaticExport, ""}}) {
        const std::string line = RequestLine(request);
        ASSERT_EQ(line.back(), '\n');
        // ParseRequest gets the frame as the reader would cut it, without the newline.
        // ParseServerLine further down is given whole lines, newline included.
        const ParsedRequest parsed = ParseRequest(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(parsed.request) << line << parsed.error;
        EXPECT_EQ(parsed.request->kind, request.kind);
        EXPECT_EQ(parsed.request->text, request.text);
    }

    EXPECT_EQ(ReplyLine(RemoteReply::Ok()), "{\"ok\":true}\n");
    const ServerLine refused = ParseServerLine(ReplyLine(RemoteReply::Refused("busy")));
    ASSERT_TRUE(refused.reply);
    EXPECT_FALSE(refused.reply->ok);
    EXPECT_EQ(refused.reply->error, "busy");
    // A stray byte in a text we answer with is replaced, never a broken line.
    const std::string stray = ReplyLine(RemoteReply::Refused("bad \xFF byte"));
    EXPECT_TRUE(IsValidUtf8(stray));
    EXPECT_TRUE(ParseServerLine(stray).reply);

    // 5.012 V on VBUS, CC1 at 1.65 V, CC2 at 0.2 V.
    const ConnStateEvent sent{5012, (200u << 16) | 1650u};
    // CC1 sits in the low 16 bits and CC2 in the high ones: 200 * 65536 + 1650 = 13108850. The
    // line carries the packed value as well as both halves.
    const std::string line = EventLine(sent);
    // An exact comparison, so the order of the keys and the spacing are fixed too, not only the
    // values.
    EXPECT_EQ(line,
              "{\"cc1Mv\":1650,\"cc2Mv\":200,\"ccMv\":13108850,\"event\":\"QTX5R8 Conn State Changed\","
              "\"vbusMv\":5012}\n");
    const ServerLine event = ParseServerLine(line);
    ASSERT_TRUE(event.event);
    EXPECT_FALSE(event.reply);
    EXPECT_EQ(event.event->vbusMv, sent.vbusMv);
    EXPECT_EQ(event.event->ccMv, sent.ccMv);

    // A line may be neither reply nor event: broken JSON, an array, an event of another name, or
    // an "ok" that is a string and not a boolean.
    for (const char* unreadable : {"", "{", "[]", R"({"event":"other","vbusMv":1,"ccMv":2})", R"({"ok":"yes"})"}) {
        const ServerLine neither = ParseServerLine(unreadable);
        EXPECT_FALSE(neither.reply || neither.event) << unreadable;
    }
}

// Blank lines give no frame, and a carriage return before the newline is not part of one. The
// result must not depend on the chunk size; chunks of 1 split every "\r\n" between two appends.
TEST(FrameReader, CutsFramesWhereverTheBytesArriveInTheStream)
{
    const std::string stream = "{\"kind\":0}\n\n{\"kind\":32769}\r\n\r\n{\"kind\":1,\"text\":\"a\"}\npart";
    const std::vector<std::string> expected = {"{\"kind\":0}", "{\"kind\":32769}", "{\"kind\":1,\"text\":\"a\"}"};
    for (size_t chunk : {size_t(1), size_t(3), size_t(7), stream.size()}) {
        FrameReader reader;
        std::vector<std::string> frames;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            reader.Append(std::string_view(stream).substr(at, chunk));
            // One append can complete several frames, all three when the whole stream arrives at
            // once, so the reader is drained before the next append.
            while (auto frame = reader.Next())
                frames.push_back(*frame);
        }
        EXPECT_EQ(frames, expected) << "chunks of " << chunk;
        EXPECT_TRUE(reader.HasPartial());
        EXPECT_FALSE(reader.Overflowed());
        // The rest without a newline was held back, not lost; the newline alone turns it into a
        // frame.
        reader.Append("\n");
        EXPECT_EQ(reader.Next(), "part");
        EXPECT_FALSE(reader.HasPartial());
    }
}

TEST(FrameReader, AFrameBeyondTheLimitEndsTheStream)
{
    // The limit counts the newline: 4095 bytes and "\n" is the longest frame.
    FrameReader longest;
    longest.Append(std::string(kMaxFrameBytes - 1, 'x') + "\n");
    EXPECT_EQ(longest.Next()->size(), kMaxFrameBytes - 1);

    FrameReader oneMore;
    // 4096 bytes and the newline make 4097, one too many. The good frame behind it is not handed
    // out either.
    oneMore.Append(std::string(kMaxFrameBytes, 'x') + "\n{\"kind\":0}\n");
    EXPECT_FALSE(oneMore.Next());
    EXPECT_TRUE(oneMore.Overflowed());

    // Without a newline in sight the reader knows as soon as the limit is reached.
    FrameReader endless;
    // 40 rounds bring 4000 bytes and the 41st passes 4096; the bound of 100 only ends the loop if
    // the overflow is never reported.
    for (int i = 0; i < 100 && !endless.Overflowed(); ++i) {
        endless.Append(std::string(100, 'y'));
        EXPECT_FALSE(endless.Next());
    }
    EXPECT_TRUE(endless.Overflowed());
    // An overflow is final: a later newline does not bring the reader back in step, and what it
    // held no longer counts as a partial frame.
    endless.Append("\n{\"kind\":0}\n");
    EXPECT_FALSE(endless.Next());
    EXPECT_FALSE(endless.HasPartial());

    // With a limit of 8, seven digits and the newline just fit, while eight digits make 9. The
    // good frame ahead of the long one is still delivered.
    FrameReader small(8);
    small.Append("1234567\n12345678\n");
    EXPECT_EQ(small.Next(), "1234567");
    EXPECT_FALSE(small.Next());
    EXPECT_TRUE(small.Overflowed());
}

}  // namespace
}  // namespace kovaro
