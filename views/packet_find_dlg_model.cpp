#include "views/packet_find_dlg_model.h"

namespace kovaro {

namespace {

constexpr CriteriaBoxSpec kChannelBoxes[] = {{kBoxCc1, "CC1", 1027}, {kBoxCc2, "CC2", 1028}};
constexpr CriteriaBoxSpec kOrderedSetBoxes[] = {
    {kBoxSop, "SOP", 1020},
    {kBoxSopPrime, "SOP'", 1023},
    {kBoxSopDoublePrime, "SOP''", 1024},
    {kBoxSopPrimeDebug, "SOP' Debug", 1025},
    {kBoxSopDoublePrimeDebug, "SOP'' Debug", 1026},
    {kBoxHardReset, "Hard Reset", 1021},
    {kBoxCableReset, "Cable Reset", 1022},
};
constexpr CriteriaBoxSpec kPowerRoleBoxes[] = {{kBoxSource, "Source", 1029}, {kBoxSink, "Sink", 1030}};
constexpr CriteriaBoxSpec kDataRoleBoxes[] = {{kBoxDfp, "DFP", 1031}, {kBoxUfp, "UFP", 1032}};
constexpr CriteriaBoxSpec kErrorBoxes[] = {
    {kBoxNoErrors, "No Errors", 1078},
    {kBoxInvalidPacket, "Invalid Packet", 1072},
    {kBoxCrcError, "CRC Error", 1073},
};
constexpr CriteriaGroupSpec kGroups[] = {
    {"CH", kChannelBoxes},
    {"Ordered Set", kOrderedSetBoxes},
    {"Power Role", kPowerRoleBoxes},
    {"Data Role", kDataRoleBoxes},
    {"Error Packet", kErrorBoxes},
};

}  // namespace

std::span<const CriteriaGroupSpec> CriteriaGroups() { return kGroups; }

std::string BoxLabel(int box)
{
    if (box >= kBoxFirstType && box < kCriteriaBoxCount)
        return MessageTypeBoxes()[size_t(box - kBoxFirstType)].name;
    for (const CriteriaGroupSpec& group : kGroups)
        for (const CriteriaBoxSpec& spec : group.boxes)
            if (spec.box == box)
                return spec.label;
    return {};
}

PacketFindDlgModel::PacketFindDlgModel(PacketCriteria& criteria, FindDlgMode mode, const PacketStats* stats)
    : criteria_(criteria), controls_(criteria), mode_(mode), stats_(stats)
{
}

std::string PacketFindDlgModel::Title() const
{
    return mode_ == FindDlgMode::Find ? "Find PD Messages" : "Display Filter Settings";
}

bool PacketFindDlgModel::BoxEnabled(int box) const
{
    // A capture offers only the kinds that occur in it.
    return box == kBoxNoErrors || !stats_ || controls_.allowChangeAll || BoxCount(*stats_, box) != 0;
}

void PacketFindDlgModel::SetBoxes(int first, int end, bool on)
{
    // Only the boxes of the button change; what else the user clicked stays
    // on screen, to be stored by OK.
    for (int box = first; box < end; ++box) {
        criteria_.Set(box, on);
        controls_.Set(box, on);
    }
}

void PacketFindDlgModel::SetAllMessageTypes(bool on) { SetBoxes(kBoxFirstType, kCriteriaBoxCount, on); }

void PacketFindDlgModel::SetAll(bool on) { SetBoxes(0, kCriteriaBoxCount, on); }

}  // namespace kovaro
