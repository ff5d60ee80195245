#include "views/message_search.h"

#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "pd/message_types.h"

namespace kovaro {
namespace {

class NoHost : public LogViewHost {
public:
    void ScrollTo(int) override {}
    void ShowSelection(int) override {}
    void RepaintRow(int) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

class MessageSearchTest : public testing::CaptureTest {
protected:
    void SetUp() override
    {
        CaptureTest::SetUp();
        Open("spr");
        list_.SetHost(&host_);
        list_.RebuildList();
    }

    // Only the named data or control message types pass the filter boxes.
    void FilterTypes(std::initializer_list<std::pair<MessageClass, int>> types)
    {
        for (int t = 0; t < kMessageTypeBoxCount; ++t)
            search_.filterCriteria.Set(kBoxFirstType + t, false);
        for (auto [cls, code] : types)
            search_.filterCriteria.Set(kBoxFirstType + MessageTypeBoxOf(cls, code), true);
        search_.displayFilterEnabled = true;
        list_.RebuildList();
    }

    std::vector<std::string> Types() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < list_.RowCount(); ++row)
            names.push_back(MessageTypeName(*list_.RowPacket(row)));
        return names;
    }

    ColumnTable columns_ = DefaultColumnInfo;
    bool reverse_ = false;
    LogListModel list_{doc_, columns_, reverse_};
    MessageSearch search_{list_, reverse_};
    NoHost host_;
};

TEST_F(MessageSearchTest, FilterOffShowsEveryPacket)
{
    EXPECT_EQ(list_.RowCount(), int(doc_.Store().PacketCount()));
    FilterTypes({{MessageClass::Data, 2}});
    search_.displayFilterEnabled = false;
    list_.RebuildList();
    EXPECT_EQ(list_.RowCount(), int(doc_.Store().PacketCount()));
}

TEST_F(MessageSearchTest, RebuildKeepsSelectionAndMarkersOfRowsThatRemain)
{
    const int request = 2, accept = 4;
    ASSERT_EQ(MessageTypeName(*list_.RowPacket(request)), "Request");
    ASSERT_EQ(MessageTypeName(*list_.RowPacket(accept)), "Accept");
    list_.Select(accept);
    list_.SetContextRow(request);
    ASSERT_TRUE(list_.RunCommand(kCmdSetMarkerA));
    list_.SetContextRow(accept);
    ASSERT_TRUE(list_.RunCommand(kCmdSetMarkerB));

    FilterTypes({{MessageClass::Data, 2}, {MessageClass::Control, 3}});
    EXPECT_EQ(Types(), (std::vector<std::string>{"Request", "Accept", "Request", "Accept"}));
    EXPECT_EQ(list_.selectedRow(), 1);
    EXPECT_EQ(list_.markerARow(), 0);
    EXPECT_EQ(list_.markerBRow(), 1);

    FilterTypes({{MessageClass::Data, 2}});
    EXPECT_EQ(list_.selectedRow(), -1);  // the Accept has no row now
    EXPECT_EQ(list_.markerARow(), 0);
    EXPECT_EQ(list_.markerBRow(), -1);
    EXPECT_NE(doc_.Store().markerBPacket, nullptr);  // the marker itself stays
}

TEST_F(MessageSearchTest, FilterTextNarrowsTheBoxes)
{
    search_.SetFilterText("ps_rdy");
    EXPECT_TRUE(search_.displayFilterEnabled);
    list_.RebuildList();
    EXPECT_EQ(Types(), (std::vector<std::string>{"PS_RDY", "PS_RDY"}));

    search_.filterCriteria.Set(kBoxSource, false);
    list_.RebuildList();
    EXPECT_EQ(list_.RowCount(), 0);

    search_.filterCriteria.Set(kBoxSource, true);
    search_.SetFilterText("");
    EXPECT_FALSE(search_.filterCriteria.enableText);
    EXPECT_TRUE(search_.displayFilterEnabled);
    list_.RebuildList();
    EXPECT_EQ(list_.RowCount(), int(doc_.Store().PacketCount()));
}

TEST_F(MessageSearchTest, FindStepsThroughTheMatchesOfTheFindCriteria)
{
    search_.findCriteria.Set(kBoxFirstType + MessageTypeBoxOf(MessageClass::Control, kCtrlAccept), true);
    list_.FindStep(true);
    EXPECT_EQ(MessageTypeName(*list_.SelectedPacket()), "Accept");
    const int first = list_.selectedRow();
    EXPECT_EQ(list_.FindMatchColumn(first), kColMessageType);
    list_.FindStep(true);
    EXPECT_GT(list_.selectedRow(), first);
    EXPECT_EQ(MessageTypeName(*list_.SelectedPacket()), "Accept");
    list_.FindStep(false);
    EXPECT_EQ(list_.selectedRow(), first);
    list_.FindStep(false);
    EXPECT_EQ(list_.selectedRow(), first);
    EXPECT_EQ(host_.messages, std::vector<std::string>{"Message Not Found."});

    // The text is an alternative: the first Request matches by its Type cell.
    EXPECT_EQ(list_.FindText(), "");
    search_.findCriteria.text = "request";
    EXPECT_EQ(list_.FindText(), "");  // not enabled
    search_.findCriteria.enableText = true;
    EXPECT_EQ(list_.FindText(), "request");
    list_.Select(0);
    list_.FindStep(true);
    EXPECT_EQ(list_.selectedRow(), 2);
    EXPECT_EQ(list_.FindMatchColumn(2), kColMessageType);
}

}  // namespace
}  // namespace kovaro
