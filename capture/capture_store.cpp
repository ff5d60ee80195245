#include "capture/capture_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "capture/block.h"
#include "capture/record_file_writer.h"
#include "capture/text_format.h"
#include "pd/message_decoder.h"

namespace kovaro {
namespace {

constexpr size_t kDeleteProgressStep = 100;

// Reads a file that another thread may be appending to.
class SharedReadFile {
public:
    explicit SharedReadFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}
    ~SharedReadFile()
    {
        if (file_)
            std::fclose(file_);
    }
    SharedReadFile(const SharedReadFile&) = delete;
    SharedReadFile& operator=(const SharedReadFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    std::optional<uint64_t> Length()
    {
        if (std::fseek(file_, 0, SEEK_END) != 0)
            return std::nullopt;
        const long length = std::ftell(file_);
        return length < 0 ? std::nullopt : std::optional<uint64_t>(uint64_t(length));
    }
    size_t ReadAt(uint64_t offset, uint8_t* into, size_t count)
    {
        if (std::fseek(file_, long(offset), SEEK_SET) != 0)
            return 0;
        return std::fread(into, 1, count, file_);
    }

private:
    std::FILE* file_;
};

// Products of power and time outgrow 64 bits when samples are hours apart.
__extension__ using Wide = __int128;

// Integer interpolation between two points, truncated toward zero.
int64_t Interpolate(int64_t from, int64_t to, int64_t at, int64_t fromTime, int64_t toTime)
{
    if (toTime == fromTime)
        return from;
    return from + int64_t(Wide(to - from) * (at - fromTime) / (toTime - fromTime));
}

uint64_t HalfProduct(int64_t a, int64_t b) { return uint64_t(Wide(a) * b / 2); }

}  // namespace

CCaptureStore::CCaptureStore(StatusSink* status) : status_(status), edges_(*this, this) {}

CCaptureStore::~CCaptureStore() = default;

void CCaptureStore::ShowStatus(const std::string& text) const
{
    if (status_)
        status_->ShowStatus(text);
}

void CCaptureStore::Clear()
{
    std::lock_guard guard(lock_);
    if (status_)
        status_->BeginWaitCursor();
    decodePos_ = 0;
    firstSampleTime_.reset();
    lastSampleTime_ = 0;
    sampleClock_.Reset();
    timeOrigin_ = 0;
    // Open packets belong to the capture being discarded.
    edges_.Clear();

    const size_t sampleCount = samples_.size();
    for (size_t i = 0; i < sampleCount; i += kDeleteProgressStep)
        ShowStatus(Format("Deleting VBUS Info... %d%%", int(i * 100 / sampleCount)));
    samples_.clear();
    ++sampleGeneration_;
    droppedSamples_ = 0;
    const size_t packetCount = packets_.size();
    for (size_t i = 0; i < packetCount; i += kDeleteProgressStep)
        ShowStatus(Format("Deleting PD Messages... %d%%", int(i * 100 / packetCount)));
    markerAPacket = nullptr;
    markerBPacket = nullptr;
    packets_.clear();
    linkedReleased_.clear();
    pool_.Clear();
    droppedPackets_ = 0;
    earliestPacketTime_.reset();

    statistics_ = CaptureStatistics();
    markerTimes_ = MarkerTimes();
    listMarkerTimes_.clear();
    calRatios_ = kUnityCalRatios;
    tracker_.Reset();
    fileOrigin_ = 0;
    vbusFull = false;
    pdFull = false;
    unusableBlocks_ = 0;
    outOfMemory_ = false;
    uniformTickDivisor_ = false;
    if (status_)
        status_->EndWaitCursor();
}

bool CCaptureStore::Load(const std::string& path) { return Load(path, {}); }

bool CCaptureStore::Load(const std::string& path, const std::function<bool()>& afterStep)
{
    std::lock_guard guard(lock_);
    Clear();
    path_ = path;
    if (status_)
        status_->BeginWaitCursor();
    bool readable = SharedReadFile(path).IsOpen();
    if (readable) {
        if (afterStep) {
            // The decode sets the file's info again, in file order.
            ReadFileInfoAhead();
            timeOrigin_ = fileOrigin_;
            fileOrigin_ = 0;
            markerTimes_ = MarkerTimes();
            listMarkerTimes_.clear();
        }
        bool reachedEnd = false;
        while (DecodeStep(reachedEnd) && (!afterStep || afterStep()) && !reachedEnd) {
        }
        // Auto-remove holds at the end as between chunks, for a file of less
        // than one chunk too; being full is found at the next step, as while
        // recording.
        TrimToLimits();
        ReleaseListRoom();
    }
    timeOrigin_ = fileOrigin_;
    ApplyFileMarkers();
    if (status_)
        status_->EndWaitCursor();
    if (readable) {
        // A whole file ends in whole blocks; a cut one leaves a piece unread.
        if (const auto length = SharedReadFile(path).Length(); length && *length > decodePos_)
            ++unusableBlocks_;
        ShowStatus(DecodeSummary());
    }
    return readable;
}

void CCaptureStore::ReleaseListRoom()
{
    // A file that is read whole gets no more packets, so the room the list
    // grew into goes (where the copy finds no room, the list stays as it is).
    packets_.shrink_to_fit();
}

void CCaptureStore::ReadFileInfoAhead()
{
    SharedReadFile file(path_);
    std::vector<uint8_t> buffer(kDecodeChunkBytes);
    std::optional<int> tickDivisor;
    uniformTickDivisor_ = true;
    uint64_t offset = 0;
    while (const size_t got = file.ReadAt(offset, buffer.data(), buffer.size())) {
        for (size_t k = 0; k + kBlockSize <= got; k += kBlockSize) {
            const uint8_t* block = buffer.data() + k;
            const BlockKind kind = KindOfBlock(block);
            if (kind == BlockKind::Info) {
                ForEachInfoEntry(InfoBlockView(block, kBlockSize), [this](const InfoEntry& e) { ApplyFileInfo(e); });
            } else if (kind == BlockKind::Edges) {
                const int divisor = ReadEdgeBlockHeader(block).tickDivisor;
                uniformTickDivisor_ = uniformTickDivisor_ && divisor == tickDivisor.value_or(divisor);
                tickDivisor = divisor;
            }
        }
        offset += got;
        if (got < buffer.size())
            break;
    }
}

uint64_t CCaptureStore::PacketTimeBound() const
{
    std::lock_guard guard(lock_);
    if (!uniformTickDivisor_ || !firstSampleTime_)
        return 0;
    // Packets that start before the first sample are not kept.
    return std::max(edges_.EarliestStartToCome(), *firstSampleTime_) - *firstSampleTime_;
}

void CCaptureStore::ReleaseOldest(size_t packetCount, size_t sampleCount)
{
    std::lock_guard guard(lock_);
    packetCount = std::min(packetCount, packets_.size());
    for (size_t i = 0; i < packetCount; ++i) {
        if (markerAPacket == packets_[i])
            markerAPacket = nullptr;
        if (markerBPacket == packets_[i])
            markerBPacket = nullptr;
        linkedReleased_.push_back(packets_[i]);
    }
    packets_.erase(packets_.begin(), packets_.begin() + ptrdiff_t(packetCount));
    droppedPackets_ += packetCount;
    for (size_t i = 0; i < packets_.size(); ++i)
        packets_[i]->index = int32_t(i);

    // Links point to older packets: from the kept packets and from the
    // tracker, which hands its last capabilities to the next Request.
    std::vector<const CCCPacket*> linked{tracker_.LastSourceCaps()};
    for (const auto& p : packets_)
        if (p->requestedCaps)
            linked.push_back(p->requestedCaps);
    std::erase_if(linkedReleased_, [&](const CCCPacket* p) {
        if (std::find(linked.begin(), linked.end(), p) != linked.end())
            return false;
        pool_.Remove(p);
        return true;
    });

    sampleCount = std::min(sampleCount, samples_.size());
    samples_.erase_front(sampleCount);
    droppedSamples_ += sampleCount;
}

std::string CCaptureStore::OutOfMemoryText() const
{
    return Format("not enough memory to load more than %llu packets",
                  static_cast<unsigned long long>(packets_.size() + droppedPackets_));
}

std::string CCaptureStore::DecodeSummary() const
{
    if (outOfMemory_)
        return "Decode stopped: " + OutOfMemoryText() + ".";
    const uint64_t unusable = UnusableBlocks();
    if (unusable == 0)
        return "Decode completed.";
    if (unusable == 1)
        return "Decode completed. 1 block was skipped or unreadable.";
    return Format("Decode completed. %llu blocks were skipped or unreadable.", static_cast<unsigned long long>(unusable));
}

void CCaptureStore::ApplyFileMarkers()
{
    std::vector<uint64_t> listTimes;
    try {
        listTimes = listMarkerTimes_;
    } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
        return;
    }
    std::sort(listTimes.begin(), listTimes.end());
    for (auto& p : packets_) {
        if (markerTimes_.markerA && p->relTimeUs == *markerTimes_.markerA)
            markerAPacket = p;
        if (markerTimes_.markerB && p->relTimeUs == *markerTimes_.markerB)
            markerBPacket = p;
        if (std::binary_search(listTimes.begin(), listTimes.end(), p->relTimeUs))
            p->marked = true;
    }
}

