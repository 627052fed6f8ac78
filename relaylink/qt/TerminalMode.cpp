// The driver's settings structure and requests (this unit includes no <termios.h>, whose
// structure of the same name differs).
#include "relaylink/qt/TerminalMode.h"

#include <asm/termbits.h>
#include <cstring>
#include <sys/ioctl.h>

namespace relaylink {

namespace {
using DriverSettings = struct termios;
static_assert(sizeof(DriverSettings) <= 64, "the driver's settings fit the line's room for them");
static_assert(VMIN != VEOL && VTIME != VEOL && VMIN != VEOF && VTIME != VEOF,
              "the count and timer of byte-by-byte input keep clear of the canonical characters");
// The value that disables a special character (the driver never takes a NUL byte for
// one, whatever the settings).
constexpr cc_t Disabled = 0;
} // namespace

bool TerminalMode::setUp(int fd, std::uint8_t lineEnd)
{
    DriverSettings s{};
    taken_ = false;
    if (fd < 0 || ::ioctl(fd, TCGETS, &s) != 0) return false;
    // Every byte as it came: no translation of carriage returns or newlines, no stripped
    // eighth bit, no flow-control characters; nothing done to output either.
    s.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY
                                         | IUCLC | IMAXBEL);
    s.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    s.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN | ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE
                                         | XCASE | TOSTOP | EXTPROC);
    s.c_lflag |= ICANON;
    for (const int c : {VEOF, VERASE, VKILL, VEOL2, VINTR, VQUIT, VSUSP, VLNEXT, VWERASE, VREPRINT, VDISCARD, VSTART,
                        VSTOP})
        s.c_cc[c] = Disabled;
    s.c_cc[VEOL] = lineEnd;
    // Byte by byte (setCanonical(false)), a read of what is there takes it all.
    s.c_cc[VMIN] = 1;
    s.c_cc[VTIME] = 0;
    if (::ioctl(fd, TCSETS, &s) != 0) return false;
    std::memcpy(settings_.data(), &s, sizeof s);
    taken_ = true;
    return true;
}

bool TerminalMode::setCanonical(int fd, bool on)
{
    if (!taken_ || fd < 0) return false;
    DriverSettings s{};
    std::memcpy(&s, settings_.data(), sizeof s);
    if (!on) s.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    return ::ioctl(fd, TCSETS, &s) == 0;
}

} // namespace relaylink
