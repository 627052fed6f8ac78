#pragma once
// The two-letter commands that both programs send to the relay, and the lengths of the
// frames and accepted replies that go with them. One table for both programs: a command
// that only one of them sends is still the relay's command.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace relaylink {

enum class DeviceCommand : std::uint8_t {
    CmdModelRead,      // "MR"
    CmdRun,            // "RU"
    CmdStop,           // "ST"
    CmdClear,          // "CL"
    CmdErrorRead,      // "ER"
    CmdIdRead,         // "IR"
    CmdIdWrite,        // "IW"
    CmdSystemRead,     // "SR"
    CmdSystemWrite,    // "SW"
    CmdExpansionRead,  // "XR"
    CmdExpansionWrite, // "XW"
    CmdPassword,       // "PA"
    CmdValueRead,      // "BR"
    CmdValueWrite,     // "BW"
    CmdStateRead,      // "CR"
    CmdStateWrite,     // "CW"
    CmdPresetWrite,    // "PW"
    CmdLinesRead,      // "LR"
    CmdLinesWrite,     // "LW"
    CmdParamRead,      // "FR"
    CmdParamWrite,     // "FW"
    CmdAnalogRead,     // "AR"
    CmdAnalogWrite,    // "AW"
    CmdBlockRead,      // "DR"
    CmdBlockWrite,     // "DW"
    CmdItemRead,       // "OR"
    CmdItemWrite,      // "OW"
    CmdGlyphRead,      // "UR"
    CmdGlyphWrite,     // "UW"
};
constexpr int DeviceCommandCount = 29;

// The two command letters, e.g. "MR".
std::string_view commandLetters(DeviceCommand command);
// The command of two letters; nullopt for letters that are no command.
std::optional<DeviceCommand> commandOfLetters(char first, char second);

// A small set of whole lengths in bytes (frames or replies). Some commands have more
// than one form; "any" stands for a reply whose length no program relies on (it must
// still hold the envelope).
class LengthSet {
public:
    constexpr LengthSet() = default;
    constexpr LengthSet(std::initializer_list<int> lengths)
    {
        for (int n : lengths) lengths_[count_++] = static_cast<std::uint8_t>(n);
    }
    static constexpr LengthSet any()
    {
        LengthSet s;
        s.any_ = true;
        return s;
    }
    bool allows(std::size_t length) const;
    bool empty() const { return count_ == 0 && !any_; }
    bool isAny() const { return any_; }
    // The longest length of the set; 0 for an empty set or "any".
    int longest() const;
    // The shortest length of the set; 0 for an empty set or "any".
    int shortest() const;

private:
    std::array<std::uint8_t, 8> lengths_{};
    std::uint8_t count_ = 0;
    bool any_ = false;
};

// Lengths a frame of this command may have, by its parameter characters (the parameter
// text decides between the forms of "PW", "FW", "OW" and "DW").
LengthSet frameLengths(DeviceCommand command, std::string_view parameters);
// Lengths of an accepted reply to a frame of this command with these parameters; empty
// when the parameters name nothing the relay knows.
LengthSet replyLengths(DeviceCommand command, std::string_view parameters);

// Items of one "CR" state read with "FF" by kind letter (I 12, Q 8, M 15, ... B 25 hex
// digits); 0 for a letter that is no state kind.
int stateReadItemCount(char kind);

} // namespace relaylink
