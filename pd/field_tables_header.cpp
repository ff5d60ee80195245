// The message headers, chosen by ordered set and revision, and the extended
// message header.
// Field names are the field list's texts, letter for letter, slips included.
#include "pd/field_table.h"

namespace kovaro {
namespace {

using namespace field_data;

// ---- Message headers and the extended message header

// SOP header, revision 1.0 or 2.0 (ordered set SOP, revision field 0 or 1)
constexpr FieldRow kSopHeaderRevision10Or20Rows[] = {
    Bits(0, 3, "Message Type", kPerMessage),
    Bit(4, "Reserved"),
    Bit(5, "Port Data Role", 2),
    Bits(6, 7, "Specification Revision", 3),
    Bit(8, "Port Power Role", 4),
    Bits(9, 11, "MessageID"),
    Bits(12, 14, "Number of Data Objects"),
    Bit(15, "Reserved"),
    Bits(16, 47, "Data Object #1"),
    Bits(48, 79, "Data Object #2"),
    Bits(80, 111, "Data Object #3"),
    Bits(112, 143, "Data Object #4"),
    Bits(144, 175, "Data Object #5"),
    Bits(176, 207, "Data Object #6"),
    Bits(208, 239, "Data Object #7"),
};

// SOP header, revision 3.0 (ordered set SOP, revision field 2 or 3, not extended)
constexpr FieldRow kSopHeaderRevision30Rows[] = {
    Bits(0, 4, "Message Type", kPerMessage),
    Bit(5, "Port Data Role", 2),
    Bits(6, 7, "Specification Revision", 3),
    Bit(8, "Port Power Role", 4),
    Bits(9, 11, "MessageID"),
    Bits(12, 14, "Number of Data Objects"),
    Bit(15, "Extended", 6),
    Bits(16, 47, "Data Object #1"),
    Bits(48, 79, "Data Object #2"),
    Bits(80, 111, "Data Object #3"),
    Bits(112, 143, "Data Object #4"),
    Bits(144, 175, "Data Object #5"),
    Bits(176, 207, "Data Object #6"),
    Bits(208, 239, "Data Object #7"),
};

// SOP header, revision 3.0, extended (ordered set SOP, revision field 2 or 3, extended)
constexpr FieldRow kSopHeaderRevision30ExtendedRows[] = {
    Bits(0, 4, "Message Type", kPerMessage),
    Bit(5, "Port Data Role", 2),
    Bits(6, 7, "Specification Revision", 3),
    Bit(8, "Port Power Role", 4),
    Bits(9, 11, "MessageID"),
    Bits(12, 14, "Number of Data Objects"),
    Bit(15, "Extended", 6),
    Bits(16, 24, "Data Size"),
    Bit(25, "Reserved"),
    Bit(26, "Request Chunk"),
    Bits(27, 30, "Chunk Number"),
    Bit(31, "Chunked"),
    Bits(32, 2111, "Extended Data"),
};

// Cable header, revision 1.0 or 2.0 (ordered set SOP' or SOP'', revision field 0 or 1)
constexpr FieldRow kCableHeaderRevision10Or20Rows[] = {
    Bits(0, 3, "Message Type", kPerMessage),
    Bit(4, "Reserved"),
    Bit(5, "Reserved"),
    Bits(6, 7, "Specification Revision", 3),
    Bit(8, "Cable Plug", 7),
    Bits(9, 11, "MessageID"),
    Bits(12, 14, "Number of Data Objects"),
    Bit(15, "Reserved"),
    Bits(16, 47, "Data Object #1"),
    Bits(48, 79, "Data Object #2"),
    Bits(80, 111, "Data Object #3"),
    Bits(112, 143, "Data Object #4"),
    Bits(144, 175, "Data Object #5"),
    Bits(176, 207, "Data Object #6"),
    Bits(208, 239, "Data Object #7"),
};

// Cable header, revision 3.0 (ordered set SOP' or SOP'', revision field 2 or 3, header bit 15 clear)
constexpr FieldRow kCableHeaderRevision30Rows[] = {
    Bits(0, 4, "Message Type", kPerMessage),
    Bit(5, "Reserved"),
    Bits(6, 7, "Specification Revision", 3),
    Bit(8, "Cable Plug", 7),
    Bits(9, 11, "MessageID"),
    Bits(12, 14, "Number of Data Objects"),
    Bit(15, "Extended", 6),
    Bits(16, 47, "Data Object #1"),
    Bits(48, 79, "Data Object #2"),
    Bits(80, 111, "Data Object #3"),
    Bits(112, 143, "Data Object #4"),
    Bits(144, 175, "Data Object #5"),
    Bits(176, 207, "Data Object #6"),
    Bits(208, 239, "Data Object #7"),
};

// Cable header, revision 3.0, extended (ordered set SOP' or SOP'', revision field 2 or 3, header bit 15 set)
constexpr FieldRow kCableHeaderRevision30ExtendedRows[] = {
    Bits(0, 4, "Message Type", kPerMessage),
    Bit(5, "Reserved"),
    Bits(6, 7, "Specification Revision", 3),
    Bit(8, "Cable Plug", 7),
    Bits(9, 11, "MessageID"),
    Bits(12, 14, "Number of Data Objects"),
    Bit(15, "Extended", 6),
    Bits(16, 24, "Data Size"),
    Bit(25, "Reserved"),
    Bit(26, "Request Chunk"),
    Bits(27, 30, "Chunk Number"),
    Bit(31, "Chunked"),
    Bits(32, 2111, "Extended Data"),
};

// Extended message header (extended messages, second segment at bit 16)
// Bit 9 has no row; the field list leaves it out.
constexpr FieldRow kExtendedMessageHeaderRows[] = {
    Bit(15, "Chunked"),
    Bits(11, 14, "Chunk Number"),
    Bit(10, "Request Chunk"),
    Bits(0, 8, "Data Size"),
};

constexpr FieldTable kTables[] = {
    {FieldTableId::kSopHeaderRevision10Or20, "SOP header, revision 1.0 or 2.0",
     "ordered set SOP, revision field 0 or 1", kSopHeaderRevision10Or20Rows},
    {FieldTableId::kSopHeaderRevision30, "SOP header, revision 3.0",
     "ordered set SOP, revision field 2 or 3, not extended", kSopHeaderRevision30Rows},
    {FieldTableId::kSopHeaderRevision30Extended, "SOP header, revision 3.0, extended",
     "ordered set SOP, revision field 2 or 3, extended", kSopHeaderRevision30ExtendedRows},
    {FieldTableId::kCableHeaderRevision10Or20, "Cable header, revision 1.0 or 2.0",
     "ordered set SOP' or SOP'', revision field 0 or 1", kCableHeaderRevision10Or20Rows},
    {FieldTableId::kCableHeaderRevision30, "Cable header, revision 3.0",
     "ordered set SOP' or SOP'', revision field 2 or 3, header bit 15 clear", kCableHeaderRevision30Rows},
    {FieldTableId::kCableHeaderRevision30Extended, "Cable header, revision 3.0, extended",
     "ordered set SOP' or SOP'', revision field 2 or 3, header bit 15 set", kCableHeaderRevision30ExtendedRows},
    {FieldTableId::kExtendedMessageHeader, "Extended message header",
     "extended messages, second segment at bit 16", kExtendedMessageHeaderRows},
};

static_assert(TablesInIdOrder(kTables, FieldTableId::kSopHeaderRevision10Or20));

}  // namespace

std::span<const FieldTable> HeaderFieldTables() { return kTables; }

}  // namespace kovaro
