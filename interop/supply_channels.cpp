#include "interop/supply_channels.h"

#include <cctype>
#include <string>

namespace kovaro::interop {

std::optional<SupplyQuantity> SupplyQuantityOf(std::string_view channelName)
{
    std::string key;
    for (char c : channelName)
        if (c != ' ' && c != '_' && c != '-')
            key.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    for (size_t q = 0; q < kSupplyChannelNames.size(); ++q)
        for (std::string_view alias : kSupplyChannelNames[q].aliases)
            if (key == alias)
                return SupplyQuantity(q);
    return std::nullopt;
}

}  // namespace kovaro::interop
