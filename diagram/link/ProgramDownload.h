#pragma once
// Writing a diagram into the relay. The whole program is first turned into its records
// (one "DW" frame per function block, one "OW" frame per output, marker, data link,
// text display, PWM and shift block, one "UW" frame per user glyph, then the station
// number, the four analog channels and the password), each checked against its frame:
// a value that does not fit its field stops the write before anything is sent, so the
// relay is never cleared for a program that cannot go in whole. The records are then
// sent one by one with the progress reported; a failure after the relay was cleared
// says that the relay now holds only part of the program.
#include "diagram/link/LinkSession.h"
#include "diagram/link/ProgramTransfer.h"
#include "diagram/model/Diagram.h"

#include <string>
#include <vector>

namespace dorvik {

// One frame of the download without its station number.
struct DownloadRecord {
    enum class Step { Block, Item, Glyph, Station, Analog, Password };
    Step step = Step::Block;
    relaylink::DeviceCommand command = relaylink::DeviceCommand::CmdBlockWrite;
    std::string parameters;      // frame bytes 7 .. length-4
    int op = 0;
    int caption = 0;             // the progress caption of its section
    int pos = 0;                 // the progress position before it is sent
    int high = 0;                // the range of its section, 0..high
};

struct DownloadPlan {
    std::vector<DownloadRecord> records;
    bool anyBlock = false;       // the diagram has at least one block
};

struct DownloadPlanResult {
    std::optional<DownloadPlan> plan;
    std::string problem;         // what cannot be sent, when there is no plan
};

// The records of the whole download of `d` (settings, password and station number from
// the diagram). Nothing of the diagram changes. With the diagram's model given, a block
// that the model does not offer (a name or resource number beyond it) is not sent.
DownloadPlanResult BuildDownloadPlan(const Diagram& d, const CModelInfo* model = nullptr);

// The frame of a record for a station.
LinkFrame DownloadFrame(const DownloadRecord& record, int station);

// Sends the plan through the session, the relay having been cleared. False when a
// block, item or glyph frame failed (reported, with the partial program said) or the
// password was not taken (said); the station number's result is not examined, a failed
// analog channel ends the analog step (said at the end) and the password is still sent.
// A lost reply to an analog channel or to the password is said once, as a step the relay
// may or may not have taken.
bool RunDownload(LinkSession& session, const DownloadPlan& plan, TransferProgress& progress);

} // namespace dorvik
