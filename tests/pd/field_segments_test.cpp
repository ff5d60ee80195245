#include "pd/field_segments.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pd/field_decoder.h"
#include "pd/message_types.h"
#include "tests/pd/field_message_builder.h"

namespace kovaro {
namespace {

using namespace test;

using Layout = std::vector<std::pair<int32_t, std::string>>;

Layout LayoutOf(const FieldSegments& segments)
{
    Layout layout;
    for (const FieldSegment& segment : segments.Segments())
        layout.emplace_back(segment.base, segment.table ? std::string(segment.table->title) : "(no table)");
    return layout;
}

const FieldRow& RowNamed(const FieldSegment& segment, std::string_view name)
{
    for (const FieldRow& row : segment.table->rows)
        if (row.name == name)
            return row;
    ADD_FAILURE() << "no row " << name << " in " << segment.table->title;
    return segment.table->rows.front();
}

// The value list the header's Message Type row is described by.
int MessageTypeList(const FieldSegments& segments)
{
    return segments[0].ValueListOf(RowNamed(segments[0], "Message Type"));
}

std::string DescribeMessageType(const CCCPacket& packet, const FieldSegments& segments)
{
    const FieldRow& row = RowNamed(segments[0], "Message Type");
    const uint32_t value = ShownData::Message(packet).Value(row.bitOffset, row.bitLength);
    return DescribeValue(value, segments[0].ValueListFor(row));
}

struct SegmentCase {
    const char* name;
    std::function<CCCPacket()> make;
    bool blockMode;
    Layout expected;
};

const std::string kSop20 = "SOP header, revision 1.0 or 2.0";
const std::string kSop30 = "SOP header, revision 3.0";
const std::string kSop30Ext = "SOP header, revision 3.0, extended";
const std::string kCable20 = "Cable header, revision 1.0 or 2.0";
const std::string kCable30 = "Cable header, revision 3.0";
const std::string kCable30Ext = "Cable header, revision 3.0, extended";
const std::string kExtHeader = "Extended message header";

Layout Pdos(int32_t base, int count, const std::vector<std::string>& titles)
{
    Layout layout;
    for (int k = 0; k < count; ++k)
        layout.emplace_back(base + 32 * k, titles.at(size_t(k)));
    return layout;
}

Layout Join(Layout a, const Layout& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

CCCPacket SourceCaps(uint16_t revision)
{
    return Decoded(kOsSop, DataBytes(kDataSourceCapabilities, kSource, revision,
                                     {FixedPdo(5000, 3000), BatteryPdo(20000, 5000, 45000),
                                      VariablePdo(12000, 5000, 2000), Apdo(0), Apdo(1), Apdo(2), Apdo(3)}));
}

// A Request answering `caps`, tracked after it so that it links to it.
CCCPacket RequestAfter(const std::vector<uint8_t>& caps, uint32_t rdo, uint16_t revision)
{
    static std::deque<Capture> captures;  // keeps the linked capabilities alive
    Capture& capture = captures.emplace_back();
    capture.Add(kOsSop, caps);
    CCCPacket request = capture.Add(kOsSop, DataBytes(kDataRequest, 0, revision, {rdo}));
    EXPECT_NE(request.requestedCaps, nullptr);
    return request;
}

std::vector<uint8_t> CapsBytes()
{
    return DataBytes(kDataSourceCapabilities, kSource, kRev30,
                     {FixedPdo(5000, 3000), VariablePdo(12000, 5000, 2000), BatteryPdo(20000, 5000, 45000),
                      Apdo(0), Apdo(1), Apdo(2), Apdo(3)});
}

CCCPacket Vdm(uint32_t orderedSet, uint16_t flags, std::initializer_list<uint32_t> objects, uint16_t revision = kRev30)
{
    return Decoded(orderedSet, DataBytes(kDataVendorDefined, flags, revision, objects));
}

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes) { return bytes; }

std::vector<uint8_t> PdoBytes(std::initializer_list<uint32_t> pdos)
{
    std::vector<uint8_t> bytes;
    for (uint32_t pdo : pdos)
        WriteLe32(bytes, pdo);
    return bytes;
}

const std::vector<SegmentCase>& Cases()
{
    static const std::vector<SegmentCase> cases = {
        {"control rev 2.0", [] { return Decoded(kOsSop, DataBytes(kCtrlAccept, kSource, kRev20, {})); }, false,
         {{0, kSop20}}},
        {"control rev 3.0", [] { return Decoded(kOsSop, DataBytes(kCtrlAccept, kSource, kRev30, {})); }, false,
         {{0, kSop30}}},
        {"hard reset", [] { return Decoded(kOsHardReset, {}); }, false, {{0, "(no table)"}}},
        {"cable reset", [] { return Decoded(kOsCableReset, {}); }, false, {{0, "(no table)"}}},
        {"cable control rev 2.0", [] { return Decoded(kOsSopPrime, DataBytes(kCtrlGoodCrc, kPlug, kRev20, {})); },
         false, {{0, kCable20}}},
        {"cable control rev 3.0 on SOP''",
         [] { return Decoded(kOsSopDoublePrime, DataBytes(kCtrlGoodCrc, 0, kRev30, {})); }, false, {{0, kCable30}}},
        {"source caps rev 2.0", [] { return SourceCaps(kRev20); }, false,
         Join({{0, kSop20}},
              Pdos(16, 7,
                   {"Fixed supply PDO, source, revision 2", "Battery PDO, source", "Variable supply PDO, source",
                    "SPR PPS APDO, source", "EPR AVS APDO, source", "SPR AVS APDO, source",
                    "Unknown APDO, source"}))},
        {"source caps rev 3.0", [] { return SourceCaps(kRev30); }, false,
         Join({{0, kSop30}},
              Pdos(16, 7,
                   {"Fixed supply PDO, source", "Battery PDO, source", "Variable supply PDO, source",
                    "SPR PPS APDO, source", "EPR AVS APDO, source", "SPR AVS APDO, source",
                    "Unknown APDO, source"}))},
        // Seven segments even for one object: the field list's range hides the rest.
        {"source caps with one PDO",
         [] { return Decoded(kOsSop, DataBytes(kDataSourceCapabilities, kSource, kRev30, {FixedPdo(5000, 900)})); },
         false,
         Join({{0, kSop30}}, Pdos(16, 7, std::vector<std::string>(7, "Fixed supply PDO, source")))},
        {"sink caps rev 2.0",
         [] {
             return Decoded(kOsSop, DataBytes(kDataSinkCapabilities, 0, kRev20, {FixedPdo(5000, 900), Apdo(0)}));
         },
         false,
         Join({{0, kSop20}}, Pdos(16, 7,
                                  {"Fixed supply PDO, sink, revision 2", "SPR PPS APDO, sink",
                                   "Fixed supply PDO, sink, revision 2", "Fixed supply PDO, sink, revision 2",
                                   "Fixed supply PDO, sink, revision 2", "Fixed supply PDO, sink, revision 2",
                                   "Fixed supply PDO, sink, revision 2"}))},
        {"request without linked caps",
         [] { return Decoded(kOsSop, DataBytes(kDataRequest, 0, kRev30, {Rdo(1)})); }, false, {{0, kSop30}}},
        {"request fixed rev 3.0", [] { return RequestAfter(CapsBytes(), Rdo(1), kRev30); }, false,
         {{0, kSop30}, {16, "RDO for a fixed or variable supply"}}},
        {"request fixed rev 2.0", [] { return RequestAfter(CapsBytes(), Rdo(1), kRev20); }, false,
         {{0, kSop20}, {16, "RDO for a fixed or variable supply, revision 2"}}},
        {"request variable GiveBack rev 3.0", [] { return RequestAfter(CapsBytes(), Rdo(2, true), kRev30); }, false,
         {{0, kSop30}, {16, "RDO for a fixed or variable supply, GiveBack"}}},
        {"request fixed GiveBack rev 2.0", [] { return RequestAfter(CapsBytes(), Rdo(1, true), kRev20); }, false,
         {{0, kSop20}, {16, "RDO for a fixed or variable supply, GiveBack, revision 2"}}},
        {"request battery rev 3.0", [] { return RequestAfter(CapsBytes(), Rdo(3), kRev30); }, false,
         {{0, kSop30}, {16, "RDO for a battery supply"}}},
        {"request battery rev 2.0", [] { return RequestAfter(CapsBytes(), Rdo(3), kRev20); }, false,
         {{0, kSop20}, {16, "RDO for a battery supply, revision 2"}}},
        {"request battery GiveBack rev 3.0", [] { return RequestAfter(CapsBytes(), Rdo(3, true), kRev30); }, false,
         {{0, kSop30}, {16, "RDO for a battery supply, GiveBack"}}},
        {"request battery GiveBack rev 2.0", [] { return RequestAfter(CapsBytes(), Rdo(3, true), kRev20); }, false,
         {{0, kSop20}, {16, "RDO for a battery supply, GiveBack, revision 2"}}},
        {"request SPR PPS", [] { return RequestAfter(CapsBytes(), Rdo(4), kRev30); }, false,
         {{0, kSop30}, {16, "RDO for an SPR PPS APDO"}}},
        {"request EPR AVS", [] { return RequestAfter(CapsBytes(), Rdo(5), kRev30); }, false,
         {{0, kSop30}, {16, "RDO for an AVS APDO"}}},
        {"request SPR AVS", [] { return RequestAfter(CapsBytes(), Rdo(6), kRev30); }, false,
         {{0, kSop30}, {16, "RDO for an AVS APDO"}}},
        {"request unknown APDO", [] { return RequestAfter(CapsBytes(), Rdo(7), kRev30); }, false,
         {{0, kSop30}, {16, "RDO for an unknown APDO"}}},
        {"request position beyond the caps",
         [] {
             return RequestAfter(DataBytes(kDataSourceCapabilities, kSource, kRev30, {FixedPdo(5000, 3000)}),
                                 Rdo(2), kRev30);
         },
         false, {{0, kSop30}}},
        {"request position 0", [] { return RequestAfter(CapsBytes(), Rdo(0), kRev30); }, false, {{0, kSop30}}},
        {"BIST", [] { return Decoded(kOsSop, DataBytes(kDataBist, 0, kRev30, {5u << 28})); }, false,
         {{0, kSop30}, {16, "BIST data object"}}},
        {"Battery_Status", [] { return Decoded(kOsSop, DataBytes(kDataBatteryStatus, 0, kRev30, {0})); }, false,
         {{0, kSop30}, {16, "Battery Status data object"}}},
        {"Alert", [] { return Decoded(kOsSop, DataBytes(kDataAlert, 0, kRev30, {0})); }, false,
         {{0, kSop30}, {16, "Alert data object"}}},
        {"Get_Country_Info", [] { return Decoded(kOsSop, DataBytes(kDataGetCountryInfo, 0, kRev30, {0})); }, false,
         {{0, kSop30}, {16, "Country code data object"}}},
        {"Enter_USB", [] { return Decoded(kOsSop, DataBytes(kDataEnterUsb, 0, kRev30, {0})); }, false,
         {{0, kSop30}, {16, "Enter_USB data object"}}},
        {"EPR_Mode", [] { return Decoded(kOsSop, DataBytes(kDataEprMode, 0, kRev30, {0})); }, false,
         {{0, kSop30}, {16, "EPR mode data object"}}},
        {"Source_Info", [] { return Decoded(kOsSop, DataBytes(kDataSourceInfo, 0, kRev30, {0})); }, false,
         {{0, kSop30}, {16, "Source information data objects"}}},
        {"Revision", [] { return Decoded(kOsSop, DataBytes(kDataRevision, 0, kRev30, {0})); }, false,
         {{0, kSop30}, {16, "Revision data object"}}},
        {"data type without tables", [] { return Decoded(kOsSop, DataBytes(13, 0, kRev30, {0, 0})); }, false,
         {{0, kSop30}}},
        {"EPR_Request with its PDO",
         [] { return Decoded(kOsSop, DataBytes(kDataEprRequest, 0, kRev20, {Rdo(1, true), BatteryPdo(20000, 5000, 45000)})); },
         false,
         {{0, kSop20}, {16, "RDO for a battery supply, GiveBack"}, {48, "Battery PDO, source"}}},
        {"EPR_Request with a fixed PDO",
         [] { return Decoded(kOsSop, DataBytes(kDataEprRequest, 0, kRev30, {Rdo(1), FixedPdo(28000, 5000)})); },
         false,
         {{0, kSop30}, {16, "RDO for a fixed or variable supply"}, {48, "Fixed supply PDO, source"}}},
        {"EPR_Request with an AVS APDO",
         [] { return Decoded(kOsSop, DataBytes(kDataEprRequest, 0, kRev30, {Rdo(1), Apdo(1)})); }, false,
         {{0, kSop30}, {16, "RDO for an AVS APDO"}, {48, "EPR AVS APDO, source"}}},
        {"EPR_Request with one object",
         [] { return Decoded(kOsSop, DataBytes(kDataEprRequest, 0, kRev30, {Rdo(1)})); }, false,
         {{0, kSop30}, {16, "EPR_Request with fewer than two data objects"}}},

        // Vendor defined messages
        {"unstructured VDM", [] { return Vdm(kOsSop, 0, {0x12340000u, 1, 2}); }, false,
         {{0, kSop30}, {16, "Unstructured VDM header"}}},
        {"VDM 1.0 header", [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 2, 0)}, kRev20); }, false,
         {{0, kSop20}, {16, "Structured VDM header, version 1.0"}, {48, "Discover SVIDs VDOs"}}},
        {"Enter Mode header", [] { return Vdm(kOsSop, 0, {StructuredVdm(0x1234, 4), 7}); }, false,
         {{0, kSop30}, {16, "Structured VDM header, Enter/Exit Mode and Attention"}, {48, "Enter Mode VDOs"}}},
        {"Enter Mode without VDO", [] { return Vdm(kOsSop, 0, {StructuredVdm(0x8087, 4)}); }, false,
         {{0, kSop30}, {16, "Structured VDM header, Enter/Exit Mode and Attention"}}},
        {"TBT3 Enter Mode", [] { return Vdm(kOsSop, 0, {StructuredVdm(0x8087, 4), 7}); }, false,
         {{0, kSop30}, {16, "Structured VDM header, Enter/Exit Mode and Attention"}, {48, "TBT3 Enter Mode VDO"}}},
        {"Exit Mode", [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF01, 5), 7}); }, false,
         {{0, kSop30}, {16, "Structured VDM header, Enter/Exit Mode and Attention"}}},
        {"DisplayPort Attention", [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF01, 6), 0x9A}); }, false,
         {{0, kSop30}, {16, "Structured VDM header, Enter/Exit Mode and Attention"}, {48, "DisplayPort status VDO"}}},
        {"other Attention", [] { return Vdm(kOsSop, 0, {StructuredVdm(0x1234, 6), 1}); }, false,
         {{0, kSop30}, {16, "Structured VDM header, Enter/Exit Mode and Attention"}, {48, "Attention VDOs"}}},
        {"DisplayPort Status Update", [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF01, 16), 1}); }, false,
         {{0, kSop30}, {16, "Structured VDM header"}, {48, "DisplayPort status VDO"}}},
        {"DisplayPort Configure", [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF01, 17), 1}); }, false,
         {{0, kSop30}, {16, "Structured VDM header"}, {48, "DisplayPort configuration VDO"}}},
        {"command 16 of another SVID", [] { return Vdm(kOsSop, 0, {StructuredVdm(0x1234, 16), 1}); }, false,
         {{0, kSop30}, {16, "Structured VDM header"}}},
        {"DisplayPort Configure without VDO", [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF01, 17)}); }, false,
         {{0, kSop30}, {16, "Structured VDM header"}}},
        {"Discover SVIDs", [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 2), 0xFF018087u}); }, false,
         {{0, kSop30}, {16, "Structured VDM header"}, {48, "Discover SVIDs VDOs"}}},
        {"DisplayPort Discover Modes", [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF01, 3), 0x45}); }, false,
         Join({{0, kSop30}, {16, "Structured VDM header"}},
              Pdos(48, 6, std::vector<std::string>(6, "DisplayPort capabilities VDO")))},
        {"TBT3 Discover Modes from a UFP", [] { return Vdm(kOsSop, 0, {StructuredVdm(0x8087, 3), 1}); }, false,
         {{0, kSop30}, {16, "Structured VDM header"}, {48, "TBT3 Discover Modes VDO from a UFP/DFP"}}},
        {"TBT3 Discover Modes from a cable", [] { return Vdm(kOsSopPrime, kPlug, {StructuredVdm(0x8087, 3), 1}); },
         false, {{0, kCable30}, {16, "Structured VDM header"}, {48, "TBT3 Discover Modes VDO from a cable plug"}}},
        {"other Discover Modes", [] { return Vdm(kOsSop, 0, {StructuredVdm(0x1234, 3), 1}); }, false,
         {{0, kSop30}, {16, "Structured VDM header"}, {48, "Discover Modes VDOs"}}},
        {"unnamed command", [] { return Vdm(kOsSop, 0, {StructuredVdm(0x1234, 9), 1}); }, false,
         {{0, kSop30}, {16, "Structured VDM header"}}},

        // Discover Identity, every branch
        {"Discover Identity request", [] { return Vdm(kOsSop, kDfp, {StructuredVdm(0xFF00, 1, 1, 0)}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"}}},
        {"identity of a passive cable",
         [] { return Vdm(kOsSopPrime, kPlug, {StructuredVdm(0xFF00, 1), IdHeader(3), 0, 0, 0}); }, false,
         {{0, kCable30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a cable plug"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "Passive cable VDO"}}},
        {"identity of a passive cable, VDM 1.0",
         [] { return Vdm(kOsSopPrime, kPlug, {StructuredVdm(0xFF00, 1, 0), IdHeader(3), 0, 0, 0}, kRev20); }, false,
         {{0, kCable20},
          {16, "Structured VDM header, version 1.0"},
          {48, "ID Header VDO from a cable plug, VDM 1.0"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "Passive cable VDO, VDM 1.0"}}},
        {"identity of an active cable",
         [] { return Vdm(kOsSopDoublePrime, kPlug, {StructuredVdm(0xFF00, 1), IdHeader(4), 0, 0, 0, 0}); }, false,
         {{0, kCable30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a cable plug"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "Active cable VDO 1"},
          {176, "Active cable VDO 2"}}},
        {"identity of an active cable, VDM 1.0",
         [] { return Vdm(kOsSopPrime, kPlug, {StructuredVdm(0xFF00, 1, 0), IdHeader(4), 0, 0, 0}); }, false,
         {{0, kCable30},
          {16, "Structured VDM header, version 1.0"},
          {48, "ID Header VDO from a cable plug, VDM 1.0"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "Active cable VDO, VDM 1.0"}}},
        {"identity of another cable type",
         [] { return Vdm(kOsSopPrime, kPlug, {StructuredVdm(0xFF00, 1), IdHeader(2), 0, 0, 0}); }, false,
         {{0, kCable30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a cable plug"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"}}},
        {"identity of a hub, UFP VDO first layout",
         [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 1), IdHeader(1), 0, 0, VersionedVdo(0)}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "UFP VDO, first layout"},
          {176, "UFP VDO 2"}}},
        {"identity of a peripheral, UFP VDO second layout",
         [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 1), IdHeader(2), 0, 0, VersionedVdo(2)}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "UFP VDO, second layout"},
          {176, "UFP VDO 2"}}},
        {"identity of a peripheral, UFP VDO third layout",
         [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 1), IdHeader(2), 0, 0, VersionedVdo(3)}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "UFP VDO, third layout"}}},
        {"identity of a hub, VDM 1.0",
         [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 1, 0), IdHeader(1), 0, 0, 0}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header, version 1.0"},
          {48, "ID Header VDO from a UFP/DFP, VDM 1.0"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"}}},
        {"identity of a dual-role product",
         [] {
             return Vdm(kOsSop, 0,
                        {StructuredVdm(0xFF00, 1), IdHeader(2, 2), 0, 0, VersionedVdo(1), 0, VersionedVdo(1)});
         },
         false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "UFP VDO, second layout"},
          {176, "UFP VDO 2"},
          {208, "DFP VDO, second layout"}}},
        {"identity of a dual-role product, third layouts",
         [] {
             return Vdm(kOsSop, kDfp,
                        {StructuredVdm(0xFF00, 1), IdHeader(1, 3), 0, 0, VersionedVdo(3), 0, VersionedVdo(2)});
         },
         false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "UFP VDO, third layout"},
          {208, "DFP VDO, third layout"}}},
        {"identity of a DFP",
         [] { return Vdm(kOsSop, kDfp, {StructuredVdm(0xFF00, 1), IdHeader(0, 2), 0, 0, VersionedVdo(0)}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "DFP VDO, first layout"}}},
        {"identity of a DFP, second layout",
         [] { return Vdm(kOsSop, kDfp, {StructuredVdm(0xFF00, 1), IdHeader(1, 1), 0, 0, VersionedVdo(1)}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "DFP VDO, second layout"}}},
        // A DFP that names no DFP product type has no product type VDO,
        // even with a UFP product type.
        {"identity of a DFP without DFP product type",
         [] { return Vdm(kOsSop, kDfp, {StructuredVdm(0xFF00, 1), IdHeader(2, 0), 0, 0, 0}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"}}},
        {"identity of an alternate mode adapter",
         [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 1), IdHeader(5), 0, 0, 0}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "Alternate mode adapter VDO"}}},
        {"identity of an alternate mode adapter, VDM 1.0",
         [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 1, 0), IdHeader(5), 0, 0, 0}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header, version 1.0"},
          {48, "ID Header VDO from a UFP/DFP, VDM 1.0"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "Alternate mode adapter VDO, VDM 1.0"}}},
        {"identity of a VCONN powered device",
         [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 1), IdHeader(6), 0, 0, 0}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a UFP/DFP"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"},
          {144, "VCONN powered device VDO"}}},
        {"identity of a VCONN powered device, VDM 1.0",
         [] { return Vdm(kOsSop, 0, {StructuredVdm(0xFF00, 1, 0), IdHeader(6), 0, 0, 0}); }, false,
         {{0, kSop30},
          {16, "Structured VDM header, version 1.0"},
          {48, "ID Header VDO from a UFP/DFP, VDM 1.0"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"}}},
        // A debug packet has no header rows, but its data objects still have tables.
        {"identity on SOP'_Debug",
         [] { return Vdm(kOsSopPrimeDebug, kPlug, {StructuredVdm(0xFF00, 1), IdHeader(3), 0, 0, 0}); }, false,
         {{0, "(no table)"},
          {16, "Structured VDM header"},
          {48, "ID Header VDO from a cable plug"},
          {80, "Cert Stat VDO"},
          {112, "Product VDO"}}},

        // Extended messages
        {"unchunked Security_Response keeps its data in the block",
         [] {
             return Capture().Add(kOsSop, ExtendedBytes(kExtSecurityResponse, 0, ExtHeader(6), Bytes({1, 2, 3, 4, 5, 6})));
         },
         false, {{0, kSop30Ext}, {16, kExtHeader}}},
        {"Security_Response without tracking",
         [] { return Decoded(kOsSop, ExtendedBytes(kExtSecurityResponse, 0, ExtHeader(6), Bytes({1, 2, 3, 4, 5, 6}))); },
         false,
         {{0, kSop30Ext}, {16, kExtHeader}, {32, "Security_Response header"}, {48, "Security_Response, response type 02h"}}},
        {"Security_Response block type 02h",
         [] {
             return Capture().Add(kOsSop, ExtendedBytes(kExtSecurityResponse, 0, ExtHeader(6), Bytes({1, 2, 3, 4, 5, 6})));
         },
         true, {{0, "Security_Response header"}, {16, "Security_Response, response type 02h"}}},
        {"Security_Response block type 7Fh",
         [] { return Capture().Add(kOsSop, ExtendedBytes(kExtSecurityResponse, 0, ExtHeader(4), Bytes({1, 0x7F, 0, 0}))); },
         true, {{0, "Security_Response header"}, {16, "Security_Response, response type 7Fh"}}},
        {"Security_Response block of another type",
         [] { return Capture().Add(kOsSop, ExtendedBytes(kExtSecurityResponse, 0, ExtHeader(4), Bytes({1, 0x04, 0, 0}))); },
         true, {{0, "Security_Response header"}}},
        {"Security_Request block type 83h",
         [] { return Capture().Add(kOsSop, ExtendedBytes(kExtSecurityRequest, 0, ExtHeader(4), Bytes({1, 0x83, 0, 0}))); },
         true, {{0, "Security_Request header"}, {16, "Security_Request, request type 83h"}}},
        {"Firmware_Update_Request block type 84h",
         [] {
             return Capture().Add(kOsSop, ExtendedBytes(kExtFirmwareUpdateRequest, 0, ExtHeader(4), Bytes({1, 0x84, 0, 0})));
         },
         true, {{0, "Firmware_Update_Request header"}, {16, "Firmware_Update_Request, request type 84h"}}},
        {"Firmware_Update_Response block type 05h",
         [] {
             return Capture().Add(kOsSop, ExtendedBytes(kExtFirmwareUpdateResponse, 0, ExtHeader(4), Bytes({1, 5, 0, 0})));
         },
         true, {{0, "Firmware_Update_Response header"}, {16, "Firmware_Update_Response, response type 05h"}}},
        {"Status from a cable plug",
         [] { return Capture().Add(kOsSopPrime, ExtendedBytes(kExtStatus, kPlug, ExtHeader(2), Bytes({1, 2}))); },
         true, {{0, "Status data block from a cable plug"}}},
        {"Status from a UFP",
         [] { return Capture().Add(kOsSop, ExtendedBytes(kExtStatus, 0, ExtHeader(2), Bytes({1, 2}))); }, true,
         {{0, "Status data block from a UFP/DFP"}}},
        {"Status on SOP''_Debug",
         [] { return Capture().Add(kOsSopDoublePrimeDebug, ExtendedBytes(kExtStatus, 0, ExtHeader(2), Bytes({1, 2}))); },
         true, {}},
        {"Vendor_Defined_Extended",
         [] { return Capture().Add(kOsSop, ExtendedBytes(kExtVendorDefinedExtended, 0, ExtHeader(4), Bytes({1, 2, 3, 4}))); },
         true, {{0, "Unstructured VDM header"}}},
        {"cable extended message in message mode",
         [] { return Decoded(kOsSopPrime, ExtendedBytes(kExtManufacturerInfo, kPlug, ExtHeader(4), Bytes({1, 2, 3, 4}))); },
         false, {{0, kCable30Ext}, {16, kExtHeader}, {32, "Manufacturer_Info data block"}}},
        {"chunk request for EPR_Source_Capabilities",
         [] {
             return Capture().Add(kOsSop, ExtendedBytes(kExtEprSourceCapabilities, 0, ExtHeader(40, 1, true, true), {}));
         },
         false,
         Join({{0, kSop30Ext}, {16, kExtHeader}}, Pdos(32, 13, std::vector<std::string>(13, "Fixed supply PDO, source")))},
        {"non-extended packet in block mode",
         [] { return Decoded(kOsSop, DataBytes(kDataSourceCapabilities, kSource, kRev30, {FixedPdo(5000, 900)})); },
         true, {}},
        // In block mode a missing block reads as FFFFFFFFh, which is no request
        // type (not even FFh): only the header table applies.
        {"Firmware_Update_Request without a block",
         [] { return Decoded(kOsSop, ExtendedBytes(kExtFirmwareUpdateRequest, 0, ExtHeader(4), Bytes({1, 0x82, 0, 0}))); },
         true, {{0, "Firmware_Update_Request header"}}},
        // A missing block's PDOs read as all ones: unknown APDOs.
        {"EPR_Sink_Capabilities without a block",
         [] { return Decoded(kOsSop, ExtendedBytes(kExtEprSinkCapabilities, 0, ExtHeader(4), PdoBytes({FixedPdo(5000, 100)}))); },
         true, Pdos(0, 13, std::vector<std::string>(13, "Unknown APDO, sink"))},
    };
    return cases;
}

TEST(BuildSegments, LayoutByMessage)
{
    for (const SegmentCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const CCCPacket packet = c.make();
        const FieldSegments segments = BuildSegments(packet, c.blockMode);
        EXPECT_EQ(segments.BlockMode(), c.blockMode);
        EXPECT_EQ(LayoutOf(segments), c.expected);
        for (const FieldSegment& segment : segments.Segments())
            EXPECT_EQ(segment.length, segment.table ? segment.table->TotalBits() : 0);
    }
}

// Chunks of 26 data bytes (seven data objects), the last one shorter.
std::vector<CCCPacket*> AddChunked(Capture& capture, unsigned type, const std::vector<uint8_t>& data)
{
    std::vector<CCCPacket*> chunks;
    const unsigned size = unsigned(data.size());
    for (unsigned offset = 0, chunk = 0; offset < size; offset += 26, ++chunk) {
        const std::vector<uint8_t> part(data.begin() + offset, data.begin() + std::min(size, offset + 26));
        chunks.push_back(&capture.Add(kOsSop, ExtendedBytes(type, kSource, ExtHeader(size, chunk, true), part)));
    }
    return chunks;
}

TEST(BuildSegments, ChunkedEprSourceCapabilitiesInBlockMode)
{
    Capture capture;
    const std::vector<uint8_t> data = PdoBytes({FixedPdo(5000, 3000), FixedPdo(9000, 3000), FixedPdo(15000, 3000),
                                                FixedPdo(20000, 5000), Apdo(0), FixedPdo(28000, 5000), Apdo(1)});
    ASSERT_EQ(data.size(), 28u);
    const std::vector<CCCPacket*> chunks = AddChunked(capture, kExtEprSourceCapabilities, data);
    ASSERT_EQ(chunks.size(), 2u);
    ASSERT_TRUE(chunks[0]->extBuffer);
    EXPECT_EQ(chunks[0]->extBuffer, chunks[1]->extBuffer);
    EXPECT_EQ(chunks[0]->extTotalSize, 28u);

    // 13 segments whatever the size; only the first seven lie in the block.
    Layout expected = Pdos(0, 13, std::vector<std::string>(13, "Fixed supply PDO, source"));
    expected[4].second = "SPR PPS APDO, source";
    expected[6].second = "EPR AVS APDO, source";
    for (const CCCPacket* chunk : chunks) {
        EXPECT_EQ(LayoutOf(BuildSegments(*chunk, true)), expected);
        // In message mode the reassembled data is not described again.
        EXPECT_EQ(LayoutOf(BuildSegments(*chunk, false)), (Layout{{0, kSop30Ext}, {16, kExtHeader}}));
    }
}

struct MessageTypeCase {
    const char* name;
    std::function<CCCPacket()> make;
    int list;
    const char* description;
};

TEST(BuildSegments, MessageTypeListByClassAndRevision)
{
    const MessageTypeCase cases[] = {
        {"control rev 1.0", [] { return Decoded(kOsSop, DataBytes(kCtrlPing, 0, kRev10, {})); }, 1, "Ping"},
        {"control rev 2.0", [] { return Decoded(kOsSop, DataBytes(kCtrlGotoMin, 0, kRev20, {})); }, 1, "GotoMin"},
        {"control rev 3.0", [] { return Decoded(kOsSop, DataBytes(kCtrlPing, 0, kRev30, {})); }, 5,
         "Ping (Depricated)"},
        {"cable control rev 3.0", [] { return Decoded(kOsSopPrime, DataBytes(kCtrlGoodCrc, kPlug, kRev30, {})); }, 5,
         "GoodCRC"},
        {"data rev 2.0", [] { return SourceCaps(kRev20); }, 140, "Source_Capabilities"},
        {"data rev 3.0", [] { return SourceCaps(kRev30); }, 141, "Source_Capabilities"},
        {"cable data rev 2.0", [] { return Vdm(kOsSopPrime, kPlug, {StructuredVdm(0xFF00, 1)}, kRev20); }, 140,
         "Vendor_Defined"},
        {"extended", [] { return Decoded(kOsSop, ExtendedBytes(kExtSecurityResponse, 0, ExtHeader(2), Bytes({1, 2}))); },
         142, "Security_Response"},
        {"cable extended",
         [] { return Decoded(kOsSopPrime, ExtendedBytes(kExtStatus, kPlug, ExtHeader(2), Bytes({1, 2}))); }, 142,
         "Status"},
    };
    for (const MessageTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CCCPacket packet = c.make();
        const FieldSegments segments = BuildSegments(packet, false);
        EXPECT_EQ(MessageTypeList(segments), c.list);
        EXPECT_EQ(DescribeMessageType(packet, segments), c.description);
    }
}

struct CommandCase {
    const char* name;
    uint32_t vdmHeader;
    int list;
};

TEST(BuildSegments, CommandListBySvid)
{
    const CommandCase cases[] = {
        {"DisplayPort Attention", StructuredVdm(0xFF01, 6), 143},
        {"TBT3 Enter Mode", StructuredVdm(0x8087, 4), 42},
        {"DisplayPort Configure", StructuredVdm(0xFF01, 17), 143},
        {"Discover Identity", StructuredVdm(0xFF00, 1), 42},
        {"DisplayPort, VDM 1.0", StructuredVdm(0xFF01, 3, 0), 143},
        {"VDM 1.0", StructuredVdm(0xFF00, 3, 0), 42},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CCCPacket packet = Vdm(kOsSop, 0, {c.vdmHeader, 1});
        const FieldSegments segments = BuildSegments(packet, false);
        ASSERT_GE(segments.Count(), 2u);
        const FieldSegment& vdm = segments[1];
        EXPECT_EQ(vdm.ValueListOf(RowNamed(vdm, "Command")), c.list);
        // The other rows keep their own lists.
        EXPECT_EQ(vdm.ValueListOf(RowNamed(vdm, "VDM Type")), 38);
    }
}

// An Attention on DisplayPort right before a TBT3 Enter Mode: the second
// packet's Command row is described by the plain list, whatever was described before.
TEST(BuildSegments, ChoicesDoNotCarryOverToTheNextPacket)
{
    const CCCPacket attention = Vdm(kOsSop, 0, {StructuredVdm(0xFF01, 16), 1});
    const CCCPacket enter = Vdm(kOsSop, 0, {StructuredVdm(0x8087, 16), 1});
    const FieldSegments first = BuildSegments(attention, false);
    const FieldSegments second = BuildSegments(enter, false);
    const uint32_t command = 16;
    EXPECT_EQ(DescribeValue(command, first[1].ValueListFor(RowNamed(first[1], "Command"))),
              "DisplayPort Status Update");
    EXPECT_EQ(DescribeValue(command, second[1].ValueListFor(RowNamed(second[1], "Command"))), "");
    // The static tables still carry their own lists.
    EXPECT_EQ(RowNamed(second[1], "Command").valueList, 42);
    EXPECT_TRUE(RowNamed(first[0], "Message Type").ValueListPerMessage());
}

// Every row the builder resolves per message is one the tables mark so, or
// the structured VDM headers' Command row.
TEST(BuildSegments, PerMessageRowsExistInTheirTables)
{
    for (FieldTableId id : {FieldTableId::kSopHeaderRevision10Or20, FieldTableId::kSopHeaderRevision30,
                            FieldTableId::kSopHeaderRevision30Extended, FieldTableId::kCableHeaderRevision10Or20,
                            FieldTableId::kCableHeaderRevision30, FieldTableId::kCableHeaderRevision30Extended}) {
        int perMessage = 0;
        for (const FieldRow& row : GetFieldTable(id).rows)
            perMessage += row.ValueListPerMessage() && row.name == "Message Type" && row.bitOffset == 0;
        EXPECT_EQ(perMessage, 1) << GetFieldTable(id).title;
    }
    for (FieldTableId id : {FieldTableId::kStructuredVdmHeaderVersion10,
                            FieldTableId::kStructuredVdmHeaderEnterExitModeAndAttention,
                            FieldTableId::kStructuredVdmHeader}) {
        int commands = 0;
        for (const FieldRow& row : GetFieldTable(id).rows)
            commands += row.name == "Command" && row.bitOffset == 0 && row.bitLength == 5;
        EXPECT_EQ(commands, 1) << GetFieldTable(id).title;
    }
}

// Two packets described at the same time on two threads each get their own
// lists: nothing of one description is kept where the other can see it.
TEST(BuildSegments, ConcurrentPacketsGetTheirOwnLists)
{
    const CCCPacket control = Decoded(kOsSop, DataBytes(kCtrlPing, 0, kRev20, {}));
    const CCCPacket extended =
        Decoded(kOsSop, ExtendedBytes(kExtSecurityResponse, 0, ExtHeader(2), Bytes({1, 2})));
    const CCCPacket displayPort = Vdm(kOsSop, 0, {StructuredVdm(0xFF01, 16), 1});
    const CCCPacket thunderbolt = Vdm(kOsSop, 0, {StructuredVdm(0x8087, 16), 1});
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    auto describe = [&](const CCCPacket& header, const char* type, const CCCPacket& vdm, int commandList) {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < 20000; ++i) {
            const FieldSegments a = BuildSegments(header, false);
            const FieldSegments b = BuildSegments(vdm, false);
            if (DescribeMessageType(header, a) != type)
                ++wrong;
            if (b[1].ValueListOf(RowNamed(b[1], "Command")) != commandList)
                ++wrong;
        }
    };
    std::thread first(describe, std::cref(control), "Ping", std::cref(displayPort), 143);
    std::thread second(describe, std::cref(extended), "Security_Response", std::cref(thunderbolt), 42);
    go = true;
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(FieldSegments, ListHoldsAtMostEighteen)
{
    FieldSegments segments;
    segments.Clear(false);
    for (int i = 0; i < 25; ++i)
        segments.Add(32 * i, FieldTableId::kBistDataObject);
    EXPECT_EQ(segments.Count(), kMaxFieldSegments);
    EXPECT_EQ(segments[kMaxFieldSegments - 1].base, 32 * int32_t(kMaxFieldSegments - 1));
    segments.Clear(true);
    EXPECT_EQ(segments.Count(), 0u);
    EXPECT_TRUE(segments.BlockMode());
}

// Bad input: any header bits, short or empty messages, a block smaller than
// announced. Building never reads outside the data (the sanitizer build
// checks) and always leaves a header segment in message mode.
TEST(BuildSegments, AnyHeaderBitsAreSafe)
{
    for (uint32_t os : {kOsSop, kOsSopPrime, kOsSopDoublePrime, kOsSopPrimeDebug, kOsHardReset, kOsUnknown}) {
        for (uint32_t header = 0; header <= 0xFFFF; header += 7) {
            CCCPacket packet = HeaderPacket(os, uint16_t(header));
            packet.msgByteCount = int32_t(header % 9);
            for (size_t i = 2; i < packet.msgBytes.size(); ++i)
                packet.msgBytes[i] = uint8_t(header * 31 + i * 17);
            if (header % 3 == 0) {
                packet.extBuffer = SharedBytes::Make(std::vector<uint8_t>(size_t(header % 5)));
                packet.extTotalSize = header % 600;
                packet.extChunkLength = int32_t(header % 2);
            }
            const FieldSegments message = BuildSegments(packet, false);
            ASSERT_GE(message.Count(), 1u);
            ASSERT_LE(message.Count(), kMaxFieldSegments);
            EXPECT_EQ(message[0].base, 0);
            const FieldSegments block = BuildSegments(packet, true);
            ASSERT_LE(block.Count(), kMaxFieldSegments);
        }
    }
}

}  // namespace
}  // namespace kovaro
