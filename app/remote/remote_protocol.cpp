#include "app/remote/remote_protocol.h"

#include <nlohmann/json.hpp>

namespace kovaro {
namespace {

using nlohmann::json;

constexpr RemoteKind kKnownKinds[] = {RemoteKind::kHello, RemoteKind::kRecordFileName, RemoteKind::kRecordFolder,
                                      RemoteKind::kOpenFile, RemoteKind::kStart, RemoteKind::kStop,
                                      RemoteKind::kAutomaticExport};

std::optional<RemoteKind> KindOf(const json& value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    const auto number = value.get<int64_t>();
    for (RemoteKind kind : kKnownKinds)
        if (int64_t(kind) == number)
            return kind;
    return std::nullopt;
}

// Every text we send came from a checked frame or from us; replacing what
// cannot be encoded keeps a stray byte from ending the connection.
std::string Line(const json& object)
{
    return object.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// Length of the UTF-8 sequence led by `lead`, 0 when it cannot lead one.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int length = SequenceLength(lead);
        if (length == 0 || i + size_t(length) > bytes.size())
            return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + size_t(k)]) & 0xC0) != 0x80)
                return false;
        if (length > 1) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            // Overlong three- and four-byte forms, surrogates, beyond U+10FFFF.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
                return false;
        }
        i += size_t(length);
    }
    return true;
}

bool KindHasText(RemoteKind kind)
{
    return kind == RemoteKind::kRecordFileName || kind == RemoteKind::kRecordFolder || kind == RemoteKind::kOpenFile;
}

ParsedRequest ParseRequest(std::string_view frame)
{
    if (frame.size() >= kMaxFrameBytes)
        return {std::nullopt, "the frame is longer than 4096 bytes"};
    if (!IsValidUtf8(frame))
        return {std::nullopt, "the frame is not valid UTF-8"};
    const json object = json::parse(frame, nullptr, false);
    if (object.is_discarded())
        return {std::nullopt, "the frame is not valid JSON"};
    if (!object.is_object())
        return {std::nullopt, "the frame is not a JSON object"};
    const auto kindMember = object.find("kind");
    if (kindMember == object.end())
        return {std::nullopt, "the frame has no \"kind\""};
    const std::optional<RemoteKind> kind = KindOf(*kindMember);
    if (!kind)
        return {std::nullopt, "unknown kind"};
    RemoteRequest request{*kind, {}};
    const auto text = object.find("text");
    if (KindHasText(*kind)) {
        if (text == object.end() || !text->is_string())
            return {std::nullopt, "this kind needs a \"text\" string"};
        request.text = text->get<std::string>();
    } else if (text != object.end()) {
        return {std::nullopt, "this kind takes no \"text\""};
    }
    return {std::move(request), {}};
}

std::string RequestLine(const RemoteRequest& request)
{
    json object{{"kind", int64_t(request.kind)}};
    if (KindHasText(request.kind))
        object["text"] = request.text;
    return Line(object);
}

std::string ReplyLine(const RemoteReply& reply)
{
    json object{{"ok", reply.ok}};
    if (!reply.ok)
        object["error"] = reply.error;
    return Line(object);
}

std::string EventLine(const ConnStateEvent& event)
{
    return Line(json{{"event", kConnStateEventName},
                     {"vbusMv", event.vbusMv},
                     {"ccMv", event.ccMv},
                     {"cc1Mv", event.ccMv & 0xFFFFu},
                     {"cc2Mv", event.ccMv >> 16}});
}

ServerLine ParseServerLine(std::string_view line)
{
    ServerLine result;
    const json object = json::parse(line, nullptr, false);
    if (!object.is_object())
        return result;
    const auto ok = object.find("ok");
    if (ok != object.end() && ok->is_boolean()) {
        RemoteReply reply{ok->get<bool>(), {}};
        const auto error = object.find("error");
        if (!reply.ok)
            reply.error = error != object.end() && error->is_string() ? error->get<std::string>() : "refused";
        result.reply = std::move(reply);
        return result;
    }
    const auto event = object.find("event");
    const auto vbus = object.find("vbusMv");
    const auto cc = object.find("ccMv");
    if (event != object.end() && *event == kConnStateEventName && vbus != object.end() &&
        vbus->is_number_unsigned() && cc != object.end() && cc->is_number_unsigned())
        result.event = ConnStateEvent{vbus->get<uint32_t>(), cc->get<uint32_t>()};
    return result;
}

}  // namespace kovaro
