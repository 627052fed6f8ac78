#pragma once
// The terminal's input mode for a line whose replies end with ETX: canonical, with ETX as
// the end-of-line character and every other special character disabled, so that the
// driver hands input over a reply at a time (whatever pace its bytes came at) and passes
// every byte as it came. The settings are taken once, at set-up; a change of the mode
// hands them back with only the mode changed, one call to the driver (the C library's
// tcsetattr reads the settings before and after it writes them, three calls where one
// does).
#include <array>
#include <cstddef>
#include <cstdint>

namespace relaylink {

class TerminalMode {
public:
    // Takes the settings of the terminal `fd` and sets it up: canonical input ending a
    // line at `lineEnd` (and at '\n', which the driver always takes for a line's end),
    // no signal, erase, flow-control or other special character, no echo, no translation
    // of input or output. False when the driver refused.
    bool setUp(int fd, std::uint8_t lineEnd);
    void forget() { taken_ = false; }
    // Canonical input (true), or input handed over byte by byte as it comes (false: what
    // the driver holds of an unended line is then readable). One call; false when the
    // settings were not taken or the driver refused them.
    bool setCanonical(int fd, bool on);

private:
    // The driver's own settings structure, which its header cannot share a translation
    // unit with the C library's.
    alignas(8) std::array<std::uint8_t, 64> settings_{};
    bool taken_ = false;
};

} // namespace relaylink
