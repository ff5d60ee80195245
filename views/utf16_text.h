#pragma once
// UTF-8 (the program's texts) to UTF-16 code units, for the places that
// compare or store texts as 16-bit characters. Malformed input becomes U+FFFD.
#include <string>
#include <string_view>

namespace kovaro {

inline std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = uint8_t(text[i]);
        auto cont = [&](size_t k) { return i + k < text.size() && (uint8_t(text[i + k]) & 0xC0) == 0x80; };
        auto low = [&](size_t k) { return uint32_t(uint8_t(text[i + k]) & 0x3F); };
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && cont(1)) {
            cp = (uint32_t(c & 0x1F) << 6) | low(1);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            cp = (uint32_t(c & 0x0F) << 12) | (low(1) << 6) | low(2);
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            cp = (uint32_t(c & 0x07) << 18) | (low(1) << 12) | (low(2) << 6) | low(3);
            len = 4;
        }
        i += len;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp > 0x10FFFF ? 0xFFFD : cp));
        }
    }
    return out;
}

// The number of bytes the UTF-8 character starting with `lead` takes.
inline size_t Utf8Length(char lead)
{
    const auto c = uint8_t(lead);
    return c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
}

}  // namespace kovaro
