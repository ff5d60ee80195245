#include "device/device_identity.h"

namespace kovaro {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

}  // namespace

uint16_t FirmwareVersionFromText(std::string_view text, uint16_t previous)
{
    if (text.size() < 4)
        return previous;
    // Computed on the character codes as they are: a text that is not
    // "d.dd" gives a word the minimum-version check will judge.
    const int major = text[0] - '0';
    const int minorHigh = text[2] - '0';
    const int minorLow = text[3] - '0';
    return uint16_t((major << 8) | (minorHigh << 4) | minorLow);
}

SerialBytes SerialBytesFromText(std::string_view text)
{
    SerialBytes bytes{};
    for (size_t pair = 0; pair < kSerialByteCount; ++pair) {
        const size_t at = pair * 2;
        const int high = at < text.size() ? HexDigit(text[at]) : 0;
        const int low = at + 1 < text.size() ? HexDigit(text[at + 1]) : 0;
        bytes[kSerialByteCount - 1 - pair] = uint8_t(high << 4 | low);
    }
    return bytes;
}

}  // namespace kovaro
