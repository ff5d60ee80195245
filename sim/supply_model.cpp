#include "sim/supply_model.h"

#include <algorithm>

namespace kovaro::sim {

uint16_t VrdMillivolts(RpLevel level)
{
    // Ranges 0.25-0.61 V, 0.70-1.16 V and 1.31-2.04 V.
    switch (level) {
    case RpLevel::kDefault: return 430;
    case RpLevel::k1A5: return 930;
    case RpLevel::k3A0: return 1680;
    }
    return 0;
}

int16_t RawFromMilliamps(int ma)
{
    return int16_t(std::clamp(ma * 1598 / 1500, -32768, 32767));
}

void SupplyModel::Add(const SupplyEvent& event)
{
    // Keep the queue in time order; events mostly arrive in order already.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), event.atUs,
                               [](uint64_t t, const SupplyEvent& e) { return t < e.atUs; });
    pending_.insert(at, event);
}

uint16_t SupplyModel::VbusMvAt(uint64_t relUs) const
{
    if (relUs >= rampStartUs_ + rampUs_ || rampUs_ == 0)
        return vbusTo_;
    if (relUs <= rampStartUs_)
        return vbusFrom_;
    const double f = double(relUs - rampStartUs_) / double(rampUs_);
    return uint16_t(double(vbusFrom_) + (double(vbusTo_) - double(vbusFrom_)) * f);
}

void SupplyModel::Apply(const SupplyEvent& e)
{
    auto rampTo = [&](uint16_t mv, uint32_t rampUs) {
        vbusFrom_ = VbusMvAt(e.atUs);
        vbusTo_ = mv;
        rampStartUs_ = e.atUs;
        rampUs_ = rampUs;
    };
    switch (e.kind) {
    case SupplyEvent::kAttach:
        attached_ = true;
        rampTo(kVsafe5vMv, e.rampUs);
        break;
    case SupplyEvent::kDetach:
        attached_ = false;
        vconn_ = false;
        loadMa_ = 0;
        rampTo(0, e.rampUs);
        break;
    case SupplyEvent::kVbus: rampTo(uint16_t(e.value), e.rampUs); break;
    case SupplyEvent::kLoad: loadMa_ = e.value; break;
    case SupplyEvent::kVconn: vconn_ = e.value != 0; break;
    case SupplyEvent::kRp: rp_ = RpLevel(e.value); break;
    case SupplyEvent::kActiveLine: activeLine_ = e.value & 1; break;
    case SupplyEvent::kTermination: termination_[e.line & 1] = uint8_t(e.value); break;
    }
}

uint16_t SupplyModel::CcMv(int line) const
{
    switch (termination_[line]) {
    case kTermRpDefault: return VrdMillivolts(RpLevel::kDefault);
    case kTermRp1A5: return VrdMillivolts(RpLevel::k1A5);
    case kTermRp3A0: return VrdMillivolts(RpLevel::k3A0);
    case kTermRd: return attached_ && line == activeLine_ ? VrdMillivolts(rp_) : 0;
    case kTermRa: return attached_ && line == activeLine_ ? VrdMillivolts(rp_) / 4 : 0;
    default: break;
    }
    if (!attached_)
        return 0;
    if (line == activeLine_)
        return VrdMillivolts(rp_);
    return vconn_ ? kVconnMv : 0;
}

SampleRecord SupplyModel::Sample(uint64_t relUs)
{
    while (!pending_.empty() && pending_.front().atUs <= relUs) {
        Apply(pending_.front());
        pending_.pop_front();
    }
    SampleRecord r;
    r.vbusMv = VbusMvAt(relUs);
    r.vbusRaw = r.vbusMv > 0 ? RawFromMilliamps(loadMa_) : 0;
    r.cc1Mv = CcMv(0);
    r.cc2Mv = CcMv(1);
    const int16_t vconnRaw = RawFromMilliamps(kVconnLoadMa);
    if (attached_ && vconn_) {
        (activeLine_ == 0 ? r.cc2Raw : r.cc1Raw) = vconnRaw;
    }
    return r;
}

}  // namespace kovaro::sim
