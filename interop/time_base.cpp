#include "interop/time_base.h"

namespace kovaro::interop {

namespace {

__extension__ typedef unsigned __int128 Wide;

// Whether every toggle lies within half a sample of a tick of `divisor`.
bool FitsGrid(uint64_t rate, int divisor, std::span<const std::vector<uint64_t>* const> lists)
{
    const Wide tickScaled = Wide(divisor) * rate;  // one tick, in units of 1 / (48 MHz x rate) s
    const Wide halfSample = kTickClockHz / 2;
    for (const std::vector<uint64_t>* list : lists) {
        for (uint64_t s : *list) {
            const Wide t = Wide(s) * kTickClockHz;
            const Wide below = t % tickScaled;
            const Wide off = below * 2 <= tickScaled ? below : tickScaled - below;
            if (off > halfSample)
                return false;
        }
    }
    return true;
}

}  // namespace

TimeBase ChooseTimeBase(uint64_t sampleRateHz, std::span<const std::vector<uint64_t>* const> toggleLists)
{
    if (sampleRateHz > 0 && kTickClockHz % sampleRateHz == 0) {
        const uint64_t d = kTickClockHz / sampleRateHz;
        if (d >= uint64_t(kFinestDivisor) && d <= uint64_t(kCoarsestDivisor))
            return TimeBase{int(d), true};
    }
    bool anyToggle = false;
    for (const std::vector<uint64_t>* list : toggleLists)
        anyToggle |= !list->empty();
    if (anyToggle && sampleRateHz > kTickClockHz / kFinestDivisor) {
        for (int d = kCoarsestFittedDivisor; d > kFinestDivisor; --d)
            if (FitsGrid(sampleRateHz, d, toggleLists))
                return TimeBase{d, false};
    }
    return TimeBase{kFinestDivisor, false};
}

uint64_t TickOfSample(uint64_t index, uint64_t sampleRateHz, int tickDivisor)
{
    const Wide den = Wide(sampleRateHz) * unsigned(tickDivisor);
    return uint64_t((Wide(index) * kTickClockHz * 2 + den) / (den * 2));
}

}  // namespace kovaro::interop
