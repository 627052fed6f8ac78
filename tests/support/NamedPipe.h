#pragma once
// A named pipe that no program writes, for tests of what opens files: opening it to read
// would wait for a writer for good. While a NamedPipe lives, a reader that opened it
// anyway is let go within a few milliseconds (a writer opens and closes the pipe, so the
// reader sees an empty file) and counted, so that a test of such a wait ends and fails
// instead of hanging.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lrt::test {

class NamedPipe {
public:
    explicit NamedPipe(std::filesystem::path path) : path_(std::move(path))
    {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        watcher_ = std::thread([this] {
            while (!stop_) {
                // Opening the write end without waiting succeeds only while a reader has it open.
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    ++readersReleased_;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~NamedPipe()
    {
        stop_ = true;
        watcher_.join();
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return made_; }
    const std::filesystem::path& path() const { return path_; }
    // How many readers opened the pipe and had to be let go.
    int readersReleased() const { return readersReleased_; }

private:
    std::filesystem::path path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> readersReleased_{0};
    std::thread watcher_;
};

} // namespace lrt::test
