// The ".lqd" reader on any bytes. A file the reader accepts must be one the writer can
// save, and writing it and reading that back must give the same tables (compared
// through the file image, which holds every saved table). What an opened program then
// goes through runs on it too: the junctions, the text screens, the program check and,
// when the check passes, a few scans of the simulation.
#include "ladder/editor/EditorState.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/ProgramCheck.h"
#include "ladder/program/ProgramFile.h"
#include "ladder/program/TextScreenRender.h"
#include "ladder/sim/BlockScanSteps.h"
#include "ladder/sim/RunTimeTables.h"
#include "tests/support/InertEditorParts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace selvan;

namespace {

class FixedClock : public LocalClock {
public:
    LocalDateTime Now() const override { return LocalDateTime{3, 12, 30, 15, 6, 2024}; }
};

void openAndRun(ProgramTables& t)
{
    RebuildJunctions(t);
    RenderTextScreens(t);
    if (ProgramCheckMessage(t)) return;
    RunTimeTables run;
    EditorState editor;
    InertPanelRoutines panel;
    FixedClock clock;
    BlockScanSteps steps(panel, clock);
    ResetRunTimeTables(run, t, ResetForm::Start);
    t.Mode.SimulationMode = t.Mode.RunState = true;
    ScanContext ctx{t, run, editor};
    for (int scan = 0; scan < 3; ++scan) {
        *run.state(StateRow::I, 1 + scan) = 1;
        RunSimulationScan(ctx, steps);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto tables = std::make_unique<ProgramTables>();
    InitStartValues(*tables);
    if (!DecodeProgramFile({data, size}, *tables)) return 0;

    if (ProgramFileResult r = CheckSavable(*tables); !r) {
        std::fprintf(stderr, "an accepted file cannot be saved: %s\n", r.detail.c_str());
        std::abort();
    }
    const std::vector<std::uint8_t> written = EncodeProgramFile(*tables);
    auto readBack = std::make_unique<ProgramTables>();
    InitStartValues(*readBack);
    if (ProgramFileResult r = DecodeProgramFile(written, *readBack); !r) {
        std::fprintf(stderr, "a written file is refused: %s\n", r.detail.c_str());
        std::abort();
    }
    if (EncodeProgramFile(*readBack) != written) {
        std::fprintf(stderr, "the tables read back differ from the tables written\n");
        std::abort();
    }
    openAndRun(*tables);
    return 0;
}