bool CCaptureStore::DecodeStep(bool& reachedEnd)
{
    std::lock_guard guard(lock_);
    reachedEnd = true;
    if (outOfMemory_)
        return false;
    SharedReadFile file(path_);
    if (!file.IsOpen())
        return false;
    const std::optional<uint64_t> length = file.Length();
    if (!length || *length <= decodePos_)
        return false;
    if (!recording_)
        ShowStatus(Format("Decoding... %d%%", int(decodePos_ * 100 / *length)));

    // Every container of the store grows with strong exception safety, so
    // running out of memory mid-chunk leaves whole samples and packets; the
    // packets still open are given up with the rest of the file.
    try {
        const size_t want = size_t(std::min<uint64_t>(*length - decodePos_, decodeChunkBytes_));
        if (readBuffer_.size() < want)
            readBuffer_.resize(want);
        const size_t got = file.ReadAt(decodePos_, readBuffer_.data(), want);
        reachedEnd = got < decodeChunkBytes_;
        if (!HeadroomLeft())
            throw std::bad_alloc();
        DecodeChunk(got);
        return got >= kBlockSize;
    } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
        reachedEnd = true;
        std::vector<uint8_t>().swap(readBuffer_);
        ShowStatus(DecodeSummary());
        return false;
    }
}

