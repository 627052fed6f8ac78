// The driver's settings structure and requests (this unit includes no <termios.h>, whose
// structure of the same name differs).
#include "relaylink/qt/TerminalCount.h"

#include <asm/termbits.h>
#include <cstring>
#include <sys/ioctl.h>

namespace relaylink {

namespace {
using DriverSettings = struct termios;
static_assert(sizeof(DriverSettings) <= 64, "the driver's settings fit the line's room for them");
} // namespace

bool TerminalCount::take(int fd)
{
    DriverSettings s{};
    taken_ = fd >= 0 && ::ioctl(fd, TCGETS, &s) == 0;
    if (!taken_) return false;
    std::memcpy(settings_.data(), &s, sizeof s);
    takenMin_ = s.c_cc[VMIN];
    takenTime_ = s.c_cc[VTIME];
    return true;
}

bool TerminalCount::set(int fd, std::size_t bytes)
{
    if (!taken_ || fd < 0 || bytes > 255) return false;
    DriverSettings s{};
    std::memcpy(&s, settings_.data(), sizeof s);
    // With a count of more than one the driver reports input only once it holds that
    // many bytes; a read that does not wait takes what is there all the same.
    s.c_cc[VMIN] = bytes > 1 ? static_cast<cc_t>(bytes) : takenMin_;
    s.c_cc[VTIME] = bytes > 1 ? 0 : takenTime_;
    return ::ioctl(fd, TCSETS, &s) == 0;
}

} // namespace relaylink
