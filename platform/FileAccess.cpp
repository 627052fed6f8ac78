#include "platform/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

std::string describe(const std::string& what, const std::filesystem::path& file, int error)
{
    return what + " " + file.string() + ": " + std::generic_category().message(error);
}

// Closes a descriptor when it goes out of scope, unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result of close().
    int close()
    {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::uint8_t* data, std::size_t size, int& error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A name in the target's directory that no other file has: the target's name behind
// a dot (hidden), the process id and a running number.
int createTemporary(const std::filesystem::path& target, mode_t mode, std::filesystem::path& tempPath, int& error)
{
    const std::filesystem::path dir = target.parent_path();
    std::string base(1, '.');
    base += target.filename().string();
    base += ".tmp";
    base += std::to_string(::getpid());
    base += '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = dir / (base + std::to_string(attempt));
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

} // namespace

FileStatus ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes, std::vector<std::uint8_t>& out)
{
    out.clear();
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return FileStatus::failure(describe("Cannot open", file, errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) st = {};
    if (S_ISDIR(st.st_mode))
        return FileStatus::failure(describe("Cannot read", file, EISDIR));
    // A buffer of the file's size and one byte more (so that the end is seen without
    // growing), not of the largest file the caller takes: a program file is read into
    // 12 KB, not into the 850 KB the format allows. Files whose size is unknown (or
    // that grow meanwhile) are read in growing steps up to the limit.
    constexpr std::size_t FirstStep = 64 * 1024;
    const std::size_t expected =
        S_ISREG(st.st_mode) && st.st_size >= 0 ? static_cast<std::size_t>(st.st_size) + 1 : FirstStep;
    out.resize(std::min(expected, maxBytes));
    std::size_t got = 0;
    while (got < maxBytes) {
        if (got == out.size()) out.resize(std::min(maxBytes, std::max(out.size() * 2, FirstStep)));
        const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            out.clear();
            return FileStatus::failure(describe("Cannot read", file, error));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return {};
}

FileStatus ReplaceFile(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes)
{
    return ReplaceFile(requested, bytes, WrittenFileCheck());
}

FileStatus ReplaceFile(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes,
                       const WrittenFileCheck& check)
{
    // Follow symbolic links to the file they name, also when that file does not exist
    // yet: the new file takes its place and the links stay.
    std::filesystem::path target = requested;
    std::error_code ec;
    for (int depth = 0; std::filesystem::is_symlink(target, ec); ++depth) {
        if (depth == 40) return FileStatus::failure(describe("Cannot resolve", requested, ELOOP));
        const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
        if (ec) return FileStatus::failure(describe("Cannot resolve", requested, ec.value()));
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    const std::filesystem::path parent = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(parent, ec))
        return FileStatus::failure(describe("Cannot write", target, ec ? ec.value() : ENOENT));

    mode_t mode = 0666; // narrowed by the umask for a new file
    bool keepMode = false;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return FileStatus::failure(describe("Cannot write", target, EISDIR));
        // Checked for the effective user, who writes the file.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return FileStatus::failure(describe("Cannot write", target, errno));
        mode = st.st_mode & 07777;
        keepMode = true;
    } else if (errno != ENOENT) {
        return FileStatus::failure(describe("Cannot write", target, errno));
    }

    std::filesystem::path tempPath;
    int error = 0;
    Descriptor fd(createTemporary(target, mode, tempPath, error));
    if (fd.get() < 0) return FileStatus::failure(describe("Cannot create a file beside", target, error));

    bool ok = writeAll(fd.get(), bytes.data(), bytes.size(), error);
    if (ok && keepMode && ::fchmod(fd.get(), mode) != 0) { error = errno; ok = false; }
    if (ok && ::fsync(fd.get()) != 0) { error = errno; ok = false; }
    if (fd.close() != 0 && ok) { error = errno; ok = false; }
    if (ok && check) {
        if (std::string refused = check(tempPath); !refused.empty()) {
            ::unlink(tempPath.c_str());
            return FileStatus::failure("Cannot write " + target.string() + ": " + refused);
        }
    }
    if (ok && ::rename(tempPath.c_str(), target.c_str()) != 0) { error = errno; ok = false; }
    if (!ok) {
        ::unlink(tempPath.c_str());
        return FileStatus::failure(describe("Cannot write", target, error));
    }

    // Make the rename itself durable; a failure here leaves a complete file either way.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    Descriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
    return {};
}

FileStatus ReplaceFile(const std::filesystem::path& target, std::string_view text)
{
    return ReplaceFile(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace platform
