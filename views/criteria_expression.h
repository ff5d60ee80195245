#pragma once
// Criteria written as text, for scripts: a comma-separated list of
// key=value[|value...] with the keys ch, os, power, data, type, error and
// text. A key left out keeps all its boxes checked; the names are the
// dialog's, compared without regard to case.
#include <optional>
#include <string>
#include <string_view>

#include "views/packet_criteria.h"

namespace kovaro {

struct CriteriaParse {
    std::optional<PacketCriteria> criteria;
    std::string error;  // what was wrong and what is valid, when criteria is empty
};
CriteriaParse ParseCriteriaExpression(std::string_view expression);

}  // namespace kovaro
