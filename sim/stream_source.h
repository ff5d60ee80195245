#pragma once
// A simulated analyzer behind the same two operations as the USB link: read
// the stream in transfers, send 64-byte command packets.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "sim/analyzer_stream.h"
#include "sim/scenario.h"
#include "sim/supply_model.h"

namespace kovaro::sim {

inline constexpr size_t kMaxTransferBytes = 16384;
inline constexpr size_t kCommandBytes = 64;
// "KVCC" spelled from the most significant byte.
inline constexpr uint32_t kCommandSignature = 0x4B564343;
enum CommandCode : uint32_t {
    kCmdSetTermination = 1,
    kCmdSetSamplingInterval = 6,
    kCmdEnterUpdateMode = 7,
};

class StreamSource {
public:
    virtual ~StreamSource() = default;
    // Fills whole blocks, at most kMaxTransferBytes; 0 when the stream has ended.
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
    // One command packet; false when the analyzer rejects it. A command may
    // arrive from another thread while a read waits, as on the analyzer,
    // which takes commands while its stream is pending.
    virtual bool Command(std::span<const uint8_t> packet) = 0;
};

enum class Pacing { kAsFastAsPossible, kRealTime };

// Plays a scenario through the analyzer model.
class ScenarioStream : public StreamSource {
public:
    ScenarioStream(Scenario scenario, AnalyzerConfig config, Pacing pacing = Pacing::kAsFastAsPossible);
    ScenarioStream(const ScenarioStream&) = delete;
    ScenarioStream& operator=(const ScenarioStream&) = delete;

    size_t Read(std::span<uint8_t> buffer) override;
    bool Command(std::span<const uint8_t> packet) override;

    bool InUpdateMode() const { return updateMode_; }
    uint8_t Termination(int line) const { return termination_[size_t(line & 1)]; }
    uint32_t SamplingIntervalMs() const { return samplingIntervalMs_; }
    const AnalyzerStream& Analyzer() const { return analyzer_; }

private:
    // Walks a scenario list in time order, repeating its body.
    class Cursor {
    public:
        Cursor(size_t count, size_t bodyStart, const Scenario& s)
            : count_(count), bodyStart_(bodyStart), s_(s)
        {
        }
        // Index and time offset of the next item; false after the last one.
        bool Peek(size_t& index, uint64_t& offsetNs) const;
        void Pop();

    private:
        size_t count_;
        size_t next_ = 0;
        size_t bodyStart_;
        uint64_t repetition_ = 0;
        const Scenario& s_;
    };

    void Advance(uint64_t untilUs);

    // Serialises a read with the commands; a real-time read lets go of it
    // while it sleeps until its data is due.
    std::mutex mutex_;
    Scenario scenario_;
    Pacing pacing_;
    SupplyModel supply_;
    AnalyzerStream analyzer_;
    Cursor transmissions_;
    Cursor supplyEvents_;
    std::vector<uint8_t> pending_;
    size_t pendingPos_ = 0;
    uint64_t producedUs_ = 0;
    std::chrono::steady_clock::time_point startWall_;
    bool updateMode_ = false;
    uint8_t termination_[2] = {kTermNone, kTermNone};
    uint32_t samplingIntervalMs_;
};

// The whole stream of a scenario at once.
std::vector<uint8_t> GenerateStream(const Scenario& scenario, const AnalyzerConfig& config);

}  // namespace kovaro::sim
