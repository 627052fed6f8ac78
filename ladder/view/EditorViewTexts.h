#pragma once
// The texts that the editor window draws, loaded once from the string table when the
// window is set up, each cut to the length of the buffer that holds it.
#include "platform/StringTable.h"

#include <string>

namespace selvan {

namespace ViewTextId {
constexpr int StatusHeading = 1023;          // the I/O status list while no program runs
constexpr int FreeLabel = 1024;              // label of the free-element count
constexpr int EditCaption = 1026;            // mode caption while editing
constexpr int MonitorCaption = 1027;         // ... while monitoring
constexpr int SimulationCaption = 1028;      // ... while simulating
constexpr int ElementLabel = 1029;           // label of the cursor element's operand
constexpr int SymbolLabel = 1030;            // label of the cursor element's symbol name
constexpr int StatusHeadingRunning = 1031;   // the I/O status list while a program runs
} // namespace ViewTextId

struct EditorViewTexts {
    std::string StatusHeading;
    std::string FreeLabel;
    std::string EditCaption;
    std::string MonitorCaption;
    std::string SimulationCaption;
    std::string ElementLabel;
    std::string SymbolLabel;
    std::string StatusHeadingRunning;
};

EditorViewTexts LoadEditorViewTexts(const platform::StringTable& strings);

} // namespace selvan