bool CCaptureStore::HeadroomLeft() const
{
    // Taken and given back untouched: the address space is what is asked for.
    const size_t bytes = kHeadroomBytes + (packets_.size() + samples_.size()) * kHeadroomBytesPerRecord;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]) != nullptr;
}

void CCaptureStore::DecodeChunk(size_t got)
{
    AutoRemove();

    // Samples first, so that a packet can take its supply snapshot from a
    // sample recorded after it in the same chunk.
    const size_t blocks = got / kBlockSize;
    const uint8_t* data = readBuffer_.data();
    for (size_t k = 0; k < blocks; ++k) {
        const uint8_t* block = data + k * kBlockSize;
        const BlockKind kind = KindOfBlock(block);
        if (kind == BlockKind::Info)
            ApplyInfoBlock(block);
        else if (kind == BlockKind::Samples)
            AddSamples(block, decodePos_ + k * kBlockSize);
    }
    for (size_t k = 0; k < blocks; ++k) {
        const uint8_t* block = data + k * kBlockSize;
        if (KindOfBlock(block) == BlockKind::Edges)
            edges_.ProcessBlock(block, decodePos_ + k * kBlockSize);
    }
    decodePos_ += blocks * kBlockSize;
}

void CCaptureStore::DecodeNew()
{
    std::lock_guard guard(lock_);
    bool reachedEnd = false;
    while (DecodeStep(reachedEnd) && !reachedEnd) {
    }
}

void CCaptureStore::ApplyInfoBlock(const uint8_t* block)
{
    ForEachInfoEntry(InfoBlockView(block, kBlockSize), [this](const InfoEntry& e) {
        if (ApplyFileInfo(e))
            return;
        if (auto index = CalIndexOfInfoType(e.type))
            if (auto v = InfoValueI32(e))
                calRatios_[size_t(*index)] = *v;
    });
}

