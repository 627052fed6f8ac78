#pragma once
// The coil dialog (CoilOutEdit) without its window: the coil kinds of the model, the
// number, coil function and mode lists, the parameter page of each block kind, the
// read-only rules while a program runs or is monitored, the live values, and the OK
// path with its checks and the writing of the block record.
//
// The window shows Control() of each identifier and reports the user's actions through
// SelectTab, Select, Click and SetText; after every call it shows the controls again.
// Nothing reaches the program tables before Ok() succeeds.
#include "ladder/editor/EditorServices.h"
#include "ladder/params/DialogControl.h"
#include "ladder/program/ParamCodes.h"
#include "ladder/program/PwmLinkTextRecords.h"
#include "ladder/params/SingleUse.h"
#include "ladder/program/ProgramTables.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvan {

struct RunTimeTables;

// Control identifiers of the coil dialog.
namespace CoilCtl {
constexpr int Tabs = 101;
constexpr int Live1 = 102;            // live value beside value 1
constexpr int Value1 = 103;
constexpr int Number = 105;           // editable list
constexpr int KindLetter = 106;
constexpr int NumberHint = 107;
constexpr int Field1 = 109;           // R: on hour / first month
constexpr int Field2 = 110;           // R: on minute / first day
constexpr int Field3 = 111;           // R: off hour / last month
constexpr int Unit1 = 112;
constexpr int Unit2 = 113;
constexpr int Operand1Label = 114;
constexpr int Operand2Label = 115;
constexpr int FunctionPlain = 116;
constexpr int FunctionSet = 117;
constexpr int FunctionReset = 118;
constexpr int FunctionPulse = 119;
constexpr int Operand1Number = 120;
constexpr int Mode = 121;
constexpr int ModeHint = 122;
constexpr int Operand1Kind = 124;
constexpr int Operand1Group = 125;
constexpr int Label126 = 126;         // R: the time or date row; P: the step in use
constexpr int Setting1Label = 127;
constexpr int Label128 = 128;         // R: the relay clock
constexpr int ModeText = 129;
constexpr int Operand2Kind = 132;
constexpr int Setting1 = 134;
constexpr int Operand2Group = 135;
constexpr int Arrow1 = 136;
constexpr int Unit3 = 137;
constexpr int Live2 = 138;
constexpr int Value2 = 139;
constexpr int Unit4 = 140;
constexpr int Setting2 = 141;
constexpr int Operand2Number = 142;
constexpr int Row1Name = 143;
constexpr int Row2Name = 144;
constexpr int Field4 = 145;           // R: off minute / last day
constexpr int Separator1 = 146;
constexpr int Separator2 = 147;
constexpr int FirstYear = 148;
constexpr int LastYear = 149;         // also the gate time of a counter in mode 8
constexpr int GateTime = 149;
constexpr int LiveDate = 150;
constexpr int Live3 = 151;            // live gate reference; PWM step in use
constexpr int Arrow2 = 152;
constexpr int Unit5 = 153;
constexpr int SelectorGroup = 154;
constexpr int LinkCount = 155;
constexpr int Selector3Kind = 156;
constexpr int Selector3Number = 157;
constexpr int LinkFrom = 158;
constexpr int Selector2Kind = 159;
constexpr int Selector2Number = 160;
constexpr int LinkTo = 161;
constexpr int Selector1Kind = 162;
constexpr int Selector1Number = 163;
constexpr int GateRef = 164;
constexpr int Ref1 = 165;
constexpr int Ref2 = 166;
constexpr int LiveLabel = 167;
constexpr int RefLive1 = 168;
constexpr int RefLive2 = 169;
} // namespace CoilCtl

// What the dialog works on. `Run` gives the live values while a program runs or is
// monitored (null: none are shown).
struct CoilEditContext {
    ProgramTables& Tables;
    const RunTimeTables* Run;
    const platform::StringTable& Strings;
    platform::MessageSink& Messages;
};

class CoilEditModel {
public:
    // `tab` is the preset kind's tab in the model's list, `number` and `function` the
    // cell's (or the presets of a new coil), `editExisting` that the dialog edits the
    // coil the cell holds. A tab outside the list selects the first; a number outside
    // the kind's range is shown without a list entry and refused on OK; a function the
    // kind does not offer becomes 1.
    CoilEditModel(CoilEditContext context, int tab, int number, int function, bool editExisting);

    const std::vector<std::string>& TabCaptions() const { return captions_; }
    int Tab() const { return tab_; }
    bool TabsEnabled() const { return tabsEnabled_; }
    const DialogControl& Control(int id) const { return c_.at(id); }

    // ---- the user's actions ----
    void SelectTab(int tab);                        // EvTabChanged
    void Select(int id, int index);                 // a list's selection changed
    void Click(int id);                             // radio buttons 116..119
    void SetText(int id, const std::string& text);  // an edit's (or the number list's) text

    // CmOk: true when the record is written and the dialog may close with 1; false after
    // a refusal (message shown, FocusRequest() names the field at fault).
    bool Ok();
    // The live fields from the run-time tables (timer 9108, every 400 ms).
    void Tick();
    // Whether the window should run the 400 ms live-value timer.
    bool TimerRunning() const { return timerRunning_; }
    // The control to focus, with its text selected, after a refusal; 0 none.
    int FocusRequest() const { return focus_; }
    // The same, once: the request is cleared.
    int TakeFocusRequest() { return std::exchange(focus_, 0); }
    // The record shown held values outside their ranges; they are shown brought into
    // range and OK writes them so.
    bool RecordRepaired() const { return repaired_; }

