#pragma once
// Description texts of the messages that carry power data objects: source and
// sink capabilities, their EPR forms, and the requests that select one of them.
#include <cstdint>
#include <string>

#include "capture/cc_packet.h"

namespace kovaro {

// What a PDO offers, from B31-30 and, for an APDO, B29-28.
enum class PdoKind : uint8_t { Fixed, Battery, Variable, SprPps, EprAvs, SprAvs, UnknownApdo };

PdoKind PdoKindOf(uint32_t pdo);

// Source_Capabilities (sink false) or Sink_Capabilities (sink true): one
// "[n]<kind>..." entry per PDO, each followed by a space. Empty for an
// extended message or one without data objects.
std::string CapabilitiesDescription(const CCCPacket& packet, bool sink);

// Request (epr false) or EPR_Request (epr true). The RDO does not say what it
// selects; a Request takes the kind from the PDO at its Object Position in
// `requestedCaps`, an EPR_Request from the PDO copy in its data object 2.
std::string RequestDescription(const CCCPacket& packet, bool epr);

// EPR_Source_Capabilities (sink false) or EPR_Sink_Capabilities (sink true),
// in the short form, over the whole reassembled block. Only the first chunk
// carries the text; zero PDOs are skipped but keep their number.
std::string EprCapabilitiesDescription(const CCCPacket& packet, bool sink);

}  // namespace kovaro
