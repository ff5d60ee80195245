#pragma once
// The Export dialog without its widgets: the choices, which controls are
// enabled, the range check, the worker that writes the file and the texts of
// its one-second timer.
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_store.h"
#include "capture/info_block.h"
#include "export/csv_export.h"
#include "export/export_file_name.h"
#include "export/export_range.h"
#include "app/dialog_job.h"
#include "export/marker_choice.h"
#include "pd/column_table.h"

namespace kovaro {

// The enable state of the dialog's controls.
struct ExportControlState {
    bool captureEdgeRadios = false;  // "Capture Top", "Capture End"
    bool markerRadios = false;
    bool packetNumberRadios = false;
    bool fromNumber = false, toNumber = false;
    bool fromMarkers = false, toMarkers = false;
    bool itemsPdMessages = false, itemsSupply = false, itemsBoth = false;
    bool typeRadios = false;
    bool visibleColumnsOnly = false;
    bool supplyOptions = false;
    bool file = false;
    bool exportButton = false;
    bool abort = false;

    friend bool operator==(const ExportControlState&, const ExportControlState&) = default;
};

class ExportDlgModel {
public:
    // The document's store and record file; the graph's markers when the
    // document has a graph view. An automatic export starts with "Both".
    ExportDlgModel(CCaptureStore& store, const std::optional<GraphMarkers>& graph, bool automatic,
                   const FileExists& exists = PathExists);
    ExportDlgModel(const ExportDlgModel&) = delete;
    ExportDlgModel& operator=(const ExportDlgModel&) = delete;

    // The choices, as the dialog's controls hold them.
    std::string fileName;
    RangeBound from, to;
    ExportType type = ExportType::kCsv;
    ExportItems items = ExportItems::kSupply;
    bool visibleColumnsOnly = true;
    SupplyChecks supply = kAllSupplyChecked;

    bool Automatic() const { return automatic_; }
    bool HasPackets() const { return store_.PacketCount() != 0; }
    const std::vector<MarkerChoice>& Markers() const { return markers_; }
    std::vector<std::string> MarkerTexts() const;

    // A new type or new items keep the name ending in the type's extension.
    void SetType(ExportType newType);
    void SetItems(ExportItems newItems);

    // Checks the range after a change; a to number past the last packet is
    // pulled back, and the dialog shows `to.number` again.
    ExportControlState Update();
    ExportControlState Controls() const;
    const RangeValidation& Validation() const { return validation_; }

    // "Export": false, and nothing started, when the range does not validate,
    // the name is empty or an export runs. The columns and the current
    // direction are the application's as they stand now.
    bool Start(const ColumnTable& columns, bool reverseCurrent);
    bool Running() const { return job_.Running(); }
    void Abort() { job_.Abort(); }
    // Leaving the dialog: a running export is stopped and waited for.
    void Close() { job_.Close(); }

    // Once a second while running: see DialogJob.
    std::optional<JobCompletion> Tick() { return job_.Tick(automatic_); }
    const std::string& StatusText() const { return job_.StatusText(); }
    std::optional<JobResult> LastResult() const { return job_.LastResult(); }

private:
    CCaptureStore& store_;
    bool automatic_;
    std::vector<MarkerChoice> markers_;
    RangeValidation validation_;
    DialogJob job_{kExportTexts};
};

}  // namespace kovaro