    // What OK returns: the kind letter, the number and the coil function (0 and 0 for
    // the blank kind).
    CoilChoice Result() const;

    char Kind() const { return kind_; }
    int Number() const { return number_; }
    int Function() const { return function_; }
    int Mode() const { return mode_; }
    bool PairedTimer() const { return paired_; }

private:
    // A value field: its reference list, its edit and the live display that takes the
    // edit's place while a reference is chosen.
    struct ValueSlot {
        int RefList;
        int Edit;
        int Live;
    };
    static constexpr ValueSlot Slot1{CoilCtl::Ref1, CoilCtl::Value1, CoilCtl::RefLive1};
    static constexpr ValueSlot Slot2{CoilCtl::Ref2, CoilCtl::Value2, CoilCtl::RefLive2};
    static constexpr ValueSlot GateSlot{CoilCtl::GateRef, CoilCtl::GateTime, CoilCtl::Live3};

    // ---- page building (CoilEditModel.cpp) ----
    void RebuildPage();
    void FillNumberList();
    void FillModeList();
    void ShowFunctions();
    void ApplyReadOnly();
    void EvNumberChanged(int index);
    void EvFunction(int function);
    void EvModeChanged(int index);
    bool CheckNumber();
    bool CheckSingleUse();
    void WriteRecord();
    std::string Str(int id) const;
    // Record `n` of a kind; the kind's default record when n is outside its range.
    BlockRecord RecordOrDefault(BlockKind kind, int n) const;
    bool NumberInRange() const { return number_ >= 1 && number_ <= maxNumber_; }
    void Refuse(int textId, int focus, std::vector<std::string> args = {});

    // ---- value fields, operands, live values (CoilEditFields.cpp) ----
    int& RefOf(const ValueSlot& slot);
    std::string FormatSlot(const ValueSlot& slot, int count) const;
    int ReadSlot(const ValueSlot& slot) const;
    int SlotCap(const ValueSlot& slot) const;
    void ShowSlot(const ValueSlot& slot, const ParamValue& value);
    ParamValue ReadSlotValue(const ValueSlot& slot);
    void RefreshSlotLive(const ValueSlot& slot);
    void EvReferenceChanged(const ValueSlot& slot, int index);
    int LiveValue(int referenceIndex) const;          // analog input, timer or counter value
    int TimerCurrent(int n) const;
    int CounterCurrent(int n) const;
    void FillOperand(int listId, int numberId, const OperandRef& operand, bool highSpeed = false);
    OperandRef ReadOperand(int listId, int numberId, bool highSpeed = false) const;
    void EvOperandChanged(int listId, int numberId, int index);
    void ShowLabel(int id, const std::string& text);

    // ---- timer and counter pages (CoilTimerCounterPages.cpp) ----
    void FillTimerPage();
    void ShowTimerBase(int row);
    void EvTimerBaseChanged(int row, int index);
    void EvTimerModeChanged(int oldMode);
    void WriteTimer();
    void TickTimer();
    void FillCounterPage();
    void ShowCounterMode(int oldMode);
    void WriteCounter();
    void TickCounter();

    // ---- comparator and clock-switch pages (CoilComparatorClockPages.cpp) ----
    void FillComparatorPage();
    void EvCompareOperandChanged(int row, int index);
    void RereadCompareValue();
    void WriteComparator();
    void TickComparator();
    void FillClockPage();
    void LayoutClockMode();
    void EvClockModeChanged(int oldMode);
    void EvWeekdayChanged(int row, int index);
    bool CheckClockFields();
    bool CheckTime(int hourId, int minuteId);
    bool CheckDate(int monthId, int dayId, int yearId);
    void WriteClock();
    void TickClock();

    // ---- PWM, data-link and text-display pages (CoilPwmLinkTextPages.cpp) ----
    void FillPwmPage();
    void ShowPwmStep();
    bool ReadPwmValues(PwmStep& step);
    void EvPwmStepChanged(int index);
    void EvSelectorChanged(int listId, int numberId, int index);
    void WritePwm();
    void TickPwm();
    void FillLinkPage();
    void FillLinkLists();
    void EvLinkListChanged(int id, int index);
    void EvLinkFirstPointChanged(int index);
    void EvLinkModeChanged(int oldMode);
    void WriteLink();
    void FillTextDisplayPage();
    void WriteTextDisplay();

    ProgramTables& tables_;
    const RunTimeTables* run_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;

    std::string letters_;                  // kind letter of each tab
    std::vector<std::string> captions_;
    int tab_ = 0;
    bool tabsEnabled_ = true;
    bool readOnly_ = false;                // RunState or MonitorMode
    bool monitoring_ = false;

    char kind_ = ' ';
    int number_ = 0;
    int function_ = 0;
    std::optional<CoilIdentity> initial_;  // the coil the dialog edits
    int maxNumber_ = 0;
    int mode_ = 0;
    bool paired_ = false;

    int setting1_ = 0;                     // T time base, G Ax, R first weekday, P step index, L first point
    int setting2_ = 0;                     // T(n+1) time base, G Ay, R last weekday
    int ref1_ = 0;
    int ref2_ = 0;
    int gateRef_ = 0;
    OperandRef recordOperand2_ = BlankOperand;   // T: the record's reset operand

    LinkParams link_;                      // L: the page's choices
    PwmRecord pwmCopy_{};                  // P: working copy of PwmParams

    bool repaired_ = false;
    bool timerRunning_ = false;
    int focus_ = 0;
    DialogControls c_;
};

} // namespace selvan
