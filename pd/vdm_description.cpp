#include "pd/vdm_description.h"

#include <array>

#include "capture/text_format.h"
#include "pd/message_header.h"
#include "pd/message_payload.h"

namespace kovaro {
namespace {

// VDM header
constexpr uint16_t VdmSvid(uint32_t header) { return uint16_t(Bits(header, 31, 16)); }
constexpr bool VdmStructured(uint32_t header) { return Bit(header, 15); }
constexpr unsigned VdmVersionMajor(uint32_t header) { return Bits(header, 14, 13); }
constexpr unsigned VdmVersionMinor(uint32_t header) { return Bits(header, 12, 11); }
constexpr unsigned VdmObjectPosition(uint32_t header) { return Bits(header, 10, 8); }
constexpr unsigned VdmCommandType(uint32_t header) { return Bits(header, 7, 6); }
constexpr unsigned VdmCommand(uint32_t header) { return Bits(header, 4, 0); }
constexpr unsigned VdmVendorData(uint32_t header) { return Bits(header, 14, 0); }

constexpr unsigned kObjectPositionExitAll = 7;

enum VdmCommandCode : unsigned {
    kCmdDiscoverIdentity = 1,
    kCmdDiscoverSvids = 2,
    kCmdDiscoverModes = 3,
    kCmdAttention = 6,
    kCmdFirstSvidSpecific = 16,
    kCmdDisplayPortStatusUpdate = 16,
    kCmdDisplayPortConfigure = 17,
};

// ID Header VDO
constexpr bool IdUsbHost(uint32_t vdo) { return Bit(vdo, 31); }
constexpr bool IdUsbDevice(uint32_t vdo) { return Bit(vdo, 30); }
constexpr unsigned IdProductType(uint32_t vdo) { return Bits(vdo, 29, 27); }
constexpr bool IdModalSupported(uint32_t vdo) { return Bit(vdo, 26); }
constexpr unsigned IdDfpProductType(uint32_t vdo) { return Bits(vdo, 25, 23); }
constexpr unsigned IdUsbVendorId(uint32_t vdo) { return Bits(vdo, 15, 0); }

// Product types of the ID Header that select the layout of the fifth object.
constexpr unsigned kProductPassiveCable = 3;
constexpr unsigned kProductActiveCable = 4;
constexpr unsigned kProductAlternateModeAdapter = 5;

// Cable and adapter VDOs
constexpr unsigned VdoHwVersion(uint32_t vdo) { return Bits(vdo, 31, 28); }
constexpr unsigned VdoFwVersion(uint32_t vdo) { return Bits(vdo, 27, 24); }
constexpr unsigned CablePlugType(uint32_t vdo) { return Bits(vdo, 19, 18); }
constexpr bool CableBit17(uint32_t vdo) { return Bit(vdo, 17); }  // plug to receptacle before 3.0, EPR after
constexpr unsigned CableLatency(uint32_t vdo) { return Bits(vdo, 16, 13); }
constexpr unsigned CableTermination(uint32_t vdo) { return Bits(vdo, 12, 11); }
constexpr unsigned CableMaxVbusVoltage(uint32_t vdo) { return Bits(vdo, 10, 9); }
constexpr unsigned CableVbusCurrent(uint32_t vdo) { return Bits(vdo, 6, 5); }
constexpr bool CableVbusThrough(uint32_t vdo) { return Bit(vdo, 4); }
constexpr bool CableSopDoublePrimeController(uint32_t vdo) { return Bit(vdo, 3); }
constexpr unsigned CableSpeed(uint32_t vdo) { return Bits(vdo, 2, 0); }
constexpr unsigned AmaVconnPower(uint32_t vdo) { return Bits(vdo, 7, 5); }
constexpr bool AmaVconnRequired(uint32_t vdo) { return Bit(vdo, 4); }
constexpr bool AmaVbusRequired(uint32_t vdo) { return Bit(vdo, 3); }
constexpr unsigned AmaSuperSpeed(uint32_t vdo) { return Bits(vdo, 2, 0); }

// DisplayPort status in an Attention
constexpr bool DpHpdHigh(uint32_t vdo) { return Bit(vdo, 7); }
constexpr bool DpIrqHpd(uint32_t vdo) { return Bit(vdo, 8); }

// Tables indexed by a field value; nullptr shows nothing.
template <size_t N>
void AppendFrom(std::string& text, const std::array<const char*, N>& table, unsigned value)
{
    if (value < N && table[value] != nullptr)
        text += table[value];
}

// Exit and Attention are listed with a leading space.
constexpr std::array<const char*, 7> kCommandNames = {
    nullptr, "Discover Identity", "Discover SVIDs", "Discover Modes", "Enter Mode", " Exit Mode", " Attention"};
constexpr std::array<const char*, 4> kCommandTypes = {"(Request)", "(ACK)", "(NAK)", "(BUSY)"};
constexpr std::array<const char*, 4> kVersion2Minors = {"(Ver.2.0)", "(Ver.2.1)", "(Ver.2.x)", "(Ver.2.x)"};

constexpr const char* kInvalidType = "(invalid type)";

struct ProductTypeText {
    const char* text;
    bool fromRev30;  // the type was only defined with revision 3.0
};
constexpr std::array<ProductTypeText, 8> kUfpProductTypes = {{
    {"(UFP Type Undefined)", false},
    {"(UFP Hub)", false},
    {"(UFP Peripheral)", false},
    {"(UFP PSD)", true},
    {kInvalidType, false},
    {"(UFP Alternate Mode Adapter)", false},
    {"(UFP VPD)", true},
    {kInvalidType, false},
}};
constexpr std::array<const char*, 8> kCablePlugProductTypes = {
    "(Type Undefined)", kInvalidType, kInvalidType, "(Passive Cable)", "(Active Cable)",
    kInvalidType,       kInvalidType, kInvalidType};
constexpr std::array<const char*, 8> kDfpProductTypes = {
    "(DFP Type Undefined)", "(DFP Hub)",   "(DFP Host)",  "(DFP Power Brick)", "(DFP Alternate Mode Controller)",
    kInvalidType,           kInvalidType, kInvalidType};

// Cable VDO before revision 3.0; its latency texts also serve the later layouts.
constexpr std::array<const char*, 4> kPlugTypesRev20 = {
    "(Type-C to Type-A)", "(Type-C to Type-B)", "(Type-C to Type-C)", "(Type-C Cabtive)"};
constexpr std::array<const char*, 16> kCableLatencies = {
    nullptr,
    "(Cable Latency <10ns(<1m))",
    "(Cable Latency 10 to 20ns(<2m))",
    "(Cable Latency 20 to 30ns(<3m))",
    "(Cable Latency 30 to 40ns(<4m))",
    "(Cable Latency 40 to 50ns(<5m))",
    "(Cable Latency 50 to 60ns(<6m))",
    "(Cable Latency 60 to 70ns(<7m))",
    "(Cable Latency 1000ns(<100m))",
    "(Cable Latency 2000ns(<200m))",
    "(Cable Latency 3000ns(<300m))",
};
constexpr unsigned kLastPassiveLatency = 7;
constexpr unsigned kLastActiveLatency = 10;
constexpr std::array<const char*, 4> kTerminationsRev20 = {
    "(Both ends Passive, VCONN not required.)", "(Both ends Passive, VCONN required.)",
    "(Active and Passive, VCONN required.)", "(Both ends Active, VCONN required.)"};
constexpr std::array<const char*, 4> kVbusCurrentsRev20 = {
    "(VBUS not through cable.)", "(VBUS Curr 3A)", "(VBUS Curr 5A)", nullptr};
constexpr std::array<const char*, 8> kSuperSpeedRev20 = {
    "(USB2.0 only)", "(USB3.1 Gen1)", "(USB3.1 Gen1 and Gen2)", nullptr, nullptr, nullptr, nullptr, nullptr};

// Cable VDOs from revision 3.0 on
constexpr const char* kInvalidLatency = "(Invalid Cable Latency)";
constexpr const char* kInvalidTermination = "(Invalid Cable Term Type)";
constexpr const char* kInvalidVbusCurrent = "(Invalid Vbus Current)";
constexpr std::array<const char*, 4> kPlugTypesRev30 = {
    "(Invalid Type-C Type)", "(Invalid Type-C Type)", "(Type-C to Type-C)", "(Type-C Cabtive)"};
constexpr const char* kPassiveLatencyAbove70ns = "(Cable Latency > 70ns(>7m))";
constexpr unsigned kPassiveLatencyLong = 8;
constexpr std::array<const char*, 4> kPassiveTerminationsRev30 = {
    "(VCONN not required.)", "(VCONN required.)", kInvalidTermination, kInvalidTermination};
constexpr std::array<const char*, 4> kActiveTerminationsRev30 = {
    kInvalidTermination, kInvalidTermination, "(Active and Passive, VCONN required.)",
    "(Both ends Active, VCONN required.)"};
constexpr std::array<const char*, 4> kMaxVbusVoltages = {
    "(Max Vbus 20V)", "(Max Vbus 30V)", "(Max Vbus 40V)", "(Max Vbus 50V)"};
constexpr std::array<const char*, 4> kPassiveVbusCurrentsRev30 = {
    kInvalidVbusCurrent, "(Vbus 3A)", "(Vbus 5A)", kInvalidVbusCurrent};
constexpr std::array<const char*, 4> kActiveVbusCurrentsRev30 = {
    kInvalidVbusCurrent, "(VBUS Curr 3A)", "(Vbus Curr 5A)", kInvalidVbusCurrent};
constexpr std::array<const char*, 8> kUsbSpeedsRev30 = {
    "(USB2.0 only)", "(USB3.2 Gen1)", "(USB3.2 / USB4 Gen2)", "(USB4 Gen3)", "(USB4 Gen4)", nullptr, nullptr, nullptr};

// The two cable flags, as the passive and as the active cable shows them;
// the active texts lack their opening parenthesis.
constexpr const char* kVbusThroughPassive = "(VBUS through cable)";
constexpr const char* kSopDoublePrimePassive = "(SOP'' controller present)";
constexpr const char* kVbusThroughActive = "VBUS through cable)";
constexpr const char* kSopDoublePrimeActive = "SOP'' controller present)";

// Alternate mode adapter VDO
constexpr std::array<const char*, 8> kVconnPowers = {
    "(Vconn 1W)", "(Vconn 1.5W)", "(Vconn 2W)", "(Vconn 3W)", "(Vconn 4W)", "(Vconn 5W)", "(Vconn 6W)", nullptr};
constexpr std::array<const char*, 8> kAmaSuperSpeed = {
    "(USB2.0 only)", "(USB3.1 Gen1)", "(USB3.1 Gen1 and Gen2)", "(USB2.0 billboard onyl)",
    nullptr,         nullptr,         nullptr,                  nullptr};

void AppendVersions(std::string& text, uint32_t vdo)
{
    text += Format("(HWVer=%04Xh)", VdoHwVersion(vdo));
    text += Format("(FWVer=%04Xh)", VdoFwVersion(vdo));
}

void AppendCableRev20(std::string& text, uint32_t vdo, bool active)
{
    AppendVersions(text, vdo);
    const unsigned plug = CablePlugType(vdo);
    AppendFrom(text, kPlugTypesRev20, plug);
    if (plug == 2 || plug == 3)
        text += CableBit17(vdo) ? "(Type-C Plug to Receptacle)" : "(Type-C Plug to Plug)";
    AppendFrom(text, kCableLatencies, CableLatency(vdo));
    AppendFrom(text, kTerminationsRev20, CableTermination(vdo));
    auto direction = [vdo](int bit) { return Bit(vdo, bit) ? "Config" : "Fixed"; };
    text += Format("(SSTX1/SSTX2/SSRX1/SSRX2=%s/%s/%s/%s)", direction(10), direction(9), direction(8), direction(7));
    AppendFrom(text, kVbusCurrentsRev20, CableVbusCurrent(vdo));
    if (CableVbusThrough(vdo))
        text += active ? kVbusThroughActive : kVbusThroughPassive;
    if (CableSopDoublePrimeController(vdo))
        text += active ? kSopDoublePrimeActive : kSopDoublePrimePassive;
    AppendFrom(text, kSuperSpeedRev20, CableSpeed(vdo));
}

void AppendPassiveCableRev30(std::string& text, uint32_t vdo)
{
    AppendVersions(text, vdo);
    AppendFrom(text, kPlugTypesRev30, CablePlugType(vdo));
    if (CableBit17(vdo))
        text += "(EPR)";
    const unsigned latency = CableLatency(vdo);
    if (latency >= 1 && latency <= kLastPassiveLatency)
        text += kCableLatencies[latency];
    else if (latency == kPassiveLatencyLong)
        text += kPassiveLatencyAbove70ns;
    else
        text += kInvalidLatency;
    AppendFrom(text, kPassiveTerminationsRev30, CableTermination(vdo));
    AppendFrom(text, kMaxVbusVoltages, CableMaxVbusVoltage(vdo));
    AppendFrom(text, kPassiveVbusCurrentsRev30, CableVbusCurrent(vdo));
    AppendFrom(text, kUsbSpeedsRev30, CableSpeed(vdo));
}

void AppendActiveCableRev30(std::string& text, uint32_t vdo)
{
    AppendVersions(text, vdo);
    AppendFrom(text, kPlugTypesRev30, CablePlugType(vdo));
    if (CableBit17(vdo))
        text += "(EPR)";
    const unsigned latency = CableLatency(vdo);
    text += latency >= 1 && latency <= kLastActiveLatency ? kCableLatencies[latency] : kInvalidLatency;
    AppendFrom(text, kActiveTerminationsRev30, CableTermination(vdo));
    AppendFrom(text, kActiveVbusCurrentsRev30, CableVbusCurrent(vdo));
    if (CableVbusThrough(vdo))
        text += kVbusThroughActive;
    if (CableSopDoublePrimeController(vdo))
        text += kSopDoublePrimeActive;
    AppendFrom(text, kUsbSpeedsRev30, CableSpeed(vdo));
}

void AppendAlternateModeAdapter(std::string& text, uint32_t vdo)
{
    AppendVersions(text, vdo);
    if (AmaVbusRequired(vdo))
        text += "(Vbus required)";
    if (AmaVconnRequired(vdo))
        text += "(Vconn required)";
    AppendFrom(text, kVconnPowers, AmaVconnPower(vdo));
    AppendFrom(text, kAmaSuperSpeed, AmaSuperSpeed(vdo));
}

void AppendDiscoverIdentity(std::string& text, const CCCPacket& packet, int objects)
{
    const bool rev30 = HeaderRevision30OrLater(messageHeader(packet));
    const uint32_t idHeader = dataObject(packet, 2);
    const unsigned product = IdProductType(idHeader);
    if (packet.orderedSet == kOsSop) {
        const ProductTypeText& type = kUfpProductTypes[product];
        if (!type.fromRev30 || rev30)
            text += type.text;
    } else {
        text += kCablePlugProductTypes[product];
    }
    if (rev30)
        text += kDfpProductTypes[IdDfpProductType(idHeader)];
    text += Format("(USB VID=%04Xh)", IdUsbVendorId(idHeader));
    if (IdUsbHost(idHeader))
        text += "(USB Host)";
    if (IdUsbDevice(idHeader))
        text += "(USB Device)";
    if (IdModalSupported(idHeader))
        text += "(Modal Supported)";

    if (objects >= 3)
        text += Format("(XID=%Xh)", dataObject(packet, 3));
    if (objects >= 4) {
        const uint32_t productVdo = dataObject(packet, 4);
        text += Format("(USB PID=%04Xh)", Bits(productVdo, 31, 16));
        text += Format("(USB bcdDevice=%04Xh)", Bits(productVdo, 15, 0));
    }
    if (objects < 5)
        return;
    // The layout follows the ID Header's product type whatever the ordered
    // set: a cable plug's types would be invalid on SOP, but still decode.
    const uint32_t typeVdo = dataObject(packet, 5);
    switch (product) {
    case kProductPassiveCable:
        if (rev30)
            AppendPassiveCableRev30(text, typeVdo);
        else
            AppendCableRev20(text, typeVdo, false);
        break;
    case kProductActiveCable:
        if (rev30)
            AppendActiveCableRev30(text, typeVdo);
        else
            AppendCableRev20(text, typeVdo, true);
        break;
    case kProductAlternateModeAdapter:
        AppendAlternateModeAdapter(text, typeVdo);
        break;
    default:
        break;
    }
}

void AppendDiscoverSvids(std::string& text, const CCCPacket& packet, int objects)
{
    int number = 0;
    for (int n = 2; n <= objects; ++n) {
        const uint32_t vdo = dataObject(packet, n);
        // A zero upper half ends the list in this VDO; its lower half is
        // padding then, whatever it holds.
        const uint16_t upper = uint16_t(vdo >> 16);
        if (upper == 0)
            continue;
        text += Format("(SVID%d=%s)", number++, SvidName(upper).c_str());
        const uint16_t lower = uint16_t(vdo);
        if (lower != 0)
            text += Format("(SVID%d=%s)", number++, SvidName(lower).c_str());
    }
}

}  // namespace

std::string SvidName(uint16_t svid)
{
    switch (svid) {
    case kSvidStandard:
        return "StdID";
    case kSvidDisplayPort:
        return "DisplayPort";
    case kSvidThunderbolt:
        return "TBT3";
    default:
        return Format("%04Xh", svid);
    }
}

std::string VdmDescription(const CCCPacket& packet)
{
    if (ReceivedExtendedMessage(packet))
        return {};
    const int objects = DataObjectsPresent(packet);
    if (objects == 0)
        return "No VDM Header.";

    const uint32_t header = dataObject(packet, 1);
    const uint16_t svid = VdmSvid(header);
    if (!VdmStructured(header))
        return Format("<Unstructured VDM> VID=%04Xh VendorData=%04Xh(%d)", svid, VdmVendorData(header),
                      int(VdmVendorData(header)));

    const unsigned command = VdmCommand(header);
    std::string text;
    if (command < kCommandNames.size() && kCommandNames[command] != nullptr)
        text += kCommandNames[command];
    else if (command < kCmdFirstSvidSpecific)
        text += Format("(Invalid Command %u)", command);
    else if (svid == kSvidDisplayPort && command == kCmdDisplayPortStatusUpdate)
        text += "DisplayPort Status Update";
    else if (svid == kSvidDisplayPort && command == kCmdDisplayPortConfigure)
        text += "DisplayPort Configure";
    else
        text += Format("SVID Specific Command %u", command);

    text += ' ';
    text += kCommandTypes[VdmCommandType(header)];
    text += ' ';
    text += Format("(SVID=%s)", SvidName(svid).c_str());

    const unsigned position = VdmObjectPosition(header);
    text += position == kObjectPositionExitAll ? std::string("(Exit all Active Modes)")
                                               : Format("(Object Position=%u)", position);

    switch (VdmVersionMajor(header)) {
    case 0:
        text += "(Ver.1.0)";
        break;
    case 1:
        text += kVersion2Minors[VdmVersionMinor(header)];
        break;
    default:
        text += "(Unknown Ver.)";
        break;
    }

    if (objects < 2)
        return text;
    switch (command) {
    case kCmdDiscoverIdentity:
        AppendDiscoverIdentity(text, packet, objects);
        break;
    case kCmdDiscoverSvids:
        AppendDiscoverSvids(text, packet, objects);
        break;
    case kCmdDiscoverModes:
        for (int n = 2; n <= objects; ++n)
            text += Format("(Mode%d=%08Xh)", n - 1, dataObject(packet, n));
        break;
    case kCmdAttention:
        if (svid == kSvidDisplayPort) {
            const uint32_t status = dataObject(packet, 2);
            text += DpHpdHigh(status) ? "(HPD_High)" : "(HPD_Low)";
            if (DpIrqHpd(status))
                text += "(IRQ_HPD)";
        }
        break;
    default:
        break;
    }
    return text;
}

}  // namespace kovaro
