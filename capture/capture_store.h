#pragma once
// The capture store: every supply sample and CC packet of one record file,
// rebuilt from the file and kept in time order. Only the store creates and
// deletes records; views read them under the store's lock.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "capture/bit_extractor.h"
#include "capture/block.h"
#include "capture/capture_statistics.h"
#include "capture/chunked_array.h"
#include "capture/cc_packet.h"
#include "capture/edge_stream.h"
#include "capture/info_block.h"
#include "capture/packet_pool.h"
#include "capture/packet_recovery.h"
#include "capture/sequence_tracker.h"
#include "capture/status_sink.h"
#include "capture/time_stamp_extender.h"
#include "capture/vbus_info.h"

namespace kovaro {

// Times of the markers a record file's trailer carries.
struct MarkerTimes {
    std::optional<uint64_t> markerA, markerB, markerO, markerX;
};

// Energy that flowed on VBUS between two times, split by the current's sign.
struct VbusEnergy {
    float positiveMj = 0.0f;
    float negativeMj = 0.0f;
};

class CCaptureStore : private PacketSink {
public:
    static constexpr size_t kDecodeChunkBytes = 1048576;
    static constexpr int32_t kDefaultMaxVbusCount = 9999999;
    static constexpr int32_t kDefaultMaxPdCount = 99999;

    explicit CCaptureStore(StatusSink* status = nullptr);
    ~CCaptureStore() override;
    CCaptureStore(const CCaptureStore&) = delete;
    CCaptureStore& operator=(const CCaptureStore&) = delete;

    void Clear();
    // Clears, then decodes the whole file. False when the file cannot be read;
    // the store is then empty with the path set.
    bool Load(const std::string& path);
    // Load for a reader that takes the records while the file is read, so
    // that the store need not hold them all: `afterStep` runs after every
    // decoded step and stops the load by returning false. The time origin
    // that the file's trailer sets is read ahead, so that display times hold
    // from the first step.
    bool Load(const std::string& path, const std::function<bool()>& afterStep);
    // The lowest relTimeUs a packet inserted from now on can have: packets
    // before it keep their places. Zero when the file gives no such bound
    // (its edge blocks change the tick divisor, or a line has not started).
    uint64_t PacketTimeBound() const;
    // The reader is done with the oldest packets and samples. Packets that
    // later ones may still link to (the sequence's last capabilities, those a
    // kept Request answers) live on outside the list until nothing does.
    void ReleaseOldest(size_t packetCount, size_t sampleCount);
    // Bytes per decode step; small steps let a test stream a small file.
    void SetDecodeChunkBytes(size_t bytes) { decodeChunkBytes_ = std::max(bytes, kBlockSize); }
    // Decodes at most one megabyte of new whole blocks; true when any were decoded.
    bool DecodeStep(bool& reachedEnd);
    void DecodeNew();

    size_t SampleCount() const { return samples_.size(); }
    // A view that keeps something per sample (the graph's envelope) follows
    // the array by these: the generation changes when the store is cleared,
    // the dropped count grows when auto-remove takes the oldest samples.
    uint64_t SampleGeneration() const { return sampleGeneration_; }
    uint64_t DroppedSampleCount() const { return droppedSamples_; }
    size_t PacketCount() const { return packets_.size(); }
    // Packets auto-remove took since the last clear, and the earliest
    // relTimeUs of any packet since then: a reader that only follows the
    // counts keeps a few packets resident and still knows the whole file.
    uint64_t DroppedPacketCount() const { return droppedPackets_; }
    std::optional<uint64_t> EarliestPacketTime() const { return earliestPacketTime_; }
    const CVbusInfo* SampleAt(size_t i) const { return i < samples_.size() ? &samples_[i] : nullptr; }
    const CCCPacket* PacketAt(size_t i) const { return i < packets_.size() ? packets_[i] : nullptr; }
    CCCPacket* PacketAt(size_t i) { return i < packets_.size() ? packets_[i] : nullptr; }
    // Heap bytes the packets take: their slots, their bytes and the list.
    size_t PacketHeapBytes() const { return pool_.HeapBytes() + packets_.capacity() * sizeof(CCCPacket*); }
    // The last record whose display time is at most t; none before the first.
    const CVbusInfo* SampleAtTime(int64_t t, size_t* index = nullptr) const;
    const CCCPacket* PacketAtTime(int64_t t, size_t* index = nullptr) const;
    int64_t DisplayTime(uint64_t relTimeUs) const { return int64_t(relTimeUs - uint64_t(timeOrigin_)); }

    int64_t TimeOrigin() const { return timeOrigin_; }
    // Listeners learn the change of the origin (new minus old), so a graph can shift its view.
    void SetTimeOrigin(int64_t value, bool relative);
    void AddTimeOriginListener(std::function<void(int64_t change)> listener);

    // Energy of VBUS between two display times by trapezoidal integration;
    // none when no sample lies at or before t0.
    std::optional<VbusEnergy> Integrate(int64_t t0, int64_t t1) const;

    void ApplyLimits(int32_t maxPdCount, int32_t maxVbusCount, bool pdAutoRemove, bool vbusAutoRemove);

    // Saves to `target`: a copy of the record file when the names differ, then
    // a trailer with the time origin and markers when `appendTrailer` is set.
    bool Save(const std::string& target, bool appendTrailer, const std::optional<GraphMarkers>& graph);

