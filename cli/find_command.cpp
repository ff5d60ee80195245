// kovaro-cli find: the next packet that the find command would select.
#include <cstdio>
#include <vector>

#include "commands.h"
#include "load_capture.h"
#include "pd/column_table.h"
#include "pd/column_text.h"
#include "terminal_status.h"
#include "views/criteria_expression.h"

namespace kovaro::cli {

std::optional<PacketCriteria> ParseCriteriaOption(const std::string& expression)
{
    CriteriaParse parsed = ParseCriteriaExpression(expression);
    if (!parsed.criteria)
        std::fprintf(stderr, "kovaro-cli: %s\n", parsed.error.c_str());
    return parsed.criteria;
}

int RunFind(const FindOptions& options)
{
    const std::optional<PacketCriteria> criteria = ParseCriteriaOption(options.expression);
    if (!criteria)
        return 2;
    TerminalStatus status;
    CCaptureStore store(&status);
    if (!LoadCapture(store, options.path))
        return 2;
    const int64_t count = int64_t(store.PacketCount());
    if (options.from && (*options.from < 0 || *options.from >= count)) {
        std::fprintf(stderr, "kovaro-cli: --from %lld lies outside the capture's packets 0-%lld\n",
                     static_cast<long long>(*options.from), static_cast<long long>(count - 1));
        return 2;
    }
    // The text search reads the idle time the list shows, which counts from the first packet.
    std::vector<int64_t> idle(static_cast<size_t>(count));
    IdleTimeClock clock;
    for (int64_t i = 0; i < count; ++i)
        idle[size_t(i)] = clock.Next(*store.PacketAt(size_t(i)));

    ColumnSearchCache textSearch;
    const int64_t step = options.backward ? -1 : 1;
    int64_t k = options.from ? *options.from + step : (options.backward ? count - 1 : 0);
    for (; k >= 0 && k < count; k += step) {
        CCCPacket& p = *store.PacketAt(size_t(k));
        const int column = MatchFind(*criteria, p, options.reverseCurrent, idle[size_t(k)], textSearch);
        if (column >= 0) {
            const std::string_view title = ColumnShortTitle(column);
            std::printf("%d\t%d\t%.*s\n", p.index, column, int(title.size()), title.data());
            return std::fflush(stdout) == 0 ? 0 : 2;
        }
    }
    std::fprintf(stderr, "kovaro-cli: Message Not Found.\n");
    return 1;
}

}  // namespace kovaro::cli
