#include <array>

#include "sim/scenario.h"

// The built-in scenarios, written in the scenario format itself.

namespace kovaro::sim {

namespace {

struct Builtin {
    std::string_view name;
    std::string_view text;
};

constexpr std::string_view kSpr = R"(# A source on CC1 offers fixed 5, 9, 15 and 20 V and a 3.3-21 V programmable
# supply; the sink takes 9 V 3 A, then 8.4 V 2 A from the programmable supply.
0ms attach
150ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+25ms SOP PS_RDY from=src
+100us SOP GoodCRC
+500ms SOP Request from=snk 0x51034828
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+15ms SOP PS_RDY from=src
+100us SOP GoodCRC
)";

constexpr std::string_view kEpr = R"(# An EPR pair: a 20 V contract, entering EPR mode, the EPR capabilities in
# two chunks (the sink asks for the second), then 28 V 5 A.
0ms attach
150ms SOP Source_Capabilities from=src 0x0A81912C 0x0002D12C 0x0004B12C 0x000640E1
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x414384E1
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+30ms SOP PS_RDY from=src
+100us SOP GoodCRC
+20ms SOP EPR_Mode from=snk 0x018C0000
+100us SOP GoodCRC
+1ms SOP EPR_Mode from=src 0x02000000
+100us SOP GoodCRC
+2ms SOP EPR_Mode from=src 0x03000000
+100us SOP GoodCRC
+2ms SOP EPR_Source_Capabilities from=src chunk=0 0x0A81912C 0x0002D12C 0x0004B12C 0x000640E1 0x00000000 0x00000000 0x00000000 0x0008C1F4 0x000B41F4 0x000F01F4 0xD3C096F0
+100us SOP GoodCRC
+1ms SOP EPR_Source_Capabilities from=snk request=1
+100us SOP GoodCRC
+1ms SOP EPR_Source_Capabilities from=src chunk=1 0x0A81912C 0x0002D12C 0x0004B12C 0x000640E1 0x00000000 0x00000000 0x00000000 0x0008C1F4 0x000B41F4 0x000F01F4 0xD3C096F0
+100us SOP GoodCRC
+1.2ms SOP EPR_Request from=snk 0x8147D1F4 0x0008C1F4
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+40ms SOP PS_RDY from=src
+100us SOP GoodCRC
)";

constexpr std::string_view kVdm = R"(# Structured VDMs: the source asks the cable plug (SOP', VCONN on CC2) and then
# the partner who they are, and enters DisplayPort alternate mode.
0ms attach
150ms SOP Source_Capabilities from=src 0x2601912C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x1304B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+5ms SOP PS_RDY from=src
+100us SOP GoodCRC
+2ms SOP' Vendor_Defined from=src 0xFF00A001
+100us SOP' GoodCRC
+1ms SOP' Vendor_Defined from=plug 0xFF00A041 0x18000000 0x00000000 0x00000000 0x00082052
+100us SOP' GoodCRC
+2ms SOP Vendor_Defined from=src 0xFF00A001
+100us SOP GoodCRC
+1ms SOP Vendor_Defined from=snk 0xFF00A041 0x6C0005AC 0x00000000 0x12340000 0x00000045
+100us SOP GoodCRC
+2ms SOP Vendor_Defined from=src 0xFF00A002
+100us SOP GoodCRC
+1ms SOP Vendor_Defined from=snk 0xFF00A042 0xFF010000
+100us SOP GoodCRC
+2ms SOP Vendor_Defined from=src 0xFF01A003
+100us SOP GoodCRC
+1ms SOP Vendor_Defined from=snk 0xFF01A043 0x00001C46
+100us SOP GoodCRC
+2ms SOP Vendor_Defined from=src 0xFF01A104
+100us SOP GoodCRC
+1ms SOP Vendor_Defined from=snk 0xFF01A144
+100us SOP GoodCRC
+2ms SOP'' Vendor_Defined from=src 0xFF00A001
+100us SOP'' GoodCRC
+1ms SOP'' Vendor_Defined from=plug 0xFF00A081
+100us SOP'' GoodCRC
)";

constexpr std::string_view kSwap = R"(# Dual-role ports swap data roles, then VCONN, then power roles: VBUS falls to
# 0 V and comes back from the new source, which then offers its capabilities.
0ms attach
150ms SOP Source_Capabilities from=src 0x3E01912C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x1304B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+5ms SOP PS_RDY from=src
+100us SOP GoodCRC
+20ms SOP DR_Swap from=snk
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+20ms SOP VCONN_Swap from=src dr=ufp
+100us SOP GoodCRC
+1ms SOP Accept from=snk
+100us SOP GoodCRC
+2ms SOP PS_RDY from=snk
+100us SOP GoodCRC
+20ms SOP PR_Swap from=snk
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+1ms vbus 0 20ms
# the old source, now the sink, is still UFP
+25ms SOP PS_RDY from=snk dr=ufp
+100us SOP GoodCRC
+1ms vbus 5000 10ms
+15ms SOP PS_RDY from=src
+100us SOP GoodCRC
+20ms SOP Source_Capabilities from=src 0x3E01912C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x1304B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+5ms SOP PS_RDY from=src
+100us SOP GoodCRC
)";

