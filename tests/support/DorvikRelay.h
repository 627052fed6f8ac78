#pragma once
// A relay set up as Dorvik meets it: the edit mode that takes block diagrams, a station
// number and the model code of one of the models.
#include "tests/support/RelayDevice.h"

#include <cstdio>

namespace relaytest {

inline void makeDiagramRelay(RelayState& s, int station = 1, int modelCode = 0x04)
{
    s.station = station;
    s.settings[0] = '1';
    char code[3];
    std::snprintf(code, sizeof code, "%02X", modelCode & 0xFF);
    s.modelCode = code;
}

} // namespace relaytest
