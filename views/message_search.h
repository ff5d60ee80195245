#pragma once
// The frame's find and display-filter state: both criteria sets and whether
// the display filter is on, wired into the message list. Neither set is saved
// when the application ends.
#include <string>

#include "views/log_list_model.h"
#include "views/packet_criteria.h"

namespace kovaro {

class MessageSearch {
public:
    // The list takes its find highlighting and its display filter from here;
    // `reverseCurrent` is the user's current direction setting.
    MessageSearch(LogListModel& list, const bool& reverseCurrent);

    PacketCriteria findCriteria = InitialFindCriteria();
    PacketCriteria filterCriteria = InitialFilterCriteria();
    bool displayFilterEnabled = false;

    // The filter field's text becomes the filter's "Containing Text"; a text
    // turns the display filter on, an empty one only drops the text.
    void SetFilterText(const std::string& text);

private:
    const bool& reverseCurrent_;
    ColumnSearchCache findText_;
    ColumnSearchCache filterText_;
};

}  // namespace kovaro
