#pragma once
// Editing one block of a diagram through its parameter dialog: the dialog is chosen by
// the block's type and filled from the block and the document; what OK returns is
// written back, with a changed label renamed in every link and wire and moved in the
// name pool, and with the pins and resources a new mode of a timer, counter or
// comparator needs. The dialogs themselves are behind BlockDialogRunner, so this runs
// headless; the windows are in BlockDialogs.h.
#include "diagram/dialogs/BlockDialogModels.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Diagram.h"
#include "diagram/model/ItemType.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <array>
#include <string>

namespace dorvik {

// The link and pin operations a parameter edit needs. They touch the pins and wires of
// the diagram only: no undo step, no modified mark, no repaint.
class BlockPinOps {
public:
    virtual ~BlockPinOps() = default;
    // Some input pin of the block with this number has a driver.
    virtual bool IsInputLinked(const std::string& label, int n) const = 0;
    // A timer, counter or comparator takes `mode` with the pins, links and pin count that
    // mode has (the editor's one table of mode changes). False, nothing changed, for a
    // mode the type does not have.
    virtual bool ChangeMode(CItemBase& block, int mode) = 0;
    // Every pin and wire that names the old label names the new one.
    virtual void RenameBlockReferences(const std::string& oldLabel, const std::string& newLabel) = 0;
    // The simulation keeps a counter's count within what its mode allows.
    virtual void ClampCounterCount(const std::string& label) { (void)label; }
};

// The editor's link and pin operations on a diagram (an unlinked wire that came through
// a split pair takes the pair with it).
class DiagramPinOps : public BlockPinOps {
public:
    explicit DiagramPinOps(Diagram& diagram) : d_(diagram) {}
    bool IsInputLinked(const std::string& label, int n) const override;
    bool ChangeMode(CItemBase& block, int mode) override;
    void RenameBlockReferences(const std::string& oldLabel, const std::string& newLabel) override;

private:
    Diagram& d_;
};

// ----- what each dialog is filled with and gives back -----

// Inputs, outputs, expansion inputs and outputs, markers, N markers, analog and
// high-speed inputs.
struct OperandDlgData {
    int type = 0;
    NameKind kind = NameKind::I;
    LabelChoice labels;
    std::string label;
    std::string comment;
    bool labelEnabled = true;
    double value = 0.0; // analog input, volts
    int frequency = 1;  // high-speed input, Hz
};

struct HmiDlgData {
    LabelChoice labels;
    std::string label;
    std::string comment;
    bool labelEnabled = true;
    int option = 0; // 1: the display is hidden on the panel
};

struct PwmDlgData {
    LabelChoice labels;
    std::string label;
    std::string comment;
    bool labelEnabled = true;
    std::array<int, 8> widths{};
    std::array<int, 8> periods{};
};

struct ShiftDlgData {
    LabelChoice labels;
    std::string label;
    std::string comment;
    bool labelEnabled = true;
    int steps = 8;
    int outputKind = 0;
};

struct LinkDlgData {
    LabelChoice labels;
    std::string label;
    std::string comment;
    bool labelEnabled = true;
    LinkDialogModel link;
};

struct PlainDlgData {
    int type = -1;       // 14 and 15 choose the caption, -1 the template's
    std::string info;    // label and type name
    std::string comment;
};

struct TimerDlgData {
    int mode = 0;
    int timeBase1 = 0;
    int timeBase2 = 0;
    double preset1 = 0.0;
    double preset2 = 0.0;
    double current1 = 0.0;
    double current2 = 0.0;
    std::string comment;
    bool modeEnabled = true;
    bool lock1 = false;
    bool lock2 = false;
};

struct CounterDlgData {
    int mode = 0;
    int count = 0;
    int preset = 0;
    double fixedTime = 0.0;
    int upper = 0;
    int lower = 0;
    std::string comment;
    bool modeEnabled = true;
    int modelCode = 0;
    int hsCounters = 0;
    std::array<bool, 3> locks{};
};

struct RtcDlgData {
    int mode = 0;
    int dayFrom = 0;
    int dayTo = 0;
    int onHour = 0;
    int onMinute = 0;
    int offHour = 0;
    int offMinute = 0;
    std::string onYear = "03";
    std::string offYear = "03";
    int onMonth = 1;
    int onDay = 1;
    int offMonth = 1;
    int offDay = 1;
    std::string comment;
    bool modeEnabled = true;
};

struct ComparatorDlgData {
    int mode = 0;
    double reference = 0.0;
    int param = 1;
    double current1 = 0.0;
    double current2 = 0.0;
    std::string comment;
    bool modeEnabled = true;
    bool lock = false;
};

// Runs a dialog modally on the data; true after OK (the data then hold the result).
class BlockDialogRunner {
public:
    virtual ~BlockDialogRunner() = default;
    virtual bool RunOperand(OperandDlgData& data) = 0;
    virtual bool RunHmi(HmiDlgData& data) = 0;
    virtual bool RunPwm(PwmDlgData& data) = 0;
    virtual bool RunShift(ShiftDlgData& data) = 0;
    virtual bool RunLink(LinkDlgData& data) = 0;
    virtual bool RunPlain(PlainDlgData& data) = 0;
    virtual bool RunTimer(TimerDlgData& data) = 0;
    virtual bool RunCounter(CounterDlgData& data) = 0;
    virtual bool RunRtc(RtcDlgData& data) = 0;
    virtual bool RunComparator(ComparatorDlgData& data) = 0;
};

// What the edit needs of the document and the view.
struct BlockEditContext {
    Diagram& diagram;
    const CModelInfo& model;
    int modelCode = 0;
    BlockPinOps& pins;
    platform::MessageSink& messages;
    const platform::StringTable& strings;
    bool simulating = false;
    bool monitoring = false;
    // The blocks' run-time words: the current values and counts the timer, counter and
    // comparator dialogs show and set. None: they show 0 and what is set is dropped.
    BlockRunWords* run = nullptr;
};

enum class BlockEditResult {
    None,      // nothing to edit (a split block, or no block at that index)
    Refused,   // the timer found no free timer for mode 6: no undo step, no repaint
    Unchanged, // Cancel, or an OK that changed nothing: no undo step, no modified mark
    Finished,  // OK changed the block: the caller takes an undo step, marks the
               // document modified and repaints
};

// The plain blocks' information text: the label, a blank and the type name.
std::string PlainBlockInfo(const CItemBase& block, const platform::StringTable& strings);

// Runs the block's dialog and applies what OK gives back; Unchanged after Cancel or an
// OK that left the diagram and the values beside it as they were.
BlockEditResult EditBlockParameters(BlockEditContext& ctx, int blockIndex, BlockDialogRunner& runner);

// The dialog of a timer, counter, clock or comparator about to be placed: on OK its
// mode and parameters are written to the block (its pins and resources are made by the
// placing afterwards); false after Cancel. Other blocks need no dialog: true.
bool RunPlacementDialog(BlockEditContext& ctx, CItemBase& block, BlockDialogRunner& runner);

// The steps after a dialog's OK, one per dialog family (tests drive them directly).
void ApplyOperand(BlockEditContext& ctx, CItemBase& block, const OperandDlgData& data);
// False when the change into mode 6 finds no free timer (message shown; the values of
// the dialog are stored, mode, pins and resources stay).
bool ApplyTimer(BlockEditContext& ctx, CTimer& timer, const TimerDlgData& data);
void ApplyCounter(BlockEditContext& ctx, CCounter& counter, const CounterDlgData& data);
void ApplyRtc(CRTC& rtc, const RtcDlgData& data);
void ApplyComparator(BlockEditContext& ctx, CComparator& comparator, const ComparatorDlgData& data);

// The dialog data filled from a block as the edit does.
TimerDlgData FillTimer(const BlockEditContext& ctx, const CTimer& timer);
CounterDlgData FillCounter(const BlockEditContext& ctx, const CCounter& counter);
RtcDlgData FillRtc(const BlockEditContext& ctx, const CRTC& rtc);
ComparatorDlgData FillComparator(const BlockEditContext& ctx, const CComparator& comparator);

} // namespace dorvik
