#pragma once
// Scenarios the benchmarks share.

namespace kovaro::bench {

// Dense traffic: a negotiation, answered message by message, every 10 ms.
inline constexpr const char* kDenseTraffic = R"(0ms attach
150ms SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC
repeat 10ms
+100us SOP Request from=snk 0x2104B12C
+100us SOP GoodCRC
+100us SOP Accept from=src
+100us SOP GoodCRC
+100us SOP PS_RDY from=src
+100us SOP GoodCRC
+100us SOP Source_Capabilities from=src 0x0A01912C 0x0002D12C 0x0004B12C 0x000640E1 0xC1A4213C
+100us SOP GoodCRC
)";

// A sink attached and silent, sampled every millisecond.
inline constexpr const char* kIdleSink = R"(0ms attach
repeat 100ms
+50ms load 500
)";

}  // namespace kovaro::bench
