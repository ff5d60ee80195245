#include "views/packet_find_dlg_model.h"

#include <gtest/gtest.h>

namespace kovaro {
namespace {

int TypeBox(MessageClass cls, int code) { return kBoxFirstType + MessageTypeBoxOf(cls, code); }

TEST(PacketFindDlgModel, TitleAndDirectionByMode)
{
    PacketCriteria c = InitialFindCriteria();
    EXPECT_EQ(PacketFindDlgModel(c, FindDlgMode::Find, nullptr).Title(), "Find PD Messages");
    EXPECT_TRUE(PacketFindDlgModel(c, FindDlgMode::Find, nullptr).ShowsDirection());
    EXPECT_EQ(PacketFindDlgModel(c, FindDlgMode::DisplayFilter, nullptr).Title(), "Display Filter Settings");
    EXPECT_FALSE(PacketFindDlgModel(c, FindDlgMode::DisplayFilter, nullptr).ShowsDirection());
}

TEST(PacketFindDlgModel, BoxesFollowTheCaptureUntilAllowedAll)
{
    PacketStats stats;
    stats.onCc1 = 3;
    stats.sop = 3;
    stats.controlByType[3] = 1;
    stats.crcBad = 1;
    PacketCriteria c = InitialFindCriteria();
    PacketFindDlgModel dlg(c, FindDlgMode::Find, &stats);
    EXPECT_TRUE(dlg.BoxEnabled(kBoxCc1));
    EXPECT_FALSE(dlg.BoxEnabled(kBoxCc2));
    EXPECT_TRUE(dlg.BoxEnabled(kBoxSop));
    EXPECT_FALSE(dlg.BoxEnabled(kBoxHardReset));
    EXPECT_TRUE(dlg.BoxEnabled(TypeBox(MessageClass::Control, 3)));
    EXPECT_FALSE(dlg.BoxEnabled(TypeBox(MessageClass::Data, 6)));  // no Alert in the capture
    EXPECT_FALSE(dlg.BoxEnabled(kBoxInvalidPacket));
    EXPECT_TRUE(dlg.BoxEnabled(kBoxCrcError));
    EXPECT_TRUE(dlg.BoxEnabled(kBoxNoErrors));  // always

    dlg.Controls().allowChangeAll = true;
    dlg.OnSettingToggled();
    EXPECT_TRUE(c.allowChangeAll);
    for (int box = 0; box < kCriteriaBoxCount; ++box)
        EXPECT_TRUE(dlg.BoxEnabled(box)) << box;

    PacketCriteria none = InitialFindCriteria();
    PacketFindDlgModel withoutDocument(none, FindDlgMode::DisplayFilter, nullptr);
    for (int box = 0; box < kCriteriaBoxCount; ++box)
        EXPECT_TRUE(withoutDocument.BoxEnabled(box)) << box;
}

TEST(PacketFindDlgModel, TextEditFollowsEnableText)
{
    PacketCriteria c = InitialFindCriteria();
    PacketFindDlgModel dlg(c, FindDlgMode::Find, nullptr);
    EXPECT_FALSE(dlg.TextEditEnabled());
    dlg.Controls().text = "PS_RDY";
    dlg.Controls().enableText = true;
    EXPECT_TRUE(dlg.TextEditEnabled());
    dlg.OnSettingToggled();
    EXPECT_TRUE(c.enableText);
    EXPECT_EQ(c.text, "PS_RDY");
}

TEST(PacketFindDlgModel, BulkButtonsWriteTheirBoxesAtOnce)
{
    PacketCriteria c = InitialFindCriteria();
    PacketFindDlgModel dlg(c, FindDlgMode::Find, nullptr);
    dlg.Controls().Set(kBoxCc1, false);  // a click not yet stored
    dlg.SetAllMessageTypes(true);
    for (int t = 0; t < kMessageTypeBoxCount; ++t) {
        EXPECT_TRUE(c.TypeChecked(t));
        EXPECT_TRUE(dlg.Controls().TypeChecked(t));
    }
    EXPECT_TRUE(c.Has(kBoxCc1));
    EXPECT_FALSE(dlg.Controls().Has(kBoxCc1));  // the click stays on screen
    EXPECT_TRUE(c.Has(kBoxSop));

    dlg.SetAllMessageTypes(false);
    for (int t = 0; t < kMessageTypeBoxCount; ++t)
        EXPECT_FALSE(c.TypeChecked(t));
    EXPECT_TRUE(c.Has(kBoxSop));

    dlg.Controls().enableText = true;
    dlg.Controls().allowChangeAll = true;
    dlg.OnSettingToggled();
    dlg.SetAll(false);
    for (int box = 0; box < kCriteriaBoxCount; ++box) {
        EXPECT_FALSE(c.Has(box)) << box;
        EXPECT_FALSE(dlg.Controls().Has(box)) << box;
    }
    EXPECT_TRUE(c.enableText);
    EXPECT_TRUE(c.allowChangeAll);
    dlg.SetAll(true);
    for (int box = 0; box < kCriteriaBoxCount; ++box)
        EXPECT_TRUE(c.Has(box)) << box;
}

TEST(PacketFindDlgModel, CancelKeepsWhatTheButtonsStored)
{
    PacketCriteria c = InitialFilterCriteria();
    {
        PacketFindDlgModel dlg(c, FindDlgMode::DisplayFilter, nullptr);
        dlg.SetAll(false);
        dlg.Controls().Set(kBoxCc1, true);
        dlg.Controls().direction = FindDirection::Backward;
    }  // cancelled
    for (int box = 0; box < kCriteriaBoxCount; ++box)
        EXPECT_FALSE(c.Has(box)) << box;
    EXPECT_EQ(c.direction, FindDirection::Forward);

    PacketFindDlgModel dlg(c, FindDlgMode::Find, nullptr);
    dlg.Controls().Set(kBoxCc1, true);
    dlg.Controls().direction = FindDirection::Backward;
    dlg.Ok();
    EXPECT_TRUE(c.Has(kBoxCc1));
    EXPECT_EQ(c.direction, FindDirection::Backward);
}

TEST(CriteriaGroups, LabelsOfEveryBox)
{
    int boxes = 0;
    for (const CriteriaGroupSpec& group : CriteriaGroups())
        boxes += int(group.boxes.size());
    EXPECT_EQ(boxes + kMessageTypeBoxCount, kCriteriaBoxCount);
    EXPECT_EQ(BoxLabel(kBoxSopPrimeDebug), "SOP' Debug");
    EXPECT_EQ(BoxLabel(kBoxCrcError), "CRC Error");
    EXPECT_EQ(BoxLabel(TypeBox(MessageClass::Extended, 30)), "Vendor_Defined_Extended");
}

}  // namespace
}  // namespace kovaro
