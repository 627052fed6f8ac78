#pragma once
// A disk that fills up, for tests: while a FileSizeLimit lives, no file of the process
// grows beyond the given size. A write past it fails with EFBIG as a write onto a full
// device fails with ENOSPC (the signal the system sends with it is ignored meanwhile).
#include <csignal>
#include <sys/resource.h>

namespace lrt::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previousHandler_)(int) = nullptr;
};

// For a child process of a test (a death test's), which ends after what it checks: no
// file of the process grows beyond `bytes` from here on, and the signal the system sends
// for a write past that is left as the program set it (by default it ends the process),
// so the child shows what a user who set `ulimit -f` would see.
inline void LimitFileSizeFromHereOn(rlim_t bytes)
{
    rlimit limited{};
    ::getrlimit(RLIMIT_FSIZE, &limited);
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

} // namespace lrt::test
