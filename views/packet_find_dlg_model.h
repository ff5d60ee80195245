#pragma once
// The find and display-filter dialog without its widgets: the controls'
// states, which boxes can be used, the bulk buttons and when the controls
// reach the criteria.
#include <string>

#include "views/packet_criteria.h"

namespace kovaro {

enum class FindDlgMode : uint8_t { Find = 0, DisplayFilter = 1 };

// Labels, control ids and groups of the check boxes other than the message types.
struct CriteriaBoxSpec {
    int box;
    const char* label;
    int controlId;
};
struct CriteriaGroupSpec {
    const char* caption;
    std::span<const CriteriaBoxSpec> boxes;
};
std::span<const CriteriaGroupSpec> CriteriaGroups();
// The label of any box, message types included.
std::string BoxLabel(int box);

class PacketFindDlgModel {
public:
    // `stats` may be null (no document): every box is then usable.
    PacketFindDlgModel(PacketCriteria& criteria, FindDlgMode mode, const PacketStats* stats);

    std::string Title() const;
    bool ShowsDirection() const { return mode_ == FindDlgMode::Find; }

    // What the controls show; the widget writes each click here.
    PacketCriteria& Controls() { return controls_; }
    const PacketCriteria& Controls() const { return controls_; }
    bool BoxEnabled(int box) const;
    bool TextEditEnabled() const { return controls_.enableText; }

    // "Check All Message Types", "Clear All Message Types", "Check All" and
    // "Clear All": the boxes change in the criteria at once and on screen.
    void SetAllMessageTypes(bool on);
    void SetAll(bool on);
    // "Allow to change all settings" or "Enable Text" was clicked.
    void OnSettingToggled() { StoreControls(); }
    void Ok() { StoreControls(); }

private:
    void StoreControls() { criteria_ = controls_; }
    void SetBoxes(int first, int end, bool on);

    PacketCriteria& criteria_;
    PacketCriteria controls_;
    FindDlgMode mode_;
    const PacketStats* stats_;
};

}  // namespace kovaro
