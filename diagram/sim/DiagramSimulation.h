#pragma once
// The simulation of one diagram on the PC: the start and stop, the scan that evaluates
// every block once, the timer-block and gate-time ticks, and the simulated I/O states
// and link bits that the panels show and change. It works on the document's diagram
// object and keeps what it computes (the blocks' run-time words, the pins' edge memories
// and the wires' states) in a run-time table apart from it, which the view draws. The
// clock and the window timers are injected, and every timer tick is a plain call, so
// tests drive time themselves.
#include "diagram/model/Diagram.h"
#include "diagram/model/DiagramModes.h"
#include "diagram/sim/RunState.h"
#include "diagram/sim/SimClock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

class CTimer;
class CCounter;
class CRTC;
class CComparator;

// The numbered timers of the diagram window that the simulation runs.
enum ViewTimerId : int {
    TimerScan = 1,     // one scan, 400 ms
    TimerBlocks = 2,   // timer blocks advance 0.4 s, 400 ms
    TimerGate = 5,     // gate time of frequency counters, 500 ms
};
inline constexpr int ScanPeriodMs = 400;
inline constexpr int GatePeriodMs = 500;

// Starts and kills the window's numbered timers.
class ViewTimers {
public:
    virtual ~ViewTimers() = default;
    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;
};

// The simulated I/O states by operand number (element 0 unused), each 0 or 1.
struct SimIoArrays {
    std::array<int, 13> I{};
    std::array<int, 13> X{};
    std::array<int, 9> Q{};
    std::array<int, 13> Y{};
    std::array<int, 16> M{};
    std::array<int, 16> N{};
    void Clear() { *this = SimIoArrays{}; }
    // The entry of a kind (0 I, 1 X, 2 Q, 3 Y, 4 M, 5 N) at a number; null outside.
    int* Entry(int kind, int number);
};

// The 64 link bits of the data links, numbered 1..64.
class CLinkBitTable {
public:
    virtual ~CLinkBitTable() = default;
    static constexpr int Count = 64;
    // 0 for a number outside 1..64.
    int Get(int bit) const;
    // Nothing for a number outside 1..64.
    void Set(int bit, int value);
    void Clear() { bits_.fill(0); }

private:
    std::array<int, Count> bits_{};
};

// The minutes, seconds or tenths a timer block shows for its ticks (tenths of a
// second): seconds for time bases 0 to 2, whole minutes for time base 3.
float TimerTicksToValue(int ticks, int timeBase);

class DiagramSimulation {
public:
    // The simulation writes the run-time table `run` (the window's, which the painters
    // read); without one it keeps a table of its own.
    DiagramSimulation(Diagram& diagram, DiagramRunState& run, const PcClock& clock, ViewTimers& timers);
    DiagramSimulation(Diagram& diagram, const PcClock& clock, ViewTimers& timers);
    DiagramSimulation(const DiagramSimulation&) = delete;
    DiagramSimulation& operator=(const DiagramSimulation&) = delete;

    // The toggle: starts a stopped simulation and stops a running one.
    void OnSimulation();
    bool IsSimulating() const { return m_bSimulating; }

    // The numbered timers: each returns true when the view is to be repainted.
    bool OnTimer(int id);
    bool OnScanTimer();          // timer 1
    bool OnTimerBlocksTick();    // timer 2
    bool OnGateTick();           // timer 5

    // The working-parameter step of the scan for every timer, counter, clock switch and
    // comparator, outside the scan (after an edit of their parameters).
    void RefreshWorkingParameters();

    // The value of a block in this scan (0 for a label that names no block).
    float EvaluateBlock(std::string_view label);
    // The number fed into an input pin through a link; -1 when there is none.
    int GetValueInput(std::string_view label, int pin, int digits);
    // While simulating: a counter of mode 0 or 2 whose count reached its preset is held
    // at the preset (after its preset changed).
    void ClampCounterCount(std::string_view label);
    // The scan's outside steps.
    void StepShiftRegisters();
    void UpdateLinkBlocks();
    void CopyIoToLinkBits(int firstBit, int kind, int firstItem, int count);
    void CopyLinkBitsToBlocks(int firstBit, int kind, int firstItem, int count);
    // While a relay is monitored: split blocks take the value of their source.
    void UpdateSplitBlocks();
    // Every wire's state: its source block's value (`evaluate`: evaluated in this scan,
    // else as it stands, as the monitor read it); 0 where the source gives a number (an
    // analog or high-speed input, the value output of a timer or counter). A wire leaving
    // a split pair shows the wire that feeds the pair.
    void UpdateWireStates(bool evaluate);
    // The start's steps, also for tests.
    void BuildScanOrder();
    void PrimeEdges();

