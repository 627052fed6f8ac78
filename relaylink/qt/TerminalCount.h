#pragma once
// The terminal's minimum count (VMIN) set with one call to the driver. The settings are
// taken once, as the driver holds them, and each change of the count hands them back with
// only the count changed: the C library's tcsetattr reads the settings before and after
// it writes them, three calls where one does.
#include <array>
#include <cstddef>
#include <cstdint>

namespace relaylink {

class TerminalCount {
public:
    // Takes the settings of the terminal `fd` (one call); false when it takes none.
    bool take(int fd);
    void forget() { taken_ = false; }
    // Sets the minimum count to `bytes`, with no inter-byte timer; 1: the count as taken.
    // One call; false when the settings were not taken or the driver refused them.
    bool set(int fd, std::size_t bytes);

private:
    // The driver's own settings structure, which its header cannot share a translation
    // unit with the C library's.
    alignas(8) std::array<std::uint8_t, 64> settings_{};
    std::uint8_t takenMin_ = 0;
    std::uint8_t takenTime_ = 0;
    bool taken_ = false;
};

} // namespace relaylink
