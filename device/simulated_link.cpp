#include "device/simulated_link.h"

#include <algorithm>
#include <chrono>

#include "capture/block.h"
#include "device/analyzer_usb_ids.h"

namespace kovaro {
namespace {

// A string descriptor holds at most 31 UTF-16 characters in 64 bytes.
constexpr size_t kMaxDescriptorChars = 31;

}  // namespace

SimulatedLink::SimulatedLink(std::unique_ptr<sim::StreamSource> source, SimulatedDevice device)
    : source_(std::move(source)), device_(std::move(device))
{
}

SimulatedLink::~SimulatedLink()
{
    Close();
}

void SimulatedLink::Unplug()
{
    std::lock_guard guard(mutex_);
    plugged_ = false;
    wake_.notify_all();
}

void SimulatedLink::Replug()
{
    std::lock_guard guard(mutex_);
    plugged_ = true;
}

void SimulatedLink::SetDeliveryLimit(uint64_t totalBytes)
{
    std::lock_guard guard(mutex_);
    limit_ = totalBytes / kBlockSize * kBlockSize;
    wake_.notify_all();
}

uint64_t SimulatedLink::DeliveredBytes() const
{
    std::lock_guard guard(mutex_);
    return delivered_;
}

uint64_t SimulatedLink::EmptyReads() const
{
    std::lock_guard guard(mutex_);
    return emptyReads_;
}

bool SimulatedLink::ReadWaiting() const
{
    std::lock_guard guard(mutex_);
    return waiting_;
}

LinkProblem SimulatedLink::OpenDevice()
{
    std::lock_guard guard(mutex_);
    if (!plugged_)
        return LinkProblem::kNotFound;
    opened_ = true;
    return LinkProblem::kNone;
}

std::optional<std::string> SimulatedLink::ReadStringDescriptor(uint8_t index)
{
    std::lock_guard guard(mutex_);
    if (!plugged_ || !opened_)
        return std::nullopt;
    if (index == kFirmwareStringIndex)
        return device_.firmwareText.substr(0, kMaxDescriptorChars);
    if (index == kSerialStringIndex)
        return device_.serialText.substr(0, kMaxDescriptorChars);
    return std::nullopt;
}

bool SimulatedLink::DeviceDescriptorReadable()
{
    std::lock_guard guard(mutex_);
    return plugged_ && opened_;
}

bool SimulatedLink::WriteCommand(std::span<const uint8_t> packet)
{
    {
        std::lock_guard guard(mutex_);
        if (!plugged_ || !opened_)
            return false;
    }
    return source_->Command(packet);
}

size_t SimulatedLink::WaitForNothing(std::unique_lock<std::mutex>& lock, bool untilAllowed)
{
    waiting_ = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(device_.readTimeoutMs);
    wake_.wait_until(lock, until,
                     [&] { return !plugged_ || !opened_ || (untilAllowed && delivered_ < limit_); });
    waiting_ = false;
    ++emptyReads_;
    return 0;
}

size_t SimulatedLink::ReadStream(std::span<uint8_t> buffer)
{
    std::unique_lock lock(mutex_);
    if (!plugged_ || !opened_)
        return 0;
    if (delivered_ >= limit_)
        return WaitForNothing(lock, true);
    const uint64_t allowed = std::min<uint64_t>(buffer.size(), limit_ - delivered_) / kBlockSize * kBlockSize;
    // Only this thread reads and counts deliveries, so the count stays
    // right while the state lock is free.
    lock.unlock();
    const size_t n = source_->Read(buffer.first(size_t(allowed)));
    lock.lock();
    if (n == 0)
        return WaitForNothing(lock, false);
    delivered_ += n;
    return n;
}

void SimulatedLink::CloseDevice()
{
    std::lock_guard guard(mutex_);
    opened_ = false;
}

void SimulatedLink::WakeReader()
{
    // The link is closing: a read waiting for data fails now, as a pending
    // transfer does when its handle goes away.
    std::lock_guard guard(mutex_);
    opened_ = false;
    wake_.notify_all();
}

}  // namespace kovaro