    // The window's modes the simulation reads (all off until given): while the relay link
    // is up clock switches read its clock, and while a relay is monitored the link blocks
    // and the link-bit panel leave the relay's bits alone.
    void ReadModes(const DiagramModes& modes) { modes_ = &modes; }
    const DiagramModes& Modes() const { return *modes_; }

    // State the rest of the program reads and sets.
    // The relay's clock as the link last read it; read while the link is up.
    const ClockReading* m_pRelayClock = nullptr;
    int m_bDeviceRun = 0;
    SimIoArrays m_io;
    CLinkBitTable m_linkBits;
    std::vector<int> m_simOrder;
    int m_nShiftStep = 1;
    bool m_bGateRunning = false; // timer 5 is running

    // Set by the layers above: called first in every scan (the emulated panel picks its
    // text display there), and after every start or stop with the new state.
    std::function<void()> onScan;
    std::function<void(bool simulating)> onRunStateChanged;

    Diagram& diagram() { return diagram_; }
    DiagramRunState& Run() { return run_; }
    const DiagramRunState& Run() const { return run_; }

private:
    struct Index {
        bool valid = false;
        unsigned generation = 0;               // of the run-time table the entries are in
        std::size_t blocks = 0, pins = 0, wires = 0;
        std::vector<std::string> labels;       // per block
        std::vector<CItemBase*> blockPtr;      // per block
        std::vector<std::uint64_t> identity;   // per block
        std::vector<BlockRunState*> blockRun;  // per block: its entry in the run-time table
        std::vector<PinRunState*> pinRun;      // per pin
        std::vector<int> pinId;                // per pin: the id its entry was found by
        std::vector<WireRunState*> wireRun;    // per wire
        std::vector<int> wireToPinId;          // per wire: its end pin id
        std::vector<std::array<int, 6>> inputs; // per block: pin index of input "1".."5", [0] the first input
        std::vector<int> pinDriver;            // per pin: block index of its driver; -1 none
        std::vector<int> pinDriverOut;         // per pin: index of its driver's output record; -1 none
        std::vector<std::string> pinOwner, pinDriverLabel;
        std::vector<int> wireFrom;             // per wire: block index; -1 none
        std::vector<int> wireFromValuePin;     // per wire: 1 when its start pin is a value output
                                               // or its source gives a number (Ai, HS-I)
        std::vector<int> wireShows;            // per wire: the wire whose state it shows (itself,
                                               // or the wire that feeds the split pair it
                                               // leaves); -1 none
        std::vector<std::string> wireFromLabel;
        std::vector<int> wireFromPinId;
        std::vector<char> entered;             // per block: being evaluated in this pass
    };
    struct InputRead {
        int value = 0;
        int prev = 0;
        PinRunState* pin = nullptr; // the pin's edge memory; null when the block has no such pin
        bool connected = false;
    };

    void Start();
    void Stop();
    void EnsureIndex();
    bool IndexStale() const;
    void BuildIndex();
    int FindBlock(std::string_view label);
    CItemBase& BlockAt(int b) { return *index_.blockPtr[static_cast<std::size_t>(b)]; }
    BlockRunState& RunAt(int b) { return *index_.blockRun[static_cast<std::size_t>(b)]; }
    CPin& PinAt(int p) { return pins_[p]; }

    float EvaluateAt(int b);
    float Compute(int b, CItemBase& block);
    float GetSourceValueAt(int driver);
    InputRead Input(int b, int number, int dflt);
    InputRead FirstInput(int b, int dflt);
    int ValueInputAt(int b, int pin, int digits);
    void WorkingParameters(int b, CItemBase& block);

    int EvaluateTimer(int b, CTimer& t);
    int EvaluateCounter(int b, CCounter& c);
    int EvaluateClockSwitch(int b, CRTC& r);
    int EvaluateComparator(int b, CComparator& c);
    float ComparatorInput(int b, int number);
    ClockReading ClockFor(int mode) const;

    Diagram& diagram_;
    std::unique_ptr<DiagramRunState> ownRun_; // the table when none was handed in
    DiagramRunState& run_;
    const PcClock& clock_;
    ViewTimers& timers_;
    static constexpr DiagramModes NoModes{};
    const DiagramModes* modes_ = &NoModes;
    bool m_bSimulating = false;
    Index index_;
    CPin* pins_ = nullptr; // the link table's records while the index is in use
    bool inScan_ = false;  // the scan checked the index already
};

} // namespace dorvik
