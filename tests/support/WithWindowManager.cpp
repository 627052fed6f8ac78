// Runs a command on a virtual X display of its own under a real window manager (Xvfb and
// openbox, as WindowManagerDisplay starts them), for the tests that must see what the
// window system does: windows mapped, framed and exposed when the manager is ready, not at
// once. Qt's X11 platform is set for the command; the display and the manager end with it,
// and its exit status is this program's.
//
//     lrt_with_window_manager [--screen=WIDTHxHEIGHT] COMMAND [ARGS...]
//
// The screen is 1400 x 1000 unless given. Where Xvfb or openbox cannot start, it says why
// as GoogleTest says a test is skipped ("[  SKIPPED ]") and ends with 0: the ctest entries
// that run under it take that for a skip.
#include "tests/support/WindowManagerDisplay.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    lrt::test::WindowManagerDisplay::Monitor screen{1400, 1000};
    int first = 1;
    if (first < argc && std::strncmp(argv[first], "--screen=", 9) == 0) {
        int w = 0, h = 0;
        if (std::sscanf(argv[first] + 9, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "lrt_with_window_manager: the screen is given as --screen=1280x1024\n");
            return 2;
        }
        screen = {w, h};
        ++first;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: lrt_with_window_manager [--screen=WIDTHxHEIGHT] COMMAND [ARGS...]\n");
        return 2;
    }
    const lrt::test::WindowManagerDisplay display({screen});
    if (!display.error().empty()) {
        std::printf("[  SKIPPED ] no window manager to run under: %s\n", display.error().c_str());
        return 0;
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("lrt_with_window_manager: fork");
        return 1;
    }
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);   // ends with this program, however it ends
        if (::getppid() != parent) ::_exit(127);
        ::setenv("DISPLAY", display.display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::execvp(argv[first], argv + first);
        std::perror("lrt_with_window_manager: the command did not start");
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