bool CCaptureStore::ApplyFileInfo(const InfoEntry& e)
{
    switch (e.type) {
    case kInfoTimeOrigin:
        if (auto v = InfoValueI64(e))
            fileOrigin_ = *v;
        return true;
    case kInfoClearMarkers:
        markerTimes_ = MarkerTimes();
        listMarkerTimes_.clear();
        return true;
    case kInfoListMarker:
        if (auto v = InfoValueU64(e))
            listMarkerTimes_.push_back(*v);
        return true;
    case kInfoMarkerA:
        markerTimes_.markerA = InfoValueU64(e);
        return true;
    case kInfoMarkerB:
        markerTimes_.markerB = InfoValueU64(e);
        return true;
    case kInfoGraphMarkerO:
        markerTimes_.markerO = InfoValueU64(e);
        return true;
    case kInfoGraphMarkerX:
        markerTimes_.markerX = InfoValueU64(e);
        return true;
    default:
        return false;
    }
}

void CCaptureStore::AddSamples(const uint8_t* block, uint64_t fileOffset)
{
    // A count above three is damage; the three records that fit are still read.
    if (SampleCountFieldOf(block) > kMaxSamplesPerBlock)
        ++unusableBlocks_;
    const int n = SampleCountOf(block);
    for (int k = 0; k < n; ++k) {
        const RawSample raw = ReadSampleRecord(block, k);
        const uint64_t time = sampleClock_.Extend(raw.timeStamp);
        if (!firstSampleTime_)
            firstSampleTime_ = time;
        lastSampleTime_ = time;
        CVbusInfo& s = samples_.emplace_back();
        s.relTimeUs = time - *firstSampleTime_;
        SetCalibratedValues(s, raw, calRatios_);
        s.store = this;
        s.fileOffset = fileOffset;
        statistics_.Add(s);
    }
}

bool CCaptureStore::InsertPacket(std::unique_ptr<EdgePacket> packet)
{
    if (!firstSampleTime_ || packet->startTimeAbs < *firstSampleTime_) {
        edges_.RecycleEdges(std::move(packet->edges));
        edges_.RecyclePacket(std::move(packet));
        return false;
    }
    packet->relTimeUs = packet->startTimeAbs - *firstSampleTime_;
    DecodePacket(*packet);
    TakeSupplySnapshot(*packet);
    // The tracker keeps links to packets, so it sees each one where it stays.
    CCCPacket& placed = PlacePacket(std::move(packet));
    tracker_.Track(placed);
    tracker_.Count(placed);
    return true;
}

void CCaptureStore::DecodePacket(EdgePacket& packet)
{
    packet.ResetDecoded();
    ExtractResult extracted = bitExtractor_.Extract(packet, recoveryEnabled_);
    if (extracted == ExtractResult::Hopeless) {
        // The plain reading's pairing and trials would only fail; they are
        // spent only when the second reading fails too, so that the packet
        // then holds what the plain reading leaves.
        if (!recovery_.Recover(packet) && (extracted = bitExtractor_.Finish(packet)) == ExtractResult::Done)
            DecodeMessage(packet);
    } else if (extracted == ExtractResult::Done && !DecodeMessage(packet) && recoveryEnabled_) {
        recovery_.Recover(packet);
    }
    if (extracted == ExtractResult::NoMemory && status_)
        status_->ShowMessage("No Momory");
    edges_.RecycleEdges(std::move(packet.edges));
}

void CCaptureStore::TakeSupplySnapshot(EdgePacket& packet) const
{
    if (samples_.empty() || packet.startTimeAbs >= lastSampleTime_)
        return;
    // The latest sample at or before the packet; the oldest one left when
    // auto-remove already dropped the samples before it.
    const size_t after = samples_.UpperBound(packet.relTimeUs,
                                             [](uint64_t t, const CVbusInfo& s) { return t < s.relTimeUs; });
    const CVbusInfo& s = samples_[after == 0 ? 0 : after - 1];
    packet.hasVbusInfo = true;
    packet.vbusMv = s.vbusMv;
    packet.vbusMa = s.vbusMa;
    packet.cc1Mv = s.cc1Mv;
    packet.cc2Mv = s.cc2Mv;
    packet.cc1Ma = s.cc1Ma;
    packet.cc2Ma = s.cc2Ma;
}

