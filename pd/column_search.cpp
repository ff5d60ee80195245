#include "pd/column_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "pd/column_text.h"
#include "pd/message_header.h"
#include "pd/ordered_set.h"
#include "pd/packet_texts.h"
#include "pd/pd_texts.h"
#include "pd/symbols.h"

namespace kovaro {
namespace {

// Every character (ASCII letters in upper case) that a column's text can
// hold, whatever the packet; nullptr where any character can appear. A set
// may be wider than the texts need, never narrower. With it the longest
// piece of the text between two spaces, whatever the values (0: no limit):
// a text holding no space and longer than that cannot occur. And the longest
// run of digits (0: no limit): a text with a longer run cannot occur either.
struct ColumnCharacters {
    const char* characters;
    size_t longestPiece;
    size_t longestDigits = 0;
};

constexpr const char* kDecimal = "-0123456789";
constexpr const char* kTime = " -0123456789HMINSU";
// printf's %f of a float, "nan" and "inf" included.
constexpr const char* kFixedPoint = " -.0123456789NAIF";
constexpr const char* kHexWord = "0123456789ABCDEFH";
constexpr size_t kInt32Digits = 11;  // "-2147483648"

constexpr std::array<ColumnCharacters, kColumnCount> kColumnCharacters = {{
    {kDecimal, kInt32Digits},                    // #
    {kTime, 0},                                  // Idle Time: hours in full
    {kTime, 0},                                  // Timestamp
    {kDecimal, 20},                              // Pkt Len, 64 bits
    {kFixedPoint, 5, 2},                         // VBUS voltage: "65.54" at most
    {kFixedPoint, 7, 3},                         // VBUS current: "-32.768"
    {"-0123456789C", 2 + kInt32Digits},          // CH: CC%d
    {nullptr, 0},                                // OS
    {nullptr, 0},                                // Power
    {nullptr, 0},                                // Data
    {nullptr, 0},                                // Cable Plug
    {nullptr, 0},                                // Type
    {kDecimal, 1},                               // Mes ID, 3 bits
    {nullptr, 0},                                // Rev.
    {kDecimal, 1},                               // NumDOs, 3 bits
    {kDecimal, 1},                               // Extended
    {kHexWord, 5},                               // Ex Header
    {kDecimal, 1},                               // Ex Chunked
    {kDecimal, 2},                               // Ex Chunk Num, 4 bits
    {kDecimal, 1},                               // Ex Request Chunk
    {kDecimal, 3},                               // Ex Data Size, 9 bits
    {nullptr, 0},                                // Description
    {kDecimal, kInt32Digits},                    // Message Size
    {kHexWord, 5},                               // Header
    {"[]: -0123456789ABCDEFH", 0},               // [n]:XXXXXXXXh or XX-XXh
    {"[]-0123456789ABCDEFSYNCRTOP", 0},          // hex digits and [SYNC-1] .. [RST-2], [EOP]
    {"()-0123456789ABCDEFH", 14, 8},             // XXXXXXXXh(Bad), or "-"
    {kDecimal, kInt32Digits},                    // Edges
    {kFixedPoint, 5, 2},                         // CC1 voltage
    {kFixedPoint, 7, 3},                         // CC1 current
    {kFixedPoint, 5, 2},                         // CC2 voltage
    {kFixedPoint, 7, 3},                         // CC2 current
    {" ()-0123456789BITS", 0},                   // bits, then " (%dbits)"
    {kDecimal, kInt32Digits},                    // Preamble Len
    {" ()-.0123456789NAIFBD", 0},                // %.3f, then "(Bad)"
    {" 0123456789ABCDEF", 2},                    // message bytes in hex
    {nullptr, 0},                                // message bytes as ASCII
    {kFixedPoint, 10, 4},                        // VBUS wattage: "-2147.455"
}};

// Ordered sets 0-7 each have their own texts; every other value reads as an
// unknown kind, alike.
constexpr size_t kOrderedSetKeys = 9;
size_t OrderedSetKey(const CCCPacket& p) { return p.orderedSet < 8 ? p.orderedSet : 8; }
uint32_t OrderedSetOfKey(size_t key) { return key < 8 ? uint32_t(key) : uint32_t(kOsUnknown); }

}  // namespace

// A column whose text follows from the ordered set and a few header bits:
// its key holds everything the text is made from, so the text of one probe
// packet per key answers for every packet with that key. The column's
// condition is tested on the packet itself. This is the header part of the
// key, and the header of a probe.
struct ColumnHeaderKey {
    size_t keys;
    size_t (*of)(uint16_t header);
    uint16_t (*header)(size_t key);
};

namespace {

constexpr ColumnHeaderKey kNoHeaderBits{1, [](uint16_t) -> size_t { return 0; }, [](size_t) -> uint16_t { return 0; }};

template <uint16_t Bit>
constexpr ColumnHeaderKey kOneBit{2, [](uint16_t h) -> size_t { return (h & Bit) != 0; },
                                  [](size_t k) -> uint16_t { return k ? Bit : 0; }};

constexpr ColumnHeaderKey kRevisionBits{4, [](uint16_t h) -> size_t { return HeaderRevision(h); },
                                        [](size_t k) { return uint16_t(k << kHeaderRevisionShift); }};

// A message's name comes from its class (the extended bit, data objects or
// none), its type field and its revision.
constexpr ColumnHeaderKey kMessageTypeBits{
    512,
    [](uint16_t h) -> size_t {
        return size_t((h & kHeaderExtended) != 0) << 8 | size_t(HeaderObjectCount(h) != 0) << 7 |
               size_t(HeaderRevision(h)) << 5 | (h & kHeaderTypeMask);
    },
    [](size_t k) {
        return uint16_t((k >> 8 & 1) * kHeaderExtended | (k >> 7 & 1) << kHeaderObjectCountShift |
                        (k >> 5 & 3) << kHeaderRevisionShift | (k & kHeaderTypeMask));
    }};

const ColumnHeaderKey* HeaderKeyOf(int column)
{
    switch (column) {
    case kColOrderedSet:
        return &kNoHeaderBits;
    case kColPowerRole:
        return &kOneBit<kHeaderPowerRole>;
    case kColDataRole:
        return &kOneBit<kHeaderDataRole>;
    case kColCablePlug:
        return &kOneBit<kHeaderCablePlug>;
    case kColRevision:
        return &kRevisionBits;
    case kColMessageType:
        return &kMessageTypeBits;
    default:
        return nullptr;
    }
}

// A packet with a received, valid header, so that every keyed column has
// its text; SetKey makes it a packet of the key.
CCCPacket ProbePacket()
{
    CCCPacket probe;
    probe.msgByteCount = kDataObjectOffset;
    probe.preambleFound = true;
    probe.bytesValid = true;
    probe.crcGood = true;
    return probe;
}

void SetKey(CCCPacket& probe, const ColumnHeaderKey& bits, size_t key)
{
    probe.orderedSet = OrderedSetOfKey(key / bits.keys);
    const uint16_t header = bits.header(key % bits.keys);
    probe.msgBytes[0] = uint8_t(header);
    probe.msgBytes[1] = uint8_t(header >> 8);
}

// The supply readings and the unit interval a reading column's text is
// made from, with the current direction where it shows; none for others.
std::optional<uint64_t> ReadingKey(const CCCPacket& p, ColumnId column, bool reverseCurrent)
{
    const uint64_t reversed = reverseCurrent ? 1u << 16 : 0;
    switch (column) {
    case kColVbusVoltage:
        return p.vbusMv;
    case kColVbusCurrent:
        return uint16_t(p.vbusMa) | reversed;
    case kColCc1Voltage:
        return p.cc1Mv;
    case kColCc1Current:
        return uint16_t(p.cc1Ma) | reversed;
    case kColCc2Voltage:
        return p.cc2Mv;
    case kColCc2Current:
        return uint16_t(p.cc2Ma) | reversed;
    case kColVbusWattage:
        return uint16_t(p.vbusMa) | reversed | uint64_t(p.vbusMv) << 17;
    case kColAverageUi:
        return std::bit_cast<uint32_t>(p.avgUiUs);
    default:
        return std::nullopt;
    }
}

constexpr int kReadingSlotBits = 10;
constexpr uint64_t kNoReading = ~uint64_t(0);

size_t ReadingSlot(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kReadingSlotBits)); }

}  // namespace

