#include "sim/bmc.h"

#include <algorithm>

#include "sim/pd_encoder.h"

namespace kovaro::sim {

namespace {

// splitmix64: small, fast and the same on every platform, unlike the
// standard distributions.
class Prng {
public:
    explicit Prng(uint64_t seed) : state_(seed) {}
    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    double Symmetric() { return double(Next() >> 11) * 0x1.0p-52 - 1.0; }

private:
    uint64_t state_;
};

// Each spike toggles the line twice; the pair keeps the level of everything
// after it. A spike that straddles a real edge simply lands around it.
void AddSpikes(std::vector<double>& edges, const BmcOptions& options)
{
    if (options.spikes.count <= 0 || edges.size() < 2)
        return;
    // A stream of its own, so that adding spikes keeps the jitter of a seed.
    Prng prng(options.seed ^ 0x5B1CE5B1CE5B1CEull);
    const double first = edges.front();
    const double span = edges.back() - first;
    for (int i = 0; i < options.spikes.count; ++i) {
        const double at = first + span * (prng.Symmetric() + 1.0) * 0.5;
        const double end = at + options.spikes.widthNs;
        const auto opened = edges.insert(std::upper_bound(edges.begin(), edges.end(), at), at);
        edges.insert(std::upper_bound(opened + 1, edges.end(), end), end);
    }
}

}  // namespace

void ApplyBitErrors(std::vector<uint8_t>& bits, const BitErrors& errors, bool hasEop)
{
    if (errors.dropEop && hasEop && bits.size() >= kSymbolBits)
        bits.resize(bits.size() - kSymbolBits);
    for (size_t bit : errors.flipPayloadBits) {
        const size_t at = kPayloadBitOffset + bit;
        if (at < bits.size())
            bits[at] ^= 1;
    }
    if (errors.keepBits != 0 && errors.keepBits < bits.size())
        bits.resize(errors.keepBits);
}

std::vector<double> BmcEdges(std::span<const uint8_t> bits, double startNs, const BmcOptions& options)
{
    const double ui = UnitIntervalNs(options.bitRate);
    std::vector<double> edges;
    edges.reserve(bits.size() * 2 + 2 + options.glitches.size() * 2);
    for (size_t i = 0; i < bits.size(); ++i) {
        const double bitStart = startNs + double(i) * ui;
        edges.push_back(bitStart);
        if (!options.glitches.empty()) {
            for (const Glitch& g : options.glitches) {
                if (g.bitIndex == i) {
                    edges.push_back(bitStart + ui * 0.25);
                    edges.push_back(bitStart + ui * 0.25 + g.widthNs);
                }
            }
        }
        if (bits[i])
            edges.push_back(bitStart + ui * 0.5);
    }
    if (!bits.empty()) {
        const double end = startNs + double(bits.size()) * ui;
        edges.push_back(end);
        if (edges.size() % 2 == 1)  // an odd number of toggles leaves the line high
            edges.push_back(end + ui * 0.5);
    }
    if (options.jitterNs != 0.0 || options.dutyDistortionNs != 0.0) {
        Prng prng(options.seed);
        const double halfDuty = options.dutyDistortionNs * 0.5;
        for (size_t k = 0; k < edges.size(); ++k) {
            // Even edges rise (the line starts low): moving rising edges earlier and
            // falling ones later stretches every high pulse.
            edges[k] += (k % 2 == 0) ? -halfDuty : halfDuty;
            if (options.jitterNs != 0.0)
                edges[k] += options.jitterNs * prng.Symmetric();
            if (k > 0)
                edges[k] = std::max(edges[k], edges[k - 1] + 1.0);
        }
    }
    AddSpikes(edges, options);
    return edges;
}

}  // namespace kovaro::sim