CCCPacket& CCaptureStore::PlacePacket(std::unique_ptr<EdgePacket> decoded)
{
    CCCPacket* packet = pool_.Add(*decoded);
    edges_.RecyclePacket(std::move(decoded));
    earliestPacketTime_ = std::min(earliestPacketTime_.value_or(packet->relTimeUs), packet->relTimeUs);
    if (packets_.empty() || packets_.back()->relTimeUs <= packet->relTimeUs) {
        packet->index = int32_t(packets_.size());
        packets_.push_back(packet);
        return *packet;
    }
    // Equal times keep their arrival order: insert after the last packet not later.
    auto at = std::upper_bound(packets_.begin(), packets_.end(), packet->relTimeUs,
                               [](uint64_t t, const CCCPacket* p) { return t < p->relTimeUs; });
    at = packets_.insert(at, packet);
    for (auto it = at; it != packets_.end(); ++it)
        (*it)->index = int32_t(it - packets_.begin());
    return *packet;
}

void CCaptureStore::AutoRemove()
{
    TrimToLimits();
    if (!pdAutoRemove_ && packets_.size() > size_t(std::max(maxPdCount_, 0)))
        pdFull = true;
    if (!vbusAutoRemove_ && samples_.size() > size_t(std::max(maxVbusCount_, 0)))
        vbusFull = true;
}

void CCaptureStore::TrimToLimits()
{
    const size_t maxPd = size_t(std::max(maxPdCount_, 0));
    if (pdAutoRemove_ && double(packets_.size()) > double(maxPd) * 1.1) {
        removedOld = true;
        RemoveOldestPackets(packets_.size() - maxPd);
    }
    const size_t maxVbus = size_t(std::max(maxVbusCount_, 0));
    if (vbusAutoRemove_ && double(samples_.size()) > double(maxVbus) * 1.1) {
        droppedSamples_ += samples_.size() - maxVbus;
        samples_.erase_front(samples_.size() - maxVbus);
    }
}

void CCaptureStore::RemoveOldestPackets(size_t count)
{
    // Links always point to older packets, so only links into the removed
    // range can dangle; clear them before the packets go.
    const int32_t firstKept = int32_t(count);
    for (size_t i = count; i < packets_.size(); ++i) {
        CCCPacket& p = *packets_[i];
        if (p.requestedCaps && p.requestedCaps->index < firstKept)
            p.requestedCaps = nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        const CCCPacket* gone = packets_[i];
        if (markerAPacket == gone)
            markerAPacket = nullptr;
        if (markerBPacket == gone)
            markerBPacket = nullptr;
        tracker_.Forget(*gone);
        pool_.Remove(gone);
    }
    packets_.erase(packets_.begin(), packets_.begin() + ptrdiff_t(count));
    droppedPackets_ += count;
    for (size_t i = 0; i < packets_.size(); ++i)
        packets_[i]->index = int32_t(i);
}

void CCaptureStore::ApplyLimits(int32_t maxPdCount, int32_t maxVbusCount, bool pdAutoRemove, bool vbusAutoRemove)
{
    std::lock_guard guard(lock_);
    maxPdCount_ = maxPdCount;
    maxVbusCount_ = maxVbusCount;
    pdAutoRemove_ = pdAutoRemove;
    vbusAutoRemove_ = vbusAutoRemove;
}

const CVbusInfo* CCaptureStore::SampleAtTime(int64_t t, size_t* index) const
{
    const size_t after =
        samples_.UpperBound(t, [this](int64_t time, const CVbusInfo& s) { return time < DisplayTime(s.relTimeUs); });
    if (after == 0)
        return nullptr;
    if (index)
        *index = after - 1;
    return &samples_[after - 1];
}

const CCCPacket* CCaptureStore::PacketAtTime(int64_t t, size_t* index) const
{
    auto after = std::upper_bound(packets_.begin(), packets_.end(), t,
                                  [this](int64_t time, const CCCPacket* p) {
                                      return time < DisplayTime(p->relTimeUs);
                                  });
    if (after == packets_.begin())
        return nullptr;
    if (index)
        *index = size_t(after - packets_.begin()) - 1;
    return *(after - 1);
}

