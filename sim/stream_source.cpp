#include "sim/stream_source.h"

#include <algorithm>
#include <thread>

namespace kovaro::sim {

namespace {

constexpr uint64_t kStepUs = 1000;
// Jitter and duty distortion can move a transmission's first edge a little
// before its nominal start; hand transmissions over this much ahead.
constexpr uint64_t kLeadNs = 10000;

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Index of the first item of the repeated part.
size_t BodyStart(const std::vector<Transmission>& v, uint64_t fromNs)
{
    auto inBody = [&](const Transmission& t) { return t.startNs >= fromNs; };
    return size_t(std::find_if(v.begin(), v.end(), inBody) - v.begin());
}

size_t BodyStart(const std::vector<SupplyEvent>& v, uint64_t fromNs)
{
    auto inBody = [&](const SupplyEvent& e) { return e.atUs * 1000 >= fromNs; };
    return size_t(std::find_if(v.begin(), v.end(), inBody) - v.begin());
}

}  // namespace

bool ScenarioStream::Cursor::Peek(size_t& index, uint64_t& offsetNs) const
{
    if (next_ >= count_)
        return false;
    index = next_;
    offsetNs = repetition_ * s_.repeatPeriodUs * 1000;
    return true;
}

void ScenarioStream::Cursor::Pop()
{
    ++next_;
    if (next_ == count_ && s_.repeatPeriodUs != 0 && bodyStart_ < count_) {
        next_ = bodyStart_;
        ++repetition_;
    }
}

ScenarioStream::ScenarioStream(Scenario scenario, AnalyzerConfig config, Pacing pacing)
    : scenario_(std::move(scenario)),
      pacing_(pacing),
      analyzer_(config, [this](uint64_t relUs) { return supply_.Sample(relUs); }),
      transmissions_(scenario_.transmissions.size(),
                     BodyStart(scenario_.transmissions, scenario_.repeatFromUs * 1000), scenario_),
      supplyEvents_(scenario_.supply.size(), BodyStart(scenario_.supply, scenario_.repeatFromUs * 1000),
                    scenario_),
      startWall_(std::chrono::steady_clock::now()),
      samplingIntervalMs_(config.samplingIntervalMs)
{
    pending_.reserve(kMaxTransferBytes * 2);
}

void ScenarioStream::Advance(uint64_t untilUs)
{
    // Items are handed over once they have started; the analyzer needs an
    // edge before it produces the stream past it.
    const uint64_t untilNs = std::min(untilUs, scenario_.durationUs) * 1000;
    size_t i = 0;
    uint64_t offset = 0;
    while (supplyEvents_.Peek(i, offset) && scenario_.supply[i].atUs * 1000 + offset <= untilNs) {
        SupplyEvent e = scenario_.supply[i];
        e.atUs += offset / 1000;
        supply_.Add(e);
        supplyEvents_.Pop();
    }
    while (transmissions_.Peek(i, offset) &&
           scenario_.transmissions[i].startNs + offset <= untilNs + kLeadNs) {
        const Transmission& t = scenario_.transmissions[i];
        analyzer_.AddEdges(t.channel, BmcEdges(t.bits, double(t.startNs + offset), t.bmc));
        transmissions_.Pop();
    }
    analyzer_.Produce(untilNs, pending_);
    producedUs_ = untilUs;
}

size_t ScenarioStream::Read(std::span<uint8_t> buffer)
{
    const size_t want = std::min(buffer.size(), kMaxTransferBytes) / kBlockBytes * kBlockBytes;
    std::unique_lock lock(mutex_);
    if (updateMode_ || want == 0)
        return 0;
    while (pending_.size() - pendingPos_ < want && producedUs_ < scenario_.durationUs) {
        if (pacing_ == Pacing::kRealTime) {
            const auto due = startWall_ + std::chrono::microseconds(std::min(producedUs_ + kStepUs, scenario_.durationUs));
            if (pending_.size() > pendingPos_ && std::chrono::steady_clock::now() < due)
                break;  // hand over what is there rather than wait
            lock.unlock();
            std::this_thread::sleep_until(due);
            lock.lock();
            if (updateMode_)
                return 0;
        }
        Advance(std::min(producedUs_ + kStepUs, scenario_.durationUs));
    }
    const size_t n = std::min(want, pending_.size() - pendingPos_);
    std::copy_n(pending_.begin() + std::ptrdiff_t(pendingPos_), n, buffer.begin());
    pendingPos_ += n;
    if (pendingPos_ == pending_.size()) {
        pending_.clear();
        pendingPos_ = 0;
    }
    return n;
}

bool ScenarioStream::Command(std::span<const uint8_t> packet)
{
    std::lock_guard lock(mutex_);
    if (packet.size() != kCommandBytes || Le32(packet.data()) != kCommandSignature)
        return false;
    switch (Le32(packet.data() + 4)) {
    case kCmdSetTermination: {
        const uint8_t line = packet[8];
        const uint8_t code = packet[9];
        if (line > 1 || code > kTermRp3A0)
            return false;
        termination_[line] = code;
        SupplyEvent e;
        e.atUs = producedUs_;
        e.kind = SupplyEvent::kTermination;
        e.line = line;
        e.value = code;
        supply_.Add(e);
        return true;
    }
    case kCmdSetSamplingInterval: {
        if (packet[12] != 3)
            return false;
        samplingIntervalMs_ = std::clamp<uint32_t>(Le32(packet.data() + 8) + 1, 1, 1000);
        analyzer_.SetSamplingInterval(samplingIntervalMs_);
        return true;
    }
    case kCmdEnterUpdateMode:
        updateMode_ = true;
        return true;
    default:
        return false;
    }
}

std::vector<uint8_t> GenerateStream(const Scenario& scenario, const AnalyzerConfig& config)
{
    ScenarioStream source(scenario, config);
    std::vector<uint8_t> stream;
    std::vector<uint8_t> transfer(kMaxTransferBytes);
    while (const size_t n = source.Read(transfer))
        stream.insert(stream.end(), transfer.begin(), transfer.begin() + std::ptrdiff_t(n));
    return stream;
}

}  // namespace kovaro::sim
