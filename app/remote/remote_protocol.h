#pragma once
// The wire format of external control: one JSON object per line (UTF-8, a
// "\n" at the end), at most kMaxFrameBytes with the newline. Clients send
// requests {"kind": K, "text": "..."}; the application answers each with
// {"ok": true} or {"ok": false, "error": "..."}, in order, and sends the
// connection-state event {"event": "QTX5R8 Conn State Changed", ...} to every
// connected client whenever VBUS crosses the presence threshold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovaro {

// The socket is named after the window class other programs used to look for.
inline constexpr char kRemoteSocketName[] = "QTX5R8App";
inline constexpr char kConnStateEventName[] = "QTX5R8 Conn State Changed";
inline constexpr size_t kMaxFrameBytes = 4096;

// The copy-data kinds and application messages of the window-message
// interface keep their numbers; 0 and 3 are ours.
enum class RemoteKind : int64_t {
    kHello = 0,               // no effect: a client that only listens for events says so
    kRecordFileName = 1,      // text: the next recording's file name, without folder or extension
    kRecordFolder = 2,        // text: the next recording's folder, absolute
    kOpenFile = 3,            // text: a record file to open (a second kovaro hands its file over)
    kStart = 0x8001,          // start a recording under the handed-over name
    kStop = 0x8002,           // forget the handed-over name and folder; stop a running recording
    kAutomaticExport = 0x8003 // export the document at once, without questions
};

struct RemoteRequest {
    RemoteKind kind = RemoteKind::kHello;
    std::string text;  // kinds 1-3 only
};

struct RemoteReply {
    bool ok = true;
    std::string error;  // why the request was refused; empty when ok

    static RemoteReply Ok() { return {}; }
    static RemoteReply Refused(std::string why) { return {false, std::move(why)}; }
};

struct ConnStateEvent {
    uint32_t vbusMv = 0;
    uint32_t ccMv = 0;  // CC2 mV << 16 | CC1 mV
};

// Bytes are valid UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// A frame without its newline, as a request; nothing with `error` set when
// it is not one (bad UTF-8 or JSON, not an object, unknown kind, text
// missing or of the wrong type). Says nothing about whether the text is usable.
struct ParsedRequest {
    std::optional<RemoteRequest> request;
    std::string error;
};
ParsedRequest ParseRequest(std::string_view frame);

// The lines each side writes, newline included.
std::string RequestLine(const RemoteRequest& request);
std::string ReplyLine(const RemoteReply& reply);
std::string EventLine(const ConnStateEvent& event);

// What a client reads: a reply, an event, or neither (a line it cannot read).
struct ServerLine {
    std::optional<RemoteReply> reply;
    std::optional<ConnStateEvent> event;
};
ServerLine ParseServerLine(std::string_view line);

// Whether a kind carries a text.
bool KindHasText(RemoteKind kind);

}  // namespace kovaro