constexpr std::string_view kReset = R"(# Soft reset and a new contract; a hard reset returns VBUS to 5 V and the
# MessageIDs to 0; finally a cable reset.
0ms attach
150ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+25ms SOP PS_RDY from=src
+100us SOP GoodCRC
+30ms SOP Soft_Reset from=snk
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+2ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x1304B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+20ms SOP PS_RDY from=src
+100us SOP GoodCRC
+50ms SOP Get_Source_Cap from=snk
+100us SOP GoodCRC
+2ms HardReset
+800ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+25ms SOP PS_RDY from=src
+100us SOP GoodCRC
+30ms CableReset
)";

constexpr std::string_view kNoisy = R"(# The spr exchange over a poor line: jitter everywhere, stretched pulses, a
# glitch, a corrupted CRC and a truncated GoodCRC (both answered by a retry),
# a missing EOP, and bit rates at both ends of the allowed range.
jitter 40ns
0ms attach
150ms SOP Source_Capabilities from=src duty=150ns flip=9 0x0A01912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
# no GoodCRC for a bad CRC: the source sends again with the same MessageID
+1ms SOP Source_Capabilities from=src retry rate=275 0x0A01912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC glitch=30:80ns
+1.2ms SOP Request from=snk rate=325 0x2104B12C
+100us SOP GoodCRC keep=100
+1ms SOP Request from=snk retry 0x2104B12C
+100us SOP GoodCRC duty=100ns
+1ms SOP Accept from=src noeop
+1ms SOP Accept from=src retry
+100us SOP GoodCRC rate=330
+25ms SOP PS_RDY from=src rate=270
+100us SOP GoodCRC
)";

constexpr std::string_view kRev2 = R"(# A PD 2.0 pair: revision 2.0 headers, fixed supplies only.
rev 2.0
0ms attach
150ms SOP Source_Capabilities from=src 0x0601912C 0x0002D12C 0x0004B12C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x2304B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+25ms SOP PS_RDY from=src
+100us SOP GoodCRC
+50ms SOP Get_Sink_Cap from=src
+100us SOP GoodCRC
+1ms SOP Sink_Capabilities from=snk 0x0001912C 0x0002D0C8
+100us SOP GoodCRC
)";

constexpr std::string_view kLong = R"(# A programmable supply stepped through eight voltages every 800 ms for a
# minute. Each sender sends eight messages per period, so the MessageIDs run on
# seamlessly from one period to the next.
0ms attach
150ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC
+1.2ms SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+25ms SOP PS_RDY from=src
+100us SOP GoodCRC
repeat 800ms
+10ms SOP Request from=snk 0x51025828
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+10ms SOP PS_RDY from=src
+100us SOP GoodCRC
+75ms SOP Request from=snk 0x5102BC28
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+10ms SOP PS_RDY from=src
+100us SOP GoodCRC
+75ms SOP Request from=snk 0x51032028
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+10ms SOP PS_RDY from=src
+100us SOP GoodCRC
+75ms SOP Request from=snk 0x51038428
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+10ms SOP PS_RDY from=src
+100us SOP GoodCRC
+75ms SOP Request from=snk 0x5103E828
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+10ms SOP PS_RDY from=src
+100us SOP GoodCRC
+75ms SOP Request from=snk 0x51044C28
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+10ms SOP PS_RDY from=src
+100us SOP GoodCRC
+75ms SOP Request from=snk 0x51038428
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+10ms SOP PS_RDY from=src
+100us SOP GoodCRC
+75ms SOP Request from=snk 0x5101F428
+100us SOP GoodCRC
+1ms SOP Accept from=src
+100us SOP GoodCRC
+10ms SOP PS_RDY from=src
+100us SOP GoodCRC
duration 60s
)";

constexpr std::array kBuiltins = {
    Builtin{"spr", kSpr},
    Builtin{"epr", kEpr},
    Builtin{"vdm", kVdm},
    Builtin{"swap", kSwap},
    Builtin{"reset", kReset},
    Builtin{"noisy", kNoisy},
    Builtin{"rev2", kRev2},
    Builtin{"long", kLong},
};

constexpr std::array<std::string_view, kBuiltins.size()> kNames = [] {
    std::array<std::string_view, kBuiltins.size()> names{};
    for (size_t i = 0; i < kBuiltins.size(); ++i)
        names[i] = kBuiltins[i].name;
    return names;
}();

}  // namespace

std::span<const std::string_view> BuiltinScenarioNames()
{
    return kNames;
}

std::string_view BuiltinScenarioText(std::string_view name)
{
    for (const Builtin& b : kBuiltins) {
        if (b.name == name)
            return b.text;
    }
    return {};
}

}  // namespace kovaro::sim
