#include "app/stitch_dlg_model.h"

#include "export/stitch_job.h"

namespace kovaro {

StitchDlgModel::StitchDlgModel(std::string folder, std::string preferredBase, FileExists exists)
    : folder_(std::move(folder)), preferredBase_(std::move(preferredBase)), exists_(std::move(exists))
{
    FillBases();
}

void StitchDlgModel::SetFolder(std::string folder)
{
    folder_ = std::move(folder);
    FillBases();
}

void StitchDlgModel::FillBases()
{
    output_.clear();
    follow_.clear();
    followSelected_.clear();
    bases_ = BaseList(folder_);
    baseSelection_.reset();
    if (const auto entry = PreferredBaseEntry(bases_, preferredBase_))
        SelectBase(*entry);
}

void StitchDlgModel::SelectBase(size_t entry)
{
    if (entry >= bases_.size())
        return;
    output_.clear();
    baseSelection_ = entry;
    follow_ = FollowList(folder_, bases_[entry]);
    followSelected_.assign(follow_.size(), false);
    if (!follow_.empty())
        SetFollowSelected(0, true);
}

void StitchDlgModel::SetFollowSelected(size_t entry, bool selected)
{
    if (entry >= follow_.size())
        return;
    followSelected_[entry] = selected;
    KeepRunFromTop(followSelected_, entry);
    UpdateOutputName();
}

void StitchDlgModel::UpdateOutputName()
{
    output_.clear();
    if (!baseSelection_)
        return;
    if (const auto name = StitchOutputName(folder_, bases_[*baseSelection_], follow_, followSelected_, exists_))
        output_ = *name;
}

StitchControlState StitchDlgModel::Controls() const
{
    if (Running())
        return StitchControlState{};
    return StitchControlState{true, true, !output_.empty(), true};
}

bool StitchDlgModel::Start()
{
    if (Running() || output_.empty() || !baseSelection_)
        return false;
    StitchJob job;
    job.base = bases_[*baseSelection_].path;
    for (const SeriesFile& f : SelectedFiles(follow_, followSelected_))
        job.follow.push_back(f.path);
    job.output = output_;
    return job_.Start([job = std::move(job)](JobControl& control) { return RunStitch(job, control); });
}

}  // namespace kovaro
