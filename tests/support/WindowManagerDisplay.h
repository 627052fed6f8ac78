#pragma once
// A virtual X display of the test's own with a real window manager on it: Xvfb on a
// display number it chooses itself (its monitors side by side, as one desktop), then
// openbox, which decorates the windows with frames and title bars, places them and keeps
// them as a desktop user sees them; it reads no configuration of the user's (its home
// and configuration folders are a fresh one of its own). Both stop when the object goes.
// Where either cannot start, `error()` says why and the tests that need it skip.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lrt::test {

class WindowManagerDisplay {
public:
    struct Monitor {
        int width;
        int height;
    };

    explicit WindowManagerDisplay(const std::vector<Monitor>& monitors)
    {
        startServer(monitors);
        if (error_.empty()) startWindowManager();
    }
    ~WindowManagerDisplay()
    {
        stop(windowManager_);
        stop(server_);
        if (!home_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(home_, ignored);
        }
    }
    WindowManagerDisplay(const WindowManagerDisplay&) = delete;
    WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

    // ":N" once the server and the window manager run.
    const std::string& display() const { return display_; }
    // Why there is no display; empty when there is one.
    const std::string& error() const { return error_; }

private:
    // `closeInChild`: a descriptor of ours the child must not hold (none: -1). The child
    // is told to stop when the test process ends, however it ends, so that a test that
    // crashes leaves no server behind. Started before the test starts any thread.
    static pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv, int closeInChild)
    {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            bool replaced = false;
            for (const std::string& x : extraEnv)
                if (std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0) replaced = true;
            if (!replaced) env.emplace_back(*e);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid != 0) return pid;   // the parent, or -1
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);   // the test ended already
        if (closeInChild >= 0) ::close(closeInChild);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    static void stop(pid_t& pid)
    {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    void startServer(const std::vector<Monitor>& monitors)
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            error_ = "no pipe for the X server's display number";
            return;
        }
        std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp"};
        for (std::size_t i = 0; i < monitors.size(); ++i)
            args.insert(args.end(), {"-screen", std::to_string(i),
                                     std::to_string(monitors[i].width) + "x" + std::to_string(monitors[i].height) + "x24"});
        if (monitors.size() > 1) args.push_back("+xinerama");
        server_ = spawn(args, {}, fds[0]);
        ::close(fds[1]);
        std::string number;
        if (server_ > 0) {
            char ch = 0;
            pollfd p{fds[0], POLLIN, 0};
            while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        }
        ::close(fds[0]);
        if (number.empty()) {
            error_ = "Xvfb did not start (the xvfb package)";
            stop(server_);
            return;
        }
        display_ = ":" + number;
    }

    // Started, and running once it has set its check window on the root window, which a
    // window manager that follows the desktop conventions does when it is ready.
    void startWindowManager()
    {
        char home[] = "/tmp/lrt-window-manager-XXXXXX";
        if (::mkdtemp(home)) home_ = home;
        std::vector<std::string> env{"DISPLAY=" + display_};
        if (!home_.empty()) env.insert(env.end(), {"HOME=" + home_, "XDG_CONFIG_HOME=" + home_, "XDG_CACHE_HOME=" + home_});
        windowManager_ = spawn({"openbox", "--sm-disable"}, env, -1);
        if (windowManager_ <= 0) {
            error_ = "openbox did not start (the openbox package)";
            return;
        }
        xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            error_ = "no connection to the Xvfb server " + display_;
            return;
        }
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        bool ready = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (atom && !ready && std::chrono::steady_clock::now() < deadline) {
            xcb_get_property_reply_t* p = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            ready = p && xcb_get_property_value_length(p) > 0;
            std::free(p);
            int status = 0;
            if (!ready && ::waitpid(windowManager_, &status, WNOHANG) == windowManager_) {
                windowManager_ = -1;
                break;
            }
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::free(atom);
        xcb_disconnect(c);
        if (!ready) {
            error_ = "openbox did not take the display " + display_;
            display_.clear();
        }
    }

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
    std::string error_;
    std::string home_;   // the window manager's home and configuration folder
};

} // namespace lrt::test
