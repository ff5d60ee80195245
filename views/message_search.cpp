#include "views/message_search.h"

namespace kovaro {

MessageSearch::MessageSearch(LogListModel& list, const bool& reverseCurrent) : reverseCurrent_(reverseCurrent)
{
    list.SetFindMatcher(
        [this](CCCPacket& p, int64_t idle) { return MatchFind(findCriteria, p, reverseCurrent_, idle, findText_); });
    list.SetFindText([this] { return FilterText(findCriteria); });
    list.SetDisplayFilter([this](CCCPacket& p, int64_t idle) {
        return IsFilteredOut(displayFilterEnabled, filterCriteria, p, reverseCurrent_, idle, filterText_);
    });
}

void MessageSearch::SetFilterText(const std::string& text)
{
    filterCriteria.text = text;
    filterCriteria.enableText = !text.empty();
    if (!text.empty())
        displayFilterEnabled = true;
}

}  // namespace kovaro