    // While a recording runs the decode progress is not shown.
    void SetRecording(bool recording) { recording_ = recording; }
    // Whether packets without a valid message get a second reading (on by
    // default); applies to the packets decoded from then on.
    void SetRecovery(bool enabled) { recoveryEnabled_ = enabled; }
    bool RecoveryEnabled() const { return recoveryEnabled_; }

    std::recursive_mutex& Lock() const { return lock_; }
    const std::string& Path() const { return path_; }
    uint64_t DecodePos() const { return decodePos_; }
    const CalRatios& CalibrationRatios() const { return calRatios_; }
    const CaptureStatistics& Statistics() const { return statistics_; }
    const PacketStats& packetStats() const { return tracker_.Stats(); }
    const MarkerTimes& FileMarkerTimes() const { return markerTimes_; }
    const std::vector<uint64_t>& ListMarkerTimes() const { return listMarkerTimes_; }
    int64_t FileOrigin() const { return fileOrigin_; }
    std::optional<uint64_t> FirstSampleTime() const { return firstSampleTime_; }
    // Blocks the lenient reader could not use since the last clear: edge
    // blocks that break the numbering or wait for their line's anchor after
    // such a break, sample blocks that claim more records than fit, and an
    // incomplete last block of a file read whole.
    uint64_t UnusableBlocks() const { return unusableBlocks_ + edges_.UnusableBlocks(); }
    // What the status bar says once a file was read: "Decode completed.",
    // followed by the count of unusable blocks when there are any, or that
    // memory ran out.
    std::string DecodeSummary() const;
    // Decoding ran out of memory: the store keeps what it had read, whole,
    // and reads no further until it is cleared.
    bool OutOfMemory() const { return outOfMemory_; }
    // "not enough memory to load more than N packets", N the packets kept.
    std::string OutOfMemoryText() const;

    const CCCPacket* markerAPacket = nullptr;
    const CCCPacket* markerBPacket = nullptr;
    bool removedOld = false;
    bool vbusFull = false;
    bool pdFull = false;

private:
    // Room that must stay free beside what the store holds, or the load
    // stops as out of memory: the views keep a row per packet and the graph
    // an envelope over the samples, and a load that took the last byte
    // would leave them none.
    static constexpr size_t kHeadroomBytes = 16u << 20;
    static constexpr size_t kHeadroomBytesPerRecord = 32;
    bool HeadroomLeft() const;
    void ReadFileInfoAhead();
    void ReleaseListRoom();
    void DecodeChunk(size_t got);
    bool InsertPacket(std::unique_ptr<EdgePacket> packet) override;
    void DecodePacket(EdgePacket& packet);
    void TakeSupplySnapshot(EdgePacket& packet) const;
    CCCPacket& PlacePacket(std::unique_ptr<EdgePacket> packet);
    void ApplyInfoBlock(const uint8_t* block);
    // The time origin and markers an info entry sets; false for any other entry.
    bool ApplyFileInfo(const InfoEntry& e);
    void AddSamples(const uint8_t* block, uint64_t fileOffset);
    void AutoRemove();
    void TrimToLimits();
    void RemoveOldestPackets(size_t count);
    void ApplyFileMarkers();
    void ShowStatus(const std::string& text) const;

    StatusSink* status_;
    mutable std::recursive_mutex lock_;
    std::string path_;
    int64_t timeOrigin_ = 0;
    CaptureStatistics statistics_;
    CalRatios calRatios_ = kUnityCalRatios;
    uint64_t decodePos_ = 0;
    ChunkedArray<CVbusInfo> samples_;
    uint64_t sampleGeneration_ = 0;
    uint64_t droppedSamples_ = 0;
    PacketPool pool_;
    std::vector<CCCPacket*> packets_;  // in time order
    // Released by the reader, kept while a packet or the tracker links to them.
    std::vector<CCCPacket*> linkedReleased_;
    uint64_t droppedPackets_ = 0;
    std::optional<uint64_t> earliestPacketTime_;
    std::optional<uint64_t> firstSampleTime_;
    uint64_t lastSampleTime_ = 0;
    TimeStampExtender sampleClock_;
    EdgeStream edges_;
    BitExtractor bitExtractor_;
    PacketRecovery recovery_;
    bool recoveryEnabled_ = true;
    SequenceTracker tracker_;
    int64_t fileOrigin_ = 0;
    MarkerTimes markerTimes_;
    std::vector<uint64_t> listMarkerTimes_;
    bool vbusAutoRemove_ = false;
    bool pdAutoRemove_ = false;
    int32_t maxVbusCount_ = kDefaultMaxVbusCount;
    int32_t maxPdCount_ = kDefaultMaxPdCount;
    bool recording_ = false;
    uint64_t unusableBlocks_ = 0;
    bool outOfMemory_ = false;
    std::vector<uint8_t> readBuffer_;
    size_t decodeChunkBytes_ = kDecodeChunkBytes;
    // Whether every edge block of the file has one tick divisor, as read
    // ahead: only then do packet times grow with the line's clock.
    bool uniformTickDivisor_ = false;
    std::vector<std::function<void(int64_t)>> originListeners_;
};

}  // namespace kovaro
