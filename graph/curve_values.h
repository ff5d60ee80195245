#pragma once
// The value each curve plots from a sample, before the signs the view
// applies: voltages and currents as measured, powers from them.
#include <array>
#include <cstdint>
#include <limits>

#include "capture/vbus_info.h"
#include "graph/drawing_settings.h"

namespace kovaro {

enum class CurveKind : uint8_t { Voltage, Current, Power };

constexpr CurveKind KindOf(CurveId c) { return CurveKind(uint8_t(c) / 3); }
// 0 VBUS, 1 CC1, 2 CC2.
constexpr int LineOf(CurveId c) { return uint8_t(c) % 3; }

inline int32_t BaseValue(const CVbusInfo& s, CurveId c)
{
    switch (c) {
    case CurveId::VbusVolt: return s.vbusMv;
    case CurveId::Cc1Volt: return s.cc1Mv;
    case CurveId::Cc2Volt: return s.cc2Mv;
    case CurveId::VbusCurr: return s.vbusMa;
    case CurveId::Cc1Curr: return s.cc1Ma;
    case CurveId::Cc2Curr: return s.cc2Ma;
    case CurveId::VbusWatt: return PowerMw(s.vbusMv, s.vbusMa);
    case CurveId::Cc1Watt: return PowerMw(s.cc1Mv, s.cc1Ma);
    case CurveId::Cc2Watt: return PowerMw(s.cc2Mv, s.cc2Ma);
    case CurveId::Count: break;
    }
    return 0;
}

// Lowest and highest base value of every curve over some samples.
struct CurveExtremes {
    std::array<int32_t, kCurveCount> low, high;

    CurveExtremes()
    {
        low.fill(std::numeric_limits<int32_t>::max());
        high.fill(std::numeric_limits<int32_t>::min());
    }
    void Add(const CVbusInfo& s)
    {
        for (size_t c = 0; c < kCurveCount; ++c) {
            const int32_t v = BaseValue(s, CurveId(c));
            low[c] = v < low[c] ? v : low[c];
            high[c] = v > high[c] ? v : high[c];
        }
    }
};

}  // namespace kovaro
