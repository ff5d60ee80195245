#pragma once
// The markers an export range can start or end at: markers A and B of the
// message list (from the store) and the graph's markers O and X (handed in by
// whoever owns the graph), ordered by time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_store.h"
#include "capture/info_block.h"

namespace kovaro {

enum class MarkerKind : char { kA = 'A', kB = 'B', kO = 'O', kX = 'X' };

struct MarkerChoice {
    MarkerKind kind = MarkerKind::kA;
    int64_t time = 0;  // display time

    friend bool operator==(const MarkerChoice&, const MarkerChoice&) = default;
};

inline constexpr size_t kMaxMarkerChoices = 5;

// "Marker A (<time text>)" and so on.
std::string MarkerChoiceText(const MarkerChoice& choice);

// Inserts by time, ascending, in front of entries with the same or a later
// time. A full list takes nothing more.
void InsertMarkerChoice(std::vector<MarkerChoice>& list, const MarkerChoice& choice);

// A and B when the store has them, then O and X when a graph is given.
std::vector<MarkerChoice> BuildMarkerList(const CCaptureStore& store, const std::optional<GraphMarkers>& graph);

// The graph's markers as a freshly opened document shows them: the positions
// saved in the file, else the capture's time zero.
GraphMarkers SavedGraphMarkers(const CCaptureStore& store);

// The first entry of the given kind; none when the list has no such marker.
std::optional<size_t> FindMarkerChoice(const std::vector<MarkerChoice>& list, MarkerKind kind);

// The earliest and latest display time of any record; none for an empty capture.
struct CaptureBounds {
    int64_t start = 0;
    int64_t end = 0;
};
std::optional<CaptureBounds> CaptureBoundsOf(const CCaptureStore& store);

}  // namespace kovaro
