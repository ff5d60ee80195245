#pragma once
// The Stitch Record Files dialog without its widgets: the folder, the base
// list, the files that follow the base (always selected as a run from the
// top), the output name, the worker and the texts of its one-second timer.
#include <optional>
#include <string>
#include <vector>

#include "app/dialog_job.h"
#include "export/stitch_files.h"

namespace kovaro {

struct StitchControlState {
    bool folderButton = false;
    bool lists = false;
    bool startButton = false;
    bool cancel = true;

    friend bool operator==(const StitchControlState&, const StitchControlState&) = default;
};

class StitchDlgModel {
public:
    // Fills the lists from `folder`, choosing `preferredBase` (the open
    // document's record file) when the folder holds it.
    StitchDlgModel(std::string folder, std::string preferredBase, FileExists exists = PathExists);
    StitchDlgModel(const StitchDlgModel&) = delete;
    StitchDlgModel& operator=(const StitchDlgModel&) = delete;

    const std::string& Folder() const { return folder_; }
    // A folder chosen by the user: the lists are filled again from it.
    void SetFolder(std::string folder);

    const std::vector<SeriesFile>& Bases() const { return bases_; }
    std::optional<size_t> BaseSelection() const { return baseSelection_; }
    // The base list's selection changed.
    void SelectBase(size_t entry);

    const std::vector<SeriesFile>& Follow() const { return follow_; }
    const std::vector<bool>& FollowSelected() const { return followSelected_; }
    // Entry `entry` of the follow list became selected or unselected; the
    // selection is then kept as one run from the top.
    void SetFollowSelected(size_t entry, bool selected);

    // Empty when there is nothing to stitch.
    const std::string& OutputName() const { return output_; }
    StitchControlState Controls() const;

    // "Start Stitching": false, and nothing started, without an output name
    // or while a stitch runs.
    bool Start();
    bool Running() const { return job_.Running(); }
    // Leaving the dialog: a running stitch is stopped and waited for.
    void Close() { job_.Close(); }

    // Once a second while running: see DialogJob.
    std::optional<JobCompletion> Tick() { return job_.Tick(); }
    const std::string& StatusText() const { return job_.StatusText(); }
    std::optional<JobResult> LastResult() const { return job_.LastResult(); }

private:
    void FillBases();
    void UpdateOutputName();

    std::string folder_;
    std::string preferredBase_;
    FileExists exists_;
    std::vector<SeriesFile> bases_;
    std::optional<size_t> baseSelection_;
    std::vector<SeriesFile> follow_;
    std::vector<bool> followSelected_;
    std::string output_;
    DialogJob job_{kStitchTexts};
};

}  // namespace kovaro