void CCaptureStore::SetTimeOrigin(int64_t value, bool relative)
{
    const int64_t old = timeOrigin_;
    timeOrigin_ = relative ? int64_t(uint64_t(timeOrigin_) + uint64_t(value)) : value;
    const int64_t change = int64_t(uint64_t(timeOrigin_) - uint64_t(old));
    for (const auto& listener : originListeners_)
        listener(change);
}

void CCaptureStore::AddTimeOriginListener(std::function<void(int64_t)> listener)
{
    originListeners_.push_back(std::move(listener));
}

std::optional<VbusEnergy> CCaptureStore::Integrate(int64_t t0, int64_t t1) const
{
    size_t first = 0;
    if (!SampleAtTime(t0, &first))
        return std::nullopt;
    VbusEnergy energy;
    if (t1 <= t0)
        return energy;

    auto powerOf = [](const CVbusInfo& s) { return int64_t(s.vbusMa) * int64_t(s.vbusMv); };  // microwatts
    int64_t time = DisplayTime(samples_[first].relTimeUs);
    int64_t current = samples_[first].vbusMa;
    int64_t power = powerOf(samples_[first]);
    if (first + 1 < samples_.size()) {
        const CVbusInfo& next = samples_[first + 1];
        const int64_t nextTime = DisplayTime(next.relTimeUs);
        current = Interpolate(current, next.vbusMa, t0, time, nextTime);
        power = Interpolate(power, powerOf(next), t0, time, nextTime);
        time = t0;
    }

    uint64_t positive = 0;  // microwatt-microseconds
    uint64_t negative = 0;
    for (size_t k = first + 1; k < samples_.size() && time < t1; ++k) {
        int64_t t = DisplayTime(samples_[k].relTimeUs);
        int64_t nextCurrent = samples_[k].vbusMa;
        int64_t nextPower = powerOf(samples_[k]);
        if (t > t1) {
            nextCurrent = Interpolate(current, nextCurrent, t1, time, t);
            nextPower = Interpolate(power, nextPower, t1, time, t);
            t = t1;
        }
        const int64_t dt = t - time;
        if (current >= 0 && nextCurrent >= 0) {
            positive += HalfProduct(power + nextPower, dt);
        } else if (current <= 0 && nextCurrent <= 0) {
            negative += HalfProduct(std::abs(power) + std::abs(nextPower), dt);
        } else {
            // The current changes sign: split the interval where it crosses zero.
            const bool startsPositive = current > 0;
            const int64_t a = startsPositive ? current : nextCurrent;
            const int64_t b = startsPositive ? -nextCurrent : -current;
            const int64_t u = int64_t(Wide(a) * dt / (a + b));
            const int64_t positivePower = std::abs(startsPositive ? power : nextPower);
            const int64_t negativePower = std::abs(startsPositive ? nextPower : power);
            positive += HalfProduct(positivePower, u);
            negative += HalfProduct(negativePower, dt - u);
        }
        time = t;
        current = nextCurrent;
        power = nextPower;
    }
    energy.positiveMj = float(positive) / 1000000000.0f;
    energy.negativeMj = float(negative) / 1000000000.0f;
    return energy;
}

bool CCaptureStore::Save(const std::string& target, bool appendTrailer, const std::optional<GraphMarkers>& graph)
{
    std::lock_guard guard(lock_);
    if (path_.empty())
        return false;
    // Another spelling of the store's own file is the same file: copying
    // it onto itself would truncate it.
    std::error_code same;
    if (target != path_ && !std::filesystem::equivalent(target, path_, same)) {
        std::error_code error;
        std::filesystem::copy_file(path_, target, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            if (status_)
                status_->ShowMessage("Save File Error");
            return false;
        }
    }
    if (!appendTrailer)
        return true;
    std::vector<TrailerMark> marks;
    for (const auto& p : packets_)
        if (auto kind = TrailerMarkKindOf(p == markerBPacket, p == markerAPacket, p->marked))
            marks.push_back(TrailerMark{*kind, p->relTimeUs});
    const std::vector<InfoBlock> blocks = TrailerBlocks(timeOrigin_, marks, graph);
    return AppendInfoBlocks(target, blocks);
}

}  // namespace kovaro
