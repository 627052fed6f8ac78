#pragma once
// What Selvan knows of the linked relay beyond the program tables and mode flags: its
// firmware version, the status of its clock and its error digits, and the flags that
// the device operations hand to each other.
#include <array>

namespace selvan {

struct DeviceLinkState {
    std::array<char, 2> FirmwareVersion{'x', 'x'};     // digits of the last "MR" reply
    int ClockStatus = 0;                               // status digit of the last clock read
    std::array<int, 2> DeviceErrorDigits{};            // the two digits of the last "ER" reply
    bool ReadAborted = false;                          // the program read gave up (edit mode, password)
    bool ScanContinue = false;                         // cleared by Cancel of the station search
    bool ClearInsteadChosen = false;                   // the password box chose to erase the relay
};

} // namespace selvan
