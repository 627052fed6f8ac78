/*
 * Turns the refusal code of a relay reply into a table entry or a text for the user.
 * dorvikRefusalText looks in the table first and falls back to the generic text, which spells the
 * code through refusalCodeText, so every code gives some text.
 */
#include "relaylink/DeviceError.h"

#include <array>
#include <cstdio>

namespace relaylink {

namespace {

using E = DeviceError;
// Each enumerator's value is the code character itself, so lookup compares characters and the
// order of rows does not matter.
constexpr std::array<DeviceErrorInfo, 10> Table = {{
    {E::DevErrFrame, "DevErrFrame", 3002, 62159, "Frame error ( no STX, EXT, CSM error, CMD error)"},
    {E::DevErrRunMode, "DevErrRunMode", 3003, 62160, "Run mode and command disable"},
    {E::DevErrSecretMode, "DevErrSecretMode", 3004, 62161, "Secret mode and command disable"},
    {E::DevErrRange, "DevErrRange", 3005, 62162, "Data value over range"},
    {E::DevErrSystemRom, "DevErrSystemRom", 3006, 62163, "KDV system ROM error"},
    {E::DevErrNoRtc, "DevErrNoRtc", 3007, 62164, "KDV RTC not exist, can't operate RTC"},
    {E::DevErrOther, "DevErrOther", 3008, 62165, "KDV the other error "},
    {E::DevErrEditMode, "DevErrEditMode", 3023, 62166, "Commands do not match KDV edit mode"},
    {E::DevErrIdNumber, "DevErrIdNumber", 3024, 62168, "ID Number error"},
    {E::DevErrBrandId, "DevErrBrandId", 0, 62168, "Brand ID error"},
}};

} // namespace

std::optional<DeviceErrorInfo> deviceErrorInfo(char code)
{
    for (const DeviceErrorInfo& e : Table)
        if (static_cast<char>(e.error) == code) return e;
    return std::nullopt;
}

std::string refusalCodeText(char code)
{
    // Where char is signed, a code such as 0xB5 would be negative and print with leading F digits.
    // A space is shown as "0x20", since it could not be seen in the message.
    const auto c = static_cast<unsigned char>(code);
    if (c > 0x20 && c < 0x7F) return std::string(1, code);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", c);
    return hex;
}

std::string genericRefusalText(char code)
{
    return "The relay refused the command (refusal code " + refusalCodeText(code) + ").";
}

std::string dorvikRefusalText(char code)
{
    if (const auto info = deviceErrorInfo(code)) return std::string(info->dorvikText);
    return genericRefusalText(code);
}

} // namespace relaylink
