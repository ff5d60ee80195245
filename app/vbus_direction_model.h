#pragma once
// The VBUS Current Direction dialog without its widgets.
#include "app/settings_store.h"

namespace kovaro {

struct VbusDirectionModel {
    bool receptacleToPlug = false;  // "VbusCurrDirReverse"
    bool doNotAskAgain = false;     // the hidden box, kept as it was

    static VbusDirectionModel From(const AppSettings& s) { return {s.vbusCurrDirReverse, s.vbusCurrDirCfgDoNotAskAgain}; }
    // True when the direction changed, so the views must show the currents anew.
    bool ApplyTo(AppSettings& s) const
    {
        const bool changed = s.vbusCurrDirReverse != receptacleToPlug;
        s.vbusCurrDirReverse = receptacleToPlug;
        s.vbusCurrDirCfgDoNotAskAgain = doNotAskAgain;
        return changed;
    }
};

}  // namespace kovaro
