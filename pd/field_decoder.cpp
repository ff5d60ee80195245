#include "pd/field_decoder.h"

#include <algorithm>
#include <charconv>

namespace kovaro {

ShownData ShownData::Message(const CCCPacket& packet)
{
    const int32_t counted = std::clamp<int32_t>(packet.msgByteCount, int32_t(2), int32_t(packet.msgBytes.size()));
    return ShownData(packet.msgBytes.data(), std::size_t(counted), false);
}

ShownData ShownData::Block(const CCCPacket& packet)
{
    if (!packet.extBuffer)
        return ShownData(nullptr, 0, true);
    // A buffer shorter than the announced size must not be read past its end.
    const std::size_t size = std::min<std::size_t>(packet.extTotalSize, packet.extBuffer->size());
    return ShownData(packet.extBuffer->data(), size, false);
}

uint8_t ShownData::Byte(int32_t i) const
{
    if (missing_)
        return 0xFF;
    if (i < 0 || std::size_t(i) >= size_)
        return 0;
    return bytes_[std::size_t(i)];
}

uint32_t ShownData::Value(int32_t bitOffset, int32_t bitCount) const
{
    if (missing_)
        return kMissingBlockValue;
    if (bitCount <= 0 || bitOffset < 0)
        return 0;
    bitCount = std::min(bitCount, int32_t(32));
    // A field of up to 32 bits spans at most five bytes; gather them into one
    // word and shift the field down.
    const int32_t firstByte = bitOffset / 8;
    const int shift = bitOffset % 8;
    const int32_t byteCount = (shift + bitCount + 7) / 8;
    uint64_t word = 0;
    for (int32_t k = 0; k < byteCount; ++k)
        word |= uint64_t(Byte(firstByte + k)) << (8 * k);
    word >>= shift;
    const uint64_t mask = (uint64_t(1) << bitCount) - 1;
    return uint32_t(word & mask);
}

void AppendValueText(std::string& out, std::string_view text, int32_t argument)
{
    while (!text.empty()) {
        // Plain text up to the next conversion goes in as one piece.
        const std::size_t percent = text.find('%');
        if (percent == std::string_view::npos || percent + 1 == text.size()) {
            out.append(text);
            return;
        }
        out.append(text.substr(0, percent));
        const char conversion = text[percent + 1];
        if (conversion == 'd') {
            char digits[16];
            const auto result = std::to_chars(digits, digits + sizeof digits, argument);
            out.append(digits, result.ptr);
        } else if (conversion == '%') {
            out += '%';
        } else {
            out.append(text.substr(percent, 2));
        }
        text.remove_prefix(percent + 2);
    }
}

std::string DescribeValue(uint32_t value, const ValueList* list)
{
    std::string text;
    if (!list)
        return text;
    bool first = true;
    for (const ValueListEntry& entry : list->entries) {
        if ((value & entry.mask) != entry.value)
            continue;
        if (!first)
            text += ", ";
        first = false;
        // The product wraps like the 32-bit integer the texts were made for.
        const uint32_t product = value * uint32_t(entry.multiplier);
        AppendValueText(text, entry.text, int32_t(product));
    }
    return text;
}

std::string DescribeValue(uint32_t value, const FieldRow& row)
{
    return DescribeValue(value, row.HasValueList() ? FindValueList(row.valueList) : nullptr);
}

}  // namespace kovaro
