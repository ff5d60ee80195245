#include "views/criteria_expression.h"

#include <algorithm>
#include <vector>

#include "views/packet_find_dlg_model.h"

namespace kovaro {

namespace {

struct Named {
    std::string name;
    int box;
};

struct Key {
    const char* key;
    std::vector<Named> names;
};

std::vector<Named> GroupNames(std::string_view caption)
{
    std::vector<Named> names;
    for (const CriteriaGroupSpec& group : CriteriaGroups())
        if (caption == group.caption)
            for (const CriteriaBoxSpec& spec : group.boxes)
                names.push_back({spec.label, spec.box});
    return names;
}

const std::vector<Key>& Keys()
{
    static const std::vector<Key> keys = [] {
        std::vector<Named> types;
        for (size_t i = 0; i < MessageTypeBoxes().size(); ++i)
            types.push_back({MessageTypeBoxes()[i].name, kBoxFirstType + int(i)});
        return std::vector<Key>{
            {"ch", GroupNames("CH")},
            {"os", GroupNames("Ordered Set")},
            {"power", GroupNames("Power Role")},
            {"data", GroupNames("Data Role")},
            {"type", types},
            {"error", {{"none", kBoxNoErrors}, {"invalid", kBoxInvalidPacket}, {"crc", kBoxCrcError}}},
            {"text", {}},
        };
    }();
    return keys;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

std::string Listed(const std::vector<Named>& names)
{
    std::string text;
    for (const Named& n : names)
        text += (text.empty() ? "" : ", ") + n.name;
    return text;
}

std::string KeyList()
{
    std::string text;
    for (const Key& k : Keys())
        text += (text.empty() ? "" : ", ") + std::string(k.key);
    return text;
}

}  // namespace

CriteriaParse ParseCriteriaExpression(std::string_view expression)
{
    PacketCriteria criteria = InitialFilterCriteria();
    std::vector<std::string> seen;
    while (!expression.empty()) {
        const size_t comma = expression.find(',');
        const std::string_view item = expression.substr(0, comma);
        expression = comma == std::string_view::npos ? std::string_view() : expression.substr(comma + 1);
        if (item.empty())
            continue;
        const size_t equals = item.find('=');
        const std::string_view keyName = item.substr(0, equals);
        const auto key = std::find_if(Keys().begin(), Keys().end(),
                                      [&](const Key& k) { return SameIgnoringCase(k.key, keyName); });
        if (key == Keys().end())
            return {std::nullopt, "unknown key '" + std::string(keyName) + "' (valid keys: " + KeyList() + ")"};
        if (equals == std::string_view::npos)
            return {std::nullopt, "'" + std::string(keyName) + "' needs =value"};
        if (std::find(seen.begin(), seen.end(), key->key) != seen.end())
            return {std::nullopt, "key '" + std::string(key->key) + "' given twice"};
        seen.push_back(key->key);
        const std::string_view values = item.substr(equals + 1);
        if (key->names.empty()) {
            // The text is taken whole; it may hold anything but a comma.
            criteria.text = std::string(values);
            criteria.enableText = true;
            continue;
        }
        for (const Named& n : key->names)
            criteria.Set(n.box, false);
        std::string_view rest = values;
        while (true) {
            const size_t bar = rest.find('|');
            const std::string_view value = rest.substr(0, bar);
            const auto named = std::find_if(key->names.begin(), key->names.end(),
                                            [&](const Named& n) { return SameIgnoringCase(n.name, value); });
            if (named == key->names.end())
                return {std::nullopt, "unknown " + std::string(key->key) + " '" + std::string(value) +
                                          "' (valid: " + Listed(key->names) + ")"};
            criteria.Set(named->box, true);
            if (bar == std::string_view::npos)
                break;
            rest.remove_prefix(bar + 1);
        }
    }
    return {criteria, {}};
}

}  // namespace kovaro
