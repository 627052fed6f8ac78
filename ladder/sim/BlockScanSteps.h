#pragma once
// The scan steps of the simulation with every function block evaluated: the ScanSteps
// that the program's editor hub runs. The text displays render through the panel's
// routines; the clock switches read the computer's time from the given clock.
#include "ladder/sim/LocalClock.h"
#include "ladder/sim/ScanSteps.h"
#include "ladder/sim/SimInterfaces.h"

namespace selvan {

class BlockScanSteps final : public ScanSteps {
public:
    BlockScanSteps(PanelRoutines& panel, const LocalClock& localClock) : panel_(panel), clock_(localClock) {}

    void SimEvalComparator(ScanContext& ctx) override;
    void SimEvalRtc(ScanContext& ctx) override;
    void SimEvalTimer(ScanContext& ctx) override;
    void SimEvalCounter(ScanContext& ctx) override;
    void SimEvalPwm(ScanContext& ctx) override;
    void SimEvalTextDisplay(ScanContext& ctx) override;
    void SimEvalDataLink(ScanContext& ctx) override;

private:
    PanelRoutines& panel_;
    const LocalClock& clock_;
};

} // namespace selvan
