#pragma once
// The analyzer on the USB bus, through libusb.
#include "device/device_link.h"

struct libusb_context;
struct libusb_device_handle;

namespace kovaro {

class LibusbLink final : public DeviceLink {
public:
    LibusbLink();
    ~LibusbLink() override;

    // Analyzers with our vendor and product id on the bus, opened or not.
    int CountConnected() const;

protected:
    LinkProblem OpenDevice() override;
    std::optional<std::string> ReadStringDescriptor(uint8_t index) override;
    bool DeviceDescriptorReadable() override;
    bool WriteCommand(std::span<const uint8_t> packet) override;
    size_t ReadStream(std::span<uint8_t> buffer) override;
    void CloseDevice() override;

private:
    libusb_context* context_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
};

}  // namespace kovaro
