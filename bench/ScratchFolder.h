#pragma once
// A folder of a benchmark's own under /tmp (its files, settings and per-user folders),
// removed with everything in it when the benchmark is done.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace benchsupport {

class ScratchFolder {
public:
    // `name`: what the folder's name starts with after "lrt-".
    explicit ScratchFolder(const std::string& name)
    {
        std::string pattern = "/tmp/lrt-";
        pattern.append(name).append("-XXXXXX");
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace benchsupport