ColumnSearch::Route ColumnSearch::RouteOf(int column)
{
    if (HeaderKeyOf(column))
        return Route::Keyed;
    if (ReadingKey(CCCPacket{}, ColumnId(column), false))
        return Route::Reading;
    ShortText unused;
    if (WriteNumberText(CCCPacket{}, ColumnId(column), 0, unused))
        return Route::Number;
    if (column == kColBmc)
        return Route::Bits;
    if (column == kColPayload)
        return Route::Symbols;
    if (column == kColDescription || column == kColDataObjects)
        return Route::MessageData;
    return column == kColMessageBytesAscii ? Route::Ascii : Route::Text;
}

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Whether `folded` (upper case, not empty) occurs in the n characters that
// charAt gives, ignoring the case of ASCII letters.
template <typename CharAt>
bool ContainsFolded(const std::string& folded, size_t n, CharAt charAt)
{
    const size_t m = folded.size();
    for (size_t i = 0; i + m <= n; ++i) {
        size_t k = 0;
        while (k < m && UpperAscii(charAt(i + k)) == folded[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

size_t LongestDigitRun(const std::string& folded)
{
    size_t longest = 0;
    size_t run = 0;
    for (char c : folded) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

bool CanHold(const ColumnCharacters& column, const std::string& folded)
{
    if (column.longestPiece != 0 && folded.size() > column.longestPiece && folded.find(' ') == std::string::npos)
        return false;
    if (column.longestDigits != 0 && LongestDigitRun(folded) > column.longestDigits)
        return false;
    const char* characters = column.characters;
    if (!characters)
        return true;
    std::bitset<256> allowed;
    for (const char* c = characters; *c; ++c)
        allowed.set(uint8_t(*c));
    for (char c : folded)
        if (!allowed.test(uint8_t(c)))
            return false;
    return true;
}

}  // namespace

ColumnSearch::ColumnSearch(std::string_view text) : text_(text), folded_(text)
{
    for (char& c : folded_)
        c = UpperAscii(c);
    binary_ = folded_.find_first_not_of("01") == std::string::npos;
    spaced_ = folded_.find(' ') != std::string::npos;
    caseless_ = std::none_of(folded_.begin(), folded_.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    PrepareNumbers();
    PrepareSymbolNibbles();
    for (int column = 0; column < kColumnCount; ++column) {
        if (!CanHold(kColumnCharacters[size_t(column)], folded_))
            continue;
        Candidate candidate{ColumnId(column), ColumnSpecOf(ColumnId(column)).condition, RouteOf(column),
                            HeaderKeyOf(column), {}, {}, {}};
        if (const ColumnNumberReader number = NumberReaderOf(ColumnId(column));
            digits_ && number.read && number.kind != ColumnNumber::Crc)
            candidate.digitGate = number;
        if (candidate.route == Route::Reading)
            candidate.readings.assign(size_t(1) << kReadingSlotBits, kNoReading);
        if (candidate.keyed) {
            // Every text the column can show, tested once; a column none of
            // whose texts holds the text is left out altogether.
            const size_t keys = kOrderedSetKeys * candidate.keyed->keys;
            candidate.answers.resize(keys);
            bool any = false;
            CCCPacket probe = ProbePacket();
            for (size_t key = 0; key < keys; ++key) {
                SetKey(probe, *candidate.keyed, key);
                candidate.answers[key] = Contains(ColumnText(probe, column, false));
                any = any || candidate.answers[key];
            }
            if (!any)
                continue;
        }
        candidates_.push_back(std::move(candidate));
    }
}

void ColumnSearch::PrepareNumbers()
{
    if (folded_.empty())
        return;
    digits_ = folded_.find_first_not_of("0123456789") == std::string::npos;
    constexpr uint64_t kLongest = std::numeric_limits<uint64_t>::max();
    for (size_t digit = 1; digits_ && digit < folded_.size(); ++digit)
        digitFloor_ = digitFloor_ == 0 ? 10 : digitFloor_ > kLongest / 10 ? kLongest : digitFloor_ * 10;
    constexpr std::string_view kHex = "0123456789ABCDEF";
    crcNibbles_ = folded_.size() <= 8 && folded_.find_first_not_of(kHex) == std::string::npos;
    if (crcNibbles_) {
        for (char c : folded_)
            nibbleValue_ = nibbleValue_ << 4 | uint32_t(kHex.find(c));
        nibbleMask_ = uint32_t((uint64_t(1) << (4 * folded_.size())) - 1);
    }
    rawAscii_ = caseless_ && std::all_of(folded_.begin(), folded_.end(), [](char c) {
                    return c >= 0x20 && c <= 0x7E && c != '.';
                });
}

void ColumnSearch::PrepareSymbolNibbles()
{
    constexpr std::string_view kHex = "0123456789ABCDEF";
    if (folded_.empty() || folded_.find_first_not_of(kHex) != std::string::npos)
        return;
    // A K-code's text begins and ends with a bracket, so a text of hex
    // digits cannot reach across it; it may still lie inside one.
    for (int code = kSymbolLastData + 1; code < 256; ++code) {
        const std::string_view kcode = KCodeText(uint8_t(code));
        if (!kcode.empty() &&
            (kHex.find(kcode.front()) != std::string_view::npos || kHex.find(kcode.back()) != std::string_view::npos ||
             Contains(kcode)))
            return;
    }
    for (char c : folded_)
        symbolNibbles_.push_back(uint8_t(kHex.find(c)));
    if (symbolNibbles_.size() <= kWordNibbles) {
        for (size_t k = 0; k < symbolNibbles_.size(); ++k)
            symbolNibbleWord_ |= uint64_t(symbolNibbles_[k]) << (4 * k);
        symbolNibbleMask_ = (uint64_t(1) << (4 * symbolNibbles_.size())) - 1;
    }
}

bool ColumnSearch::SymbolsContain(const CCCPacket& packet) const
{
    if (symbolNibbles_.empty()) {
        WriteSymbolListText(packet, symbolText_);
        return Contains(symbolText_);
    }
    // A valid message's data symbols are its bytes' nibbles, low first,
    // between its ordered set and its EOP, all of them K-codes: that run is
    // searched in the bytes, and only the symbols after the EOP are read.
    size_t from = 0;
    const size_t held = packet.msgBytes.Held();
    const size_t eop = size_t(kFirstMessageSymbol) + 2 * held;
    if (packet.bytesValid && symbolNibbles_.size() <= kWordNibbles && eop < size_t(SymbolCount(packet)) &&
        SymbolAt(packet, int32_t(eop)) == kSymbolEop) {
        if (NibblesContain(packet.msgBytes.data(), held))
            return true;
        from = eop + 1;
    }
    const size_t count = ReadSymbols(packet, symbols_, from);
    const uint8_t* const begin = symbols_.data();
    const uint8_t* const end = begin + count;
    const size_t m = symbolNibbles_.size();
    for (const uint8_t* at = begin;
         at < end && (at = static_cast<const uint8_t*>(std::memchr(at, symbolNibbles_[0], size_t(end - at))));
         ++at) {
        size_t k = 1;
        // Invalid symbols show nothing: the digits on either side meet.
        for (const uint8_t* next = at + 1; k < m && next < end; ++next) {
            if (IsDataSymbol(*next)) {
                if (*next != symbolNibbles_[k])
                    break;
                ++k;
            } else if (!KCodeText(*next).empty()) {
                break;
            }
        }
        if (k == m)
            return true;
    }
    return false;
}

bool ColumnSearch::NibblesContain(const uint8_t* bytes, size_t count) const
{
    const size_t m = symbolNibbles_.size();
    if (2 * count < m)
        return false;
    // Copied with room after them, so that every word can be loaded whole.
    std::array<uint8_t, kMaxMsgBytes + 8> padded;
    count = std::min<size_t>(count, kMaxMsgBytes);
    std::memcpy(padded.data(), bytes, count);
    std::memset(padded.data() + count, 0, 8);
    for (size_t at = 0; at + m <= 2 * count; ++at) {
        uint64_t word;
        std::memcpy(&word, padded.data() + at / 2, 8);
        if ((word >> (4 * (at & 1)) & symbolNibbleMask_) == symbolNibbleWord_)
            return true;
    }
    return false;
}

bool ColumnSearch::Contains(std::string_view shown) const
{
    if (caseless_)
        return shown.find(folded_) != std::string_view::npos;
    return ContainsFolded(folded_, shown.size(), [shown](size_t i) { return shown[i]; });
}

bool ColumnSearch::ReadingContains(CCCPacket& packet, const Candidate& candidate, bool reverseCurrent) const
{
    // The unit interval shows three decimals: more digits than that lie in
    // a whole part that rounding lifts by at most one.
    if (candidate.column == kColAverageUi && digits_ && folded_.size() > 3 &&
        std::fabs(double(packet.avgUiUs)) + 1 < double(digitFloor_))
        return false;
    const uint64_t key = *ReadingKey(packet, candidate.column, reverseCurrent);
    uint64_t& slot = candidate.readings[ReadingSlot(key)];
    if (slot != kNoReading && slot >> 1 == key)
        return (slot & 1) != 0;
    const bool answer = Contains(ColumnText(packet, candidate.column, reverseCurrent));
    slot = key << 1 | uint64_t(answer);
    return answer;
}

namespace {

uint64_t Magnitude(int64_t value) { return value < 0 ? 0 - uint64_t(value) : uint64_t(value); }

}  // namespace

bool ColumnSearch::HasDigitsFor(const CCCPacket& packet, const Candidate& candidate, int64_t idleTimeUs) const
{
    const int64_t value = candidate.digitGate.read(packet, idleTimeUs);
    return candidate.digitGate.kind == ColumnNumber::Time ? folded_.size() <= TimeTextLongestDigits(value)
                                                          : Magnitude(value) >= digitFloor_;
}

bool ColumnSearch::NumberContains(const CCCPacket& packet, ColumnId column, int64_t idleTimeUs) const
{
    // Under a text of digits the digit gate has passed already.
    if (column == kColCrc && crcNibbles_)
        return CrcContains(packet);
    if (!digits_ && !spaced_ && folded_.size() > NumberTextLongestPiece(packet, column, idleTimeUs))
        return false;
    ShortText text;
    WriteNumberText(packet, column, idleTimeUs, text);
    return Contains(text.view());
}

bool ColumnSearch::CrcContains(const CCCPacket& packet) const
{
    // Packets of other kinds show "-"; the hex digits are followed by an "h"
    // that no hex text holds, then by "(Bad)" where the CRC failed.
    if (!IsSopKind(packet.orderedSet))
        return false;
    for (size_t shift = 0; shift + 4 * folded_.size() <= 32; shift += 4)
        if ((packet.crcReceived >> shift & nibbleMask_) == nibbleValue_)
            return true;
    return !packet.crcGood && Contains("(Bad)");
}

bool ColumnSearch::AsciiContains(const CCCPacket& packet) const
{
    const size_t count = CountedMessageBytes(packet);
    if (!rawAscii_)
        return ContainsFolded(folded_, count, [&packet](size_t i) { return AsciiDumpChar(packet.msgBytes[i]); });
    // The bytes past those held read as zero, shown as a dot.
    const size_t held = std::min(count, packet.msgBytes.Held());
    const std::string_view bytes(reinterpret_cast<const char*>(packet.msgBytes.data()), held);
    return bytes.find(folded_) != std::string_view::npos;
}

bool ColumnSearch::BitsContain(CCCPacket& packet) const
{
    // A text of digits that are not all bits lies in the bit count.
    if (digits_ && !binary_) {
        if (Magnitude(packet.bitCount) < digitFloor_)
            return false;
        char count[12];
        return Contains(std::string_view(count, size_t(std::to_chars(count, count + 12, packet.bitCount).ptr - count)));
    }
    // The bits are packed, each 0 or 1 and shown as one digit; a text with
    // another character lies at least partly in the bit count after them,
    // so the bits before that need no text.
    constexpr size_t kCountText = 20;  // " (-2147483648bits)"
    constexpr size_t kLongestTail = 64;
    char tail[kLongestTail + kCountText];
    if (binary_ || folded_.size() > kLongestTail)
        return Contains(BitsText(packet));
    const size_t count = std::min(size_t(std::max<int32_t>(packet.bitCount, 0)), packet.bits.size());
    const size_t before = std::min(count, folded_.size() - 1);
    char* out = tail;
    for (size_t i = count - before; i < count; ++i)
        *out++ = char('0' + packet.bits[i]);
    out = std::copy_n(" (", 2, out);
    out = std::to_chars(out, out + 12, packet.bitCount).ptr;
    out = std::copy_n("bits)", 5, out);
    return Contains(std::string_view(tail, size_t(out - tail)));
}

bool ColumnSearch::ColumnContains(CCCPacket& packet, const Candidate& candidate, bool reverseCurrent,
                                  int64_t idleTimeUs) const
{
    switch (candidate.route) {
    case Route::Keyed:
        return candidate.answers[OrderedSetKey(packet) * candidate.keyed->keys +
                                 candidate.keyed->of(messageHeader(packet))];
    case Route::Reading:
        return ReadingContains(packet, candidate, reverseCurrent);
    case Route::Number:
        return NumberContains(packet, candidate.column, idleTimeUs);
    case Route::Bits:
        return BitsContain(packet);
    case Route::Symbols:
        return SymbolsContain(packet);
    case Route::Ascii:
        return AsciiContains(packet);
    case Route::MessageData: {
        // A message with neither data objects nor an extended header has no
        // description and no data to show.
        const uint16_t header = messageHeader(packet);
        if (HeaderObjectCount(header) == 0 && !HeaderExtended(header))
            return false;
        break;
    }
    case Route::Text:
        break;
    }
    return Contains(ColumnText(packet, candidate.column, reverseCurrent, idleTimeUs));
}

int ColumnSearch::FirstColumn(CCCPacket& packet, bool reverseCurrent, int64_t idleTimeUs) const
{
    // Every text, even an empty one, contains the empty text.
    if (folded_.empty())
        return kColNumber;
    const uint32_t holding = ColumnConditionsOf(packet);
    for (const Candidate& candidate : candidates_) {
        if (candidate.digitGate.read && !HasDigitsFor(packet, candidate, idleTimeUs))
            continue;
        // A column without its text shows nothing, and the text is not empty.
        const bool hasText = candidate.condition == ColumnCondition::Supply
                                 ? AttachSupplySample(packet)
                                 : (holding & (1u << unsigned(candidate.condition))) != 0;
        if (hasText && ColumnContains(packet, candidate, reverseCurrent, idleTimeUs))
            return candidate.column;
    }
    return -1;
}

const ColumnSearch& ColumnSearchCache::For(std::string_view text)
{
    if (!search_ || search_->text() != text)
        search_.emplace(text);
    return *search_;
}

}  // namespace kovaro
