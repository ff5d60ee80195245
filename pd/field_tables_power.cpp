// The power data objects of sources and sinks and the request data objects.
// Field names are the field list's texts, letter for letter, slips included.
#include "pd/field_table.h"

namespace kovaro {
namespace {

using namespace field_data;

// ---- Source PDOs (Source_Capabilities, EPR_Source_Capabilities, the PDO copy in EPR_Request)

// Fixed supply PDO, source (B31-30 = 00, revision field 2 or 3 (always in EPR messages))
constexpr FieldRow kFixedSupplyPdoSourceRows[] = {
    Bits(30, 31, "Fixed supply", 8),
    Bit(29, "Dual-Role Power"),
    Bit(28, "USB Suspend Supported"),
    Bit(27, "Unconstrained Powered"),
    Bit(26, "USB Communications Capable"),
    Bit(25, "Dual-Role Data"),
    Bit(24, "Unchunked Extended Messages Supported"),
    Bit(23, "EPR Mode Capable"),
    Bit(22, "Reserved"),
    Bits(20, 21, "Peak Current"),
    Bits(10, 19, "Voltage in 50mV units", 9),
    Bits(0, 9, "Maximum Current in 10mA units", 10),
};

// Fixed supply PDO, source, revision 2 (B31-30 = 00, revision field 0 or 1)
constexpr FieldRow kFixedSupplyPdoSourceRevision2Rows[] = {
    Bits(30, 31, "Fixed supply", 11),
    Bit(29, "Dual-Role Power"),
    Bit(28, "USB Suspend Supported"),
    Bit(27, "Unconstrained Powered"),
    Bit(26, "USB Communications Capable"),
    Bit(25, "Dual-Role Data"),
    Bits(22, 24, "Reserved"),
    Bits(20, 21, "Peak Current"),
    Bits(10, 19, "Voltage in 50mV units", 9),
    Bits(0, 9, "Maximum Current in 10mA units", 10),
};

// Battery PDO, source (B31-30 = 01)
constexpr FieldRow kBatteryPdoSourceRows[] = {
    Bits(30, 31, "Battery", 8),
    Bits(20, 29, "Maximum Voltage in 50mV units", 9),
    Bits(10, 19, "Minimum Voltage in 50mV units", 9),
    Bits(0, 9, "Maximum Allowable Power in 250mW units", 12),
};

// Variable supply PDO, source (B31-30 = 10)
constexpr FieldRow kVariableSupplyPdoSourceRows[] = {
    Bits(30, 31, "Variable Supply (non-Battery)", 8),
    Bits(20, 29, "Maximum Voltage in 50mV units", 9),
    Bits(10, 19, "Minimum Voltage in 50mV units", 9),
    Bits(0, 9, "Maximum Current in 10mA units", 10),
};

// SPR PPS APDO, source (B31-30 = 11, B29-28 = 00)
constexpr FieldRow kSprPpsApdoSourceRows[] = {
    Bits(30, 31, "Augmented Power Data Object (APDO)", 8),
    Bits(28, 29, "SPR Programmable Power Supply", 13),
    Bit(27, "PPS Power Limited"),
    Bits(25, 26, "Reserved"),
    Bits(17, 24, "Maximum Voltage in 100mV increments", 14),
    Bit(16, "Reserved"),
    Bits(8, 15, "Minimum Voltage in 100mV increments", 14),
    Bit(7, "Reserved"),
    Bits(0, 6, "Maximum Current in 50mA increments", 15),
};

// EPR AVS APDO, source (B31-30 = 11, B29-28 = 01)
constexpr FieldRow kEprAvsApdoSourceRows[] = {
    Bits(30, 31, "Augmented Power Data Object (APDO)", 8),
    Bits(28, 29, "EPR Adjustable Voltage Supply", 13),
    Bits(26, 27, "Peak Current"),
    Bits(17, 25, "Maximum Voltage in 100mV increments", 14),
    Bit(16, "Reserved"),
    Bits(8, 15, "Minimum Voltage in 100mV increments", 14),
    Bits(0, 7, "PDP in 1W increments", 16),
};

// SPR AVS APDO, source (B31-30 = 11, B29-28 = 10)
constexpr FieldRow kSprAvsApdoSourceRows[] = {
    Bits(30, 31, "Augmented Power Data Object (APDO)", 8),
    Bits(28, 29, "SPR Adjustable Voltage Supply", 13),
    Bits(26, 27, "Peak Current"),
    Bits(20, 25, "Reserved"),
    Bits(10, 19, "For 9V - 15V range: Maximum Current in 10mA units equal to the Maximum Current field of the 15V Fixed Source PDO", 10),
    Bits(0, 9, "For 15V - 20V range: Maximum Current in 10mA units equal to the Maximum Current field of the 20V Fixed Source PDO, set to 0 if the Maximum voltage in the SPR AVS range is 15V", 10),
};

// Unknown APDO, source (B31-30 = 11, B29-28 = 11)
constexpr FieldRow kUnknownApdoSourceRows[] = {
    Bits(30, 31, "Augmented Power Data Object (APDO)", 8),
    Bits(28, 29, "Unknown APDO", 13),
    Bits(0, 27, "Reserved"),
};

// ---- Sink PDOs (Sink_Capabilities, EPR_Sink_Capabilities)

// Fixed supply PDO, sink (B31-30 = 00, revision field 2 or 3 (always in EPR messages))
constexpr FieldRow kFixedSupplyPdoSinkRows[] = {
    Bits(30, 31, "Fixed supply", 8),
    Bit(29, "Dual-Role Power"),
    Bit(28, "Higher Capability"),
    Bit(27, "Unconstrained Powered"),
    Bit(26, "USB Communications Capable"),
    Bit(25, "Dual-Role Data"),
    Bits(23, 24, "Fast Role Swap required USB Type-C Current", 17),
    Bits(20, 22, "Reserved"),
    Bits(10, 19, "Voltage in 50mV units", 9),
    Bits(0, 9, "Operational Current in 10mA units", 10),
};

// Fixed supply PDO, sink, revision 2 (B31-30 = 00, revision field 0 or 1)
constexpr FieldRow kFixedSupplyPdoSinkRevision2Rows[] = {
    Bits(30, 31, "Fixed supply", 11),
    Bit(29, "Dual-Role Power"),
    Bit(28, "Higher Capability"),
    Bit(27, "Unconstrained Powered"),
    Bit(26, "USB Communications Capable"),
    Bit(25, "Dual-Role Data"),
    Bits(20, 24, "Reserved"),
    Bits(10, 19, "Voltage in 50mV units", 9),
    Bits(0, 9, "Operational Current in 10mA units", 10),
};

// Battery PDO, sink (B31-30 = 01)
constexpr FieldRow kBatteryPdoSinkRows[] = {
    Bits(30, 31, "Battery", 8),
    Bits(20, 29, "Maximum Voltage in 50mV units", 9),
    Bits(10, 19, "Minimum Voltage in 50mV units", 9),
    Bits(0, 9, "Operational Power in 250mW units", 12),
};

// Variable supply PDO, sink (B31-30 = 10)
constexpr FieldRow kVariableSupplyPdoSinkRows[] = {
    Bits(30, 31, "Variable Supply (non-Battery)", 8),
    Bits(20, 29, "Maximum Voltage in 50mV units", 9),
    Bits(10, 19, "Minimum Voltage in 50mV units", 9),
    Bits(0, 9, "Operational Current in 10mA units", 10),
};

// SPR PPS APDO, sink (B31-30 = 11, B29-28 = 00)
constexpr FieldRow kSprPpsApdoSinkRows[] = {
    Bits(30, 31, "Augmented Power Data Object (APDO)", 8),
    Bits(28, 29, "SPR Programmable Power Supply", 18),
    Bits(25, 27, "Reserved"),
    Bits(17, 24, "Maximum Voltage in 100mV increments", 14),
    Bit(16, "Reserved"),
    Bits(8, 15, "Minimum Voltage in 100mV increments", 14),
    Bit(7, "Reserved"),
    Bits(0, 6, "Maximum Current in 50mA increments", 15),
};

// EPR AVS APDO, sink (B31-30 = 11, B29-28 = 01)
constexpr FieldRow kEprAvsApdoSinkRows[] = {
    Bits(30, 31, "Augmented Power Data Object (APDO)", 8),
    Bits(28, 29, "EPR Adjustable Voltage Supply", 18),
    Bits(26, 27, "Reserved"),
    Bits(17, 25, "Maximum Voltage in 100mV increments", 14),
    Bit(16, "Reserved"),
    Bits(8, 15, "Minimum Voltage in 100mV increments", 14),
    Bits(0, 7, "PDP in 1W increments", 16),
};

// SPR AVS APDO, sink (B31-30 = 11, B29-28 = 10)
constexpr FieldRow kSprAvsApdoSinkRows[] = {
    Bits(30, 31, "Augmented Power Data Object (APDO)", 8),
    Bits(28, 29, "SPR Adjustable Voltage Supply", 18),
    Bits(20, 27, "Reserved"),
    Bits(10, 19, "For 9V-15V range: Maximum Current in 10mA units equal to the Maximum Current field of the 15V Fixed Supply PDO", 10),
    Bits(0, 9, "For 15V-20V range: Maximum Current in 10mA units equal to the Maximum Current field of the 20V Fixed Supply PDO, set to 0 if the Maximum voltage in the SPR AVS range is 15V", 10),
};

// Unknown APDO, sink (B31-30 = 11, B29-28 = 11)
constexpr FieldRow kUnknownApdoSinkRows[] = {
    Bits(30, 31, "Augmented Power Data Object (APDO)", 8),
    Bits(28, 29, "Unknown APDO", 18),
    Bits(0, 27, "Reserved"),
};

// ---- Request data objects (Request, EPR_Request)

// RDO for a fixed or variable supply (GiveBack (B27) clear; Request with revision field 2 or 3, or any EPR_Request)
constexpr FieldRow kRdoFixedOrVariableSupplyRows[] = {
    Bits(28, 31, "Object position"),
    Bit(27, "GiveBack flag (Deprecated)"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bit(23, "Unchunked Extended Messages Supported"),
    Bit(22, "EPR Mode Capable"),
    Bits(20, 21, "Reserved"),
    Bits(10, 19, "Operating current in 10mA units", 10),
    Bits(0, 9, "Maximum Operating Current 10mA units", 10),
};

// RDO for a fixed or variable supply, revision 2 (GiveBack clear; Request with revision field 0 or 1)
constexpr FieldRow kRdoFixedOrVariableSupplyRevision2Rows[] = {
    Bit(31, "Reserved"),
    Bits(28, 30, "Object position"),
    Bit(27, "GiveBack flag=0"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bits(20, 23, "Reserved"),
    Bits(10, 19, "Operating current in 10mA units", 10),
    Bits(0, 9, "Maximum Operating Current 10mA units", 10),
};

// RDO for a fixed or variable supply, GiveBack (GiveBack set; Request with revision field 2 or 3, or any EPR_Request)
constexpr FieldRow kRdoFixedOrVariableSupplyGiveBackRows[] = {
    Bits(28, 31, "Object position"),
    Bit(27, "GiveBack flag (Deprecated)"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bit(23, "Unchunked Extended Messages Supported"),
    Bit(22, "EPR Mode Capable"),
    Bits(20, 21, "Reserved"),
    Bits(10, 19, "Operating current in 10mA units", 10),
    Bits(0, 9, "Minimum Operating Current 10mA units", 10),
};

// RDO for a fixed or variable supply, GiveBack, revision 2 (GiveBack set; Request with revision field 0 or 1)
constexpr FieldRow kRdoFixedOrVariableSupplyGiveBackRevision2Rows[] = {
    Bit(31, "Reserved"),
    Bits(28, 30, "Object position"),
    Bit(27, "GiveBack flag=1"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bits(20, 23, "Reserved"),
    Bits(10, 19, "Operating current in 10mA units", 10),
    Bits(0, 9, "Minimum Operating Current 10mA units", 10),
};

// RDO for a battery supply (GiveBack clear; revision field 2 or 3, or EPR_Request)
constexpr FieldRow kRdoBatterySupplyRows[] = {
    Bits(28, 31, "Object position"),
    Bit(27, "GiveBack flag (Deprecated)"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bit(23, "Unchunked Extended Messages Supported"),
    Bit(22, "EPR Mode Capable"),
    Bits(20, 21, "Reserved"),
    Bits(10, 19, "Operating Power in 250mW units", 12),
    Bits(0, 9, "Maximum Operating Power in 250mW units", 12),
};

// RDO for a battery supply, revision 2 (GiveBack clear; Request with revision field 0 or 1)
constexpr FieldRow kRdoBatterySupplyRevision2Rows[] = {
    Bit(31, "Reserved"),
    Bits(28, 30, "Object position"),
    Bit(27, "GiveBack flag=0"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bits(20, 23, "Reserved"),
    Bits(10, 19, "Operating Power in 250mW units", 12),
    Bits(0, 9, "Maximum Operating Power in 250mW units", 12),
};

// RDO for a battery supply, GiveBack (GiveBack set; revision field 2 or 3, or EPR_Request)
constexpr FieldRow kRdoBatterySupplyGiveBackRows[] = {
    Bits(28, 31, "Object position"),
    Bit(27, "GiveBack flag (Deprecated)"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bit(23, "Unchunked Extended Messages Supported"),
    Bit(22, "EPR Mode Capable"),
    Bits(20, 21, "Reserved"),
    Bits(10, 19, "Operating Power in 250mW units", 12),
    Bits(0, 9, "Minimum Operating Power in 250mW units", 12),
};

// RDO for a battery supply, GiveBack, revision 2 (GiveBack set; Request with revision field 0 or 1)
constexpr FieldRow kRdoBatterySupplyGiveBackRevision2Rows[] = {
    Bit(31, "Reserved"),
    Bits(28, 30, "Object position"),
    Bit(27, "GiveBack flag=1"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bits(20, 23, "Reserved"),
    Bits(10, 19, "Operating Power in 250mW units", 12),
    Bits(0, 9, "Minimum Operating Power in 250mW units", 12),
};

// RDO for an SPR PPS APDO (selected APDO B29-28 = 00)
constexpr FieldRow kRdoSprPpsApdoRows[] = {
    Bits(28, 31, "Object position"),
    Bit(27, "Reserved"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bit(23, "Unchunked Extended Messages Supported"),
    Bit(22, "EPR Mode Capable"),
    Bits(20, 21, "Reserved"),
    Bits(9, 19, "Output Voltage in 20mV units", 19),
    Bits(7, 8, "Reserved"),
    Bits(0, 6, "Operating Current 50mA units", 15),
};

// RDO for an AVS APDO (selected APDO B29-28 = 01 or 10)
constexpr FieldRow kRdoAvsApdoRows[] = {
    Bits(28, 31, "Object position"),
    Bit(27, "Reserved"),
    Bit(26, "Capability Mismatch"),
    Bit(25, "USB Communications Capable"),
    Bit(24, "No USB Suspend"),
    Bit(23, "Unchunked Extended Messages Supported"),
    Bit(22, "EPR Mode Capable"),
    Bit(21, "Reserved"),
    Bits(9, 20, "Output Voltage in 25mV units", 20),
    Bits(7, 8, "Reserved"),
    Bits(0, 6, "Operating Current 50mA units", 15),
};

// RDO for an unknown APDO (selected APDO B29-28 = 11)
constexpr FieldRow kRdoUnknownApdoRows[] = {
    Bit(31, "Reserved"),
    Bits(28, 30, "Object position"),
    Bits(0, 27, "Reserved"),
};

// EPR_Request with fewer than two data objects (EPR_Request, Number of Data Objects below 2)
constexpr FieldRow kEprRequestFewerThanTwoDataObjectsRows[] = {
    Bits(32, 63, "Copy of PDO"),
    Bits(0, 31, "RDO"),
};

constexpr FieldTable kTables[] = {
    {FieldTableId::kFixedSupplyPdoSource, "Fixed supply PDO, source",
     "B31-30 = 00, revision field 2 or 3 (always in EPR messages)", kFixedSupplyPdoSourceRows},
    {FieldTableId::kFixedSupplyPdoSourceRevision2, "Fixed supply PDO, source, revision 2",
     "B31-30 = 00, revision field 0 or 1", kFixedSupplyPdoSourceRevision2Rows},
    {FieldTableId::kBatteryPdoSource, "Battery PDO, source",
     "B31-30 = 01", kBatteryPdoSourceRows},
    {FieldTableId::kVariableSupplyPdoSource, "Variable supply PDO, source",
     "B31-30 = 10", kVariableSupplyPdoSourceRows},
    {FieldTableId::kSprPpsApdoSource, "SPR PPS APDO, source",
     "B31-30 = 11, B29-28 = 00", kSprPpsApdoSourceRows},
    {FieldTableId::kEprAvsApdoSource, "EPR AVS APDO, source",
     "B31-30 = 11, B29-28 = 01", kEprAvsApdoSourceRows},
    {FieldTableId::kSprAvsApdoSource, "SPR AVS APDO, source",
     "B31-30 = 11, B29-28 = 10", kSprAvsApdoSourceRows},
    {FieldTableId::kUnknownApdoSource, "Unknown APDO, source",
     "B31-30 = 11, B29-28 = 11", kUnknownApdoSourceRows},
    {FieldTableId::kFixedSupplyPdoSink, "Fixed supply PDO, sink",
     "B31-30 = 00, revision field 2 or 3 (always in EPR messages)", kFixedSupplyPdoSinkRows},
    {FieldTableId::kFixedSupplyPdoSinkRevision2, "Fixed supply PDO, sink, revision 2",
     "B31-30 = 00, revision field 0 or 1", kFixedSupplyPdoSinkRevision2Rows},
    {FieldTableId::kBatteryPdoSink, "Battery PDO, sink",
     "B31-30 = 01", kBatteryPdoSinkRows},
    {FieldTableId::kVariableSupplyPdoSink, "Variable supply PDO, sink",
     "B31-30 = 10", kVariableSupplyPdoSinkRows},
    {FieldTableId::kSprPpsApdoSink, "SPR PPS APDO, sink",
     "B31-30 = 11, B29-28 = 00", kSprPpsApdoSinkRows},
    {FieldTableId::kEprAvsApdoSink, "EPR AVS APDO, sink",
     "B31-30 = 11, B29-28 = 01", kEprAvsApdoSinkRows},
    {FieldTableId::kSprAvsApdoSink, "SPR AVS APDO, sink",
     "B31-30 = 11, B29-28 = 10", kSprAvsApdoSinkRows},
    {FieldTableId::kUnknownApdoSink, "Unknown APDO, sink",
     "B31-30 = 11, B29-28 = 11", kUnknownApdoSinkRows},
    {FieldTableId::kRdoFixedOrVariableSupply, "RDO for a fixed or variable supply",
     "GiveBack (B27) clear; Request with revision field 2 or 3, or any EPR_Request", kRdoFixedOrVariableSupplyRows},
    {FieldTableId::kRdoFixedOrVariableSupplyRevision2, "RDO for a fixed or variable supply, revision 2",
     "GiveBack clear; Request with revision field 0 or 1", kRdoFixedOrVariableSupplyRevision2Rows},
    {FieldTableId::kRdoFixedOrVariableSupplyGiveBack, "RDO for a fixed or variable supply, GiveBack",
     "GiveBack set; Request with revision field 2 or 3, or any EPR_Request", kRdoFixedOrVariableSupplyGiveBackRows},
    {FieldTableId::kRdoFixedOrVariableSupplyGiveBackRevision2, "RDO for a fixed or variable supply, GiveBack, revision 2",
     "GiveBack set; Request with revision field 0 or 1", kRdoFixedOrVariableSupplyGiveBackRevision2Rows},
    {FieldTableId::kRdoBatterySupply, "RDO for a battery supply",
     "GiveBack clear; revision field 2 or 3, or EPR_Request", kRdoBatterySupplyRows},
    {FieldTableId::kRdoBatterySupplyRevision2, "RDO for a battery supply, revision 2",
     "GiveBack clear; Request with revision field 0 or 1", kRdoBatterySupplyRevision2Rows},
    {FieldTableId::kRdoBatterySupplyGiveBack, "RDO for a battery supply, GiveBack",
     "GiveBack set; revision field 2 or 3, or EPR_Request", kRdoBatterySupplyGiveBackRows},
    {FieldTableId::kRdoBatterySupplyGiveBackRevision2, "RDO for a battery supply, GiveBack, revision 2",
     "GiveBack set; Request with revision field 0 or 1", kRdoBatterySupplyGiveBackRevision2Rows},
    {FieldTableId::kRdoSprPpsApdo, "RDO for an SPR PPS APDO",
     "selected APDO B29-28 = 00", kRdoSprPpsApdoRows},
    {FieldTableId::kRdoAvsApdo, "RDO for an AVS APDO",
     "selected APDO B29-28 = 01 or 10", kRdoAvsApdoRows},
    {FieldTableId::kRdoUnknownApdo, "RDO for an unknown APDO",
     "selected APDO B29-28 = 11", kRdoUnknownApdoRows},
    {FieldTableId::kEprRequestFewerThanTwoDataObjects, "EPR_Request with fewer than two data objects",
     "EPR_Request, Number of Data Objects below 2", kEprRequestFewerThanTwoDataObjectsRows},
};

static_assert(TablesInIdOrder(kTables, FieldTableId::kFixedSupplyPdoSource));

}  // namespace

std::span<const FieldTable> PowerFieldTables() { return kTables; }

}  // namespace kovaro
