#include "app/font_description.h"

#include "capture/little_endian.h"
#include "views/utf16_text.h"

namespace kovaro {

FontDescription FontDescription::DefaultGraphFont()
{
    FontDescription font;
    font.height = 16;
    font.charSet = kDefaultCharSet;
    font.quality = kLowestQuality;
    font.faceName = u"Arial";
    return font;
}

std::array<uint8_t, FontDescription::kBytes> FontDescription::ToBytes() const
{
    std::array<uint8_t, kBytes> b{};
    WriteLe32(&b[0], uint32_t(height));
    WriteLe32(&b[4], uint32_t(width));
    WriteLe32(&b[8], uint32_t(escapement));
    WriteLe32(&b[12], uint32_t(orientation));
    WriteLe32(&b[16], uint32_t(weight));
    b[20] = italic ? 1 : 0;
    b[21] = underline ? 1 : 0;
    b[22] = strikeOut ? 1 : 0;
    b[23] = charSet;
    b[24] = outPrecision;
    b[25] = clipPrecision;
    b[26] = quality;
    b[27] = pitchAndFamily;
    // The last unit always stays 0, so a stored name is always terminated.
    for (size_t i = 0; i < faceName.size() && i < kFaceUnits - 1; ++i) {
        b[28 + 2 * i] = uint8_t(faceName[i] & 0xFF);
        b[29 + 2 * i] = uint8_t(faceName[i] >> 8);
    }
    return b;
}

std::optional<FontDescription> FontDescription::FromBytes(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size != kBytes)
        return std::nullopt;
    FontDescription font;
    font.height = int32_t(ReadLe32(bytes));
    font.width = int32_t(ReadLe32(bytes + 4));
    font.escapement = int32_t(ReadLe32(bytes + 8));
    font.orientation = int32_t(ReadLe32(bytes + 12));
    font.weight = int32_t(ReadLe32(bytes + 16));
    font.italic = bytes[20] != 0;
    font.underline = bytes[21] != 0;
    font.strikeOut = bytes[22] != 0;
    font.charSet = bytes[23];
    font.outPrecision = bytes[24];
    font.clipPrecision = bytes[25];
    font.quality = bytes[26];
    font.pitchAndFamily = bytes[27];
    for (size_t i = 0; i < kFaceUnits; ++i) {
        const char16_t unit = char16_t(bytes[28 + 2 * i] | (bytes[29 + 2 * i] << 8));
        if (unit == 0)
            break;
        font.faceName.push_back(unit);
    }
    if (font.height < 1 || font.height > kMaxHeight || font.weight < 0 || font.weight > 1000 ||
        font.width < 0 || font.width > kMaxHeight || font.faceName.empty())
        return std::nullopt;
    return font;
}

std::string FontDescription::FaceNameUtf8() const
{
    std::string out;
    auto put = [&out](uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    };
    for (size_t i = 0; i < faceName.size(); ++i) {
        const uint32_t u = faceName[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < faceName.size() && faceName[i + 1] >= 0xDC00 &&
            faceName[i + 1] <= 0xDFFF) {
            put(0x10000 + ((u - 0xD800) << 10) + (uint32_t(faceName[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            put(0xFFFD);
        } else {
            put(u);
        }
    }
    return out;
}

void FontDescription::SetFaceNameUtf8(const std::string& name) { faceName = Utf8ToUtf16(name); }

}  // namespace kovaro
