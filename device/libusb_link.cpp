#include "device/libusb_link.h"

#include <libusb.h>

#include <chrono>
#include <thread>

#include "device/analyzer_usb_ids.h"

namespace kovaro {
namespace {

constexpr unsigned kCommandTimeoutMs = 1000;
constexpr unsigned kControlTimeoutMs = 1000;
constexpr size_t kStringDescriptorBytes = 64;
constexpr int kDeviceDescriptorBytes = 18;
// A read that fails at once (the analyzer was just pulled) would otherwise
// spin until the next Poll notices.
constexpr auto kFailedReadPause = std::chrono::milliseconds(10);

bool IsAnalyzer(libusb_device* device)
{
    libusb_device_descriptor d{};
    return libusb_get_device_descriptor(device, &d) == 0 && d.idVendor == kAnalyzerVendorId &&
           d.idProduct == kAnalyzerProductId;
}

// A string descriptor is UTF-16LE behind a two-byte header; the analyzer's
// texts are ASCII, anything else is shown as '?'.
std::string TextOfStringDescriptor(const unsigned char* d, int length)
{
    std::string text;
    if (length < 2 || d[1] != LIBUSB_DT_STRING)
        return text;
    const int end = std::min<int>(length, d[0]);
    for (int i = 2; i + 1 < end; i += 2)
        text += (d[i + 1] == 0 && d[i] < 0x80) ? char(d[i]) : '?';
    return text;
}

}  // namespace

LibusbLink::LibusbLink()
{
    if (libusb_init(&context_) != 0)
        context_ = nullptr;
}

LibusbLink::~LibusbLink()
{
    Close();
    if (context_)
        libusb_exit(context_);
}

int LibusbLink::CountConnected() const
{
    if (!context_)
        return 0;
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(context_, &list);
    int count = 0;
    for (ssize_t i = 0; i < n; ++i)
        count += IsAnalyzer(list[i]) ? 1 : 0;
    if (n >= 0)
        libusb_free_device_list(list, 1);
    return count;
}

LinkProblem LibusbLink::OpenDevice()
{
    if (!context_)
        return LinkProblem::kNoUsb;
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(context_, &list);
    if (n < 0)
        return LinkProblem::kNoUsb;
    LinkProblem result = LinkProblem::kNotFound;
    for (ssize_t i = 0; i < n && !handle_; ++i) {
        if (!IsAnalyzer(list[i]))
            continue;
        libusb_device_handle* handle = nullptr;
        const int opened = libusb_open(list[i], &handle);
        if (opened != 0) {
            result = opened == LIBUSB_ERROR_ACCESS ? LinkProblem::kNoPermission : LinkProblem::kOpenFailed;
            continue;
        }
        libusb_set_auto_detach_kernel_driver(handle, 1);
        const int claimed = libusb_claim_interface(handle, kAnalyzerInterface);
        if (claimed != 0) {
            result = claimed == LIBUSB_ERROR_BUSY     ? LinkProblem::kBusy
                     : claimed == LIBUSB_ERROR_ACCESS ? LinkProblem::kNoPermission
                                                      : LinkProblem::kOpenFailed;
            libusb_close(handle);
            continue;
        }
        handle_ = handle;
        result = LinkProblem::kNone;
    }
    libusb_free_device_list(list, 1);
    return result;
}

std::optional<std::string> LibusbLink::ReadStringDescriptor(uint8_t index)
{
    unsigned char d[kStringDescriptorBytes];
    // Language 0 first, as the analyzer answers it; a device that insists on
    // a real language id gets its first one.
    int n = libusb_get_string_descriptor(handle_, index, 0, d, sizeof d);
    if (n >= 2)
        return TextOfStringDescriptor(d, n);
    n = libusb_get_string_descriptor_ascii(handle_, index, d, sizeof d);
    if (n < 0)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(d), size_t(n));
}

bool LibusbLink::DeviceDescriptorReadable()
{
    unsigned char d[kDeviceDescriptorBytes];
    // A control transfer, not the cached copy, so a vanished analyzer shows.
    return libusb_control_transfer(handle_, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR,
                                   uint16_t(LIBUSB_DT_DEVICE << 8), 0, d, sizeof d,
                                   kControlTimeoutMs) == kDeviceDescriptorBytes;
}

bool LibusbLink::WriteCommand(std::span<const uint8_t> packet)
{
    int sent = 0;
    const int rc = libusb_bulk_transfer(handle_, kCommandEndpoint, const_cast<unsigned char*>(packet.data()),
                                        int(packet.size()), &sent, kCommandTimeoutMs);
    return rc == 0 && size_t(sent) == packet.size();
}

size_t LibusbLink::ReadStream(std::span<uint8_t> buffer)
{
    int received = 0;
    const int rc = libusb_bulk_transfer(handle_, kStreamEndpoint, buffer.data(), int(buffer.size()), &received,
                                        kReadTimeoutMs);
    // A transfer that timed out may still have carried data; it is the
    // stream's and must reach the file.
    if (received > 0)
        return size_t(received);
    if (rc != 0 && rc != LIBUSB_ERROR_TIMEOUT)
        std::this_thread::sleep_for(kFailedReadPause);
    return 0;
}

void LibusbLink::CloseDevice()
{
    if (!handle_)
        return;
    libusb_release_interface(handle_, kAnalyzerInterface);
    libusb_close(handle_);
    handle_ = nullptr;
}

}  // namespace kovaro
