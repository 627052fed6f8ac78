#pragma once
// What Selvan knows of the linked relay beyond the program tables: its run state, its
// firmware version, the status of its clock and its error digits, and the flags that
// the device operations hand to each other.
#include <array>

namespace selvan {

struct DeviceLinkState {
    bool DeviceRunning = false;                        // the relay is in RUN as far as Selvan knows
    std::array<char, 2> FirmwareVersion{'x', 'x'};     // digits of the last "MR" reply
    int ClockStatus = 0;                               // status digit of the last clock read
    std::array<int, 2> DeviceErrorDigits{};            // the two digits of the last "ER" reply
    bool ReadAborted = false;                          // the program read gave up (edit mode, password)
    bool ScanContinue = false;                         // cleared by Cancel of the station search
    bool SimulationTimersRunning = false;              // the second and minute timers are set
    // Inputs I1..IC, markers M1..MF and expansion inputs X1..XC that the digital input
    // panel changed while monitoring ([group][number], groups I, M, X); the monitor
    // poll sends them to the relay and clears them.
    std::array<std::array<bool, 16>, 3> ForcedInputChanged{};
};

} // namespace selvan
