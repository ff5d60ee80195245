#include "pd/ordered_set.h"

#include <array>

#include "pd/symbols.h"

namespace kovaro {
namespace {

struct OrderedSetPattern {
    OrderedSet kind;
    std::array<uint8_t, 4> symbols;
};

constexpr std::array<OrderedSetPattern, 7> kOrderedSetPatterns = {{
    {kOsSop, {kSymbolSync1, kSymbolSync1, kSymbolSync1, kSymbolSync2}},
    {kOsSopPrime, {kSymbolSync1, kSymbolSync1, kSymbolSync3, kSymbolSync3}},
    {kOsSopDoublePrime, {kSymbolSync1, kSymbolSync3, kSymbolSync1, kSymbolSync3}},
    {kOsSopPrimeDebug, {kSymbolSync1, kSymbolRst2, kSymbolRst2, kSymbolSync3}},
    {kOsSopDoublePrimeDebug, {kSymbolSync1, kSymbolRst2, kSymbolSync3, kSymbolSync2}},
    {kOsHardReset, {kSymbolRst1, kSymbolRst1, kSymbolRst1, kSymbolRst2}},
    {kOsCableReset, {kSymbolRst1, kSymbolSync1, kSymbolRst1, kSymbolSync3}},
}};

}  // namespace

bool DetectOrderedSet(CCCPacket& packet)
{
    packet.orderedSet = kOsTooShort;
    if (SymbolCount(packet) < 4)
        return false;

    const std::array<uint8_t, 4> symbols = {SymbolAt(packet, 0), SymbolAt(packet, 1), SymbolAt(packet, 2),
                                            SymbolAt(packet, 3)};
    for (const OrderedSetPattern& pattern : kOrderedSetPatterns) {
        if (pattern.symbols == symbols) {
            packet.orderedSet = pattern.kind;
            return true;
        }
    }
    packet.orderedSet = kOsUnknown;
    return false;
}

}  // namespace kovaro
