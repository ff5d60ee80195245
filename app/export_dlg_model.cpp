#include "app/export_dlg_model.h"

#include "export/kvr_export.h"

namespace kovaro {

ExportDlgModel::ExportDlgModel(CCaptureStore& store, const std::optional<GraphMarkers>& graph, bool automatic,
                               const FileExists& exists)
    : store_(store), automatic_(automatic), markers_(BuildMarkerList(store, graph))
{
    fileName = DefaultExportFileName(store.Path(), type, exists);
    if (HasPackets()) {
        from.number = uint32_t(store.PacketAt(0)->index);
        to.number = uint32_t(store.PacketAt(store.PacketCount() - 1)->index);
    }
    if (!markers_.empty()) {
        from.marker = 0;
        to.marker = markers_.size() - 1;
    }
    items = DefaultExportItems(store, automatic);
    Update();
}

std::vector<std::string> ExportDlgModel::MarkerTexts() const
{
    std::vector<std::string> texts;
    for (const MarkerChoice& m : markers_)
        texts.push_back(MarkerChoiceText(m));
    return texts;
}

void ExportDlgModel::SetType(ExportType newType)
{
    type = newType;
    fileName = FixExportExtension(fileName, type);
}

void ExportDlgModel::SetItems(ExportItems newItems)
{
    items = newItems;
    fileName = FixExportExtension(fileName, type);
}

ExportControlState ExportDlgModel::Update()
{
    validation_ = ValidateRange(store_, markers_, from, to);
    if (to.mode == BoundMode::kPacketNumber && HasPackets())
        to.number = validation_.toNumber;
    return Controls();
}

ExportControlState ExportDlgModel::Controls() const
{
    ExportControlState c;
    if (Running()) {
        c.abort = true;
        return c;
    }
    const bool packets = HasPackets();
    c.file = true;
    c.captureEdgeRadios = c.markerRadios = c.typeRadios = true;
    c.packetNumberRadios = packets;
    if (type == ExportType::kCsv) {
        c.itemsPdMessages = c.itemsBoth = packets;
        c.itemsSupply = true;
        c.visibleColumnsOnly = ExportsPackets(items) && packets;
        c.supplyOptions = ExportsSamples(items);
    }
    c.fromNumber = from.mode == BoundMode::kPacketNumber && packets;
    c.toNumber = to.mode == BoundMode::kPacketNumber && packets;
    c.fromMarkers = from.mode == BoundMode::kMarker;
    c.toMarkers = to.mode == BoundMode::kMarker;
    c.exportButton = !fileName.empty() && validation_.range.has_value();
    return c;
}

bool ExportDlgModel::Start(const ColumnTable& columns, bool reverseCurrent)
{
    Update();
    if (Running() || fileName.empty() || !validation_.range)
        return false;
    const ExportRange range = *validation_.range;
    CFileWorker::Job job;
    if (type == ExportType::kKvr) {
        job = [path = store_.Path(), slice = KvrSliceBytes(store_, range), output = fileName](JobControl& control) {
            return WriteKvrExport(path, slice, output, control);
        };
    } else {
        CsvExportOptions options;
        options.items = items;
        options.visibleColumnsOnly = visibleColumnsOnly;
        options.supply = supply;
        options.reverseCurrent = reverseCurrent;
        options.columns = columns;
        job = [prepared = PrepareCsvExport(store_, range, options, fileName)](JobControl& control) {
            return RunCsvExport(prepared, control);
        };
    }
    return job_.Start(std::move(job));
}

}  // namespace kovaro
