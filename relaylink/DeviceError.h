#pragma once
// The refusal codes of the relay ('%' replies, code at byte 5) with the message each
// program shows: Selvan by string number, Dorvik by string number over a built-in English
// text. A code outside the table (and 'A' in Selvan) is shown with a generic refusal text
// that names the code.
#include <optional>
#include <string>
#include <string_view>

namespace relaylink {

enum class DeviceError : char {
    DevErrFrame = '1',
    DevErrRunMode = '2',
    DevErrSecretMode = '3',
    DevErrRange = '4',
    DevErrSystemRom = '5',
    DevErrNoRtc = '6',
    DevErrOther = '7',
    DevErrEditMode = '8',
    DevErrIdNumber = '9',
    DevErrBrandId = 'A',
};

struct DeviceErrorInfo {
    DeviceError error;
    std::string_view name;
    int selvanString;             // 0: Selvan has no text of its own for the code
    int dorvikString;             // 0: Dorvik keeps its built-in text
    std::string_view dorvikText;  // Dorvik's built-in English text
};

// The entry of a code; nullopt for a code outside the table.
std::optional<DeviceErrorInfo> deviceErrorInfo(char code);

// The code as a user reads it: the character when printable, else "0x" and two digits.
std::string refusalCodeText(char code);

// Dorvik's built-in text of a code; the generic text (naming the code) for others.
std::string dorvikRefusalText(char code);
// The generic refusal text in English, e.g. "The relay refused the command (code 'B').".
std::string genericRefusalText(char code);

} // namespace relaylink
