#include "export/marker_choice.h"

#include <algorithm>

#include "capture/text_format.h"
#include "pd/packet_texts.h"

namespace kovaro {

std::string MarkerChoiceText(const MarkerChoice& choice)
{
    return Format("Marker %c (%s)", char(choice.kind), TimeText(choice.time).c_str());
}

void InsertMarkerChoice(std::vector<MarkerChoice>& list, const MarkerChoice& choice)
{
    if (list.size() >= kMaxMarkerChoices)
        return;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const MarkerChoice& entry) { return entry.time >= choice.time; });
    list.insert(at, choice);
}

std::vector<MarkerChoice> BuildMarkerList(const CCaptureStore& store, const std::optional<GraphMarkers>& graph)
{
    std::vector<MarkerChoice> list;
    if (store.markerAPacket)
        InsertMarkerChoice(list, {MarkerKind::kA, store.DisplayTime(store.markerAPacket->relTimeUs)});
    if (store.markerBPacket)
        InsertMarkerChoice(list, {MarkerKind::kB, store.DisplayTime(store.markerBPacket->relTimeUs)});
    if (graph) {
        InsertMarkerChoice(list, {MarkerKind::kO, graph->markerO});
        InsertMarkerChoice(list, {MarkerKind::kX, graph->markerX});
    }
    return list;
}

std::optional<size_t> FindMarkerChoice(const std::vector<MarkerChoice>& list, MarkerKind kind)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const MarkerChoice& e) { return e.kind == kind; });
    if (it == list.end())
        return std::nullopt;
    return size_t(it - list.begin());
}

std::optional<CaptureBounds> CaptureBoundsOf(const CCaptureStore& store)
{
    std::optional<CaptureBounds> bounds;
    const auto widen = [&](int64_t first, int64_t last) {
        if (!bounds)
            bounds = CaptureBounds{first, last};
        bounds->start = std::min(bounds->start, first);
        bounds->end = std::max(bounds->end, last);
    };
    if (const size_t n = store.SampleCount())
        widen(store.DisplayTime(store.SampleAt(0)->relTimeUs), store.DisplayTime(store.SampleAt(n - 1)->relTimeUs));
    if (const size_t n = store.PacketCount())
        widen(store.DisplayTime(store.PacketAt(0)->relTimeUs), store.DisplayTime(store.PacketAt(n - 1)->relTimeUs));
    return bounds;
}

GraphMarkers SavedGraphMarkers(const CCaptureStore& store)
{
    const MarkerTimes& saved = store.FileMarkerTimes();
    const int64_t zero = store.DisplayTime(0);
    return GraphMarkers{saved.markerO ? store.DisplayTime(*saved.markerO) : zero,
                        saved.markerX ? store.DisplayTime(*saved.markerX) : zero};
}

}  // namespace kovaro
