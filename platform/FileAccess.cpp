#include "platform/FileAccess.h"

#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

FileStatus failed(const std::string& what, const std::filesystem::path& file, int error)
{
    std::string reason = std::generic_category().message(error);
    return {false, what + " " + file.string() + ": " + reason, FileKind::Regular, reason};
}

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISFIFO(mode)) return FileKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    return FileKind::Other;
}

FileStatus notRegular(const std::string& what, const std::filesystem::path& file, FileKind kind)
{
    const std::string reason = "not a regular file";
    return {false, what + " " + file.string() + ": " + reason, kind, reason};
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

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

// A new file in `dir` under a hidden name of its own: ".lrt-" and six letters or digits
// drawn at random, created only when no file has that name (as mkstemp does). The name
// is short whatever the target's, so that a target whose name takes the file system's
// whole 255 bytes is replaced as any other.
int createTemporary(const std::filesystem::path& dir, mode_t mode, std::filesystem::path& tempPath, int& error)
{
    static constexpr std::string_view Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, Characters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".lrt-";
        for (int i = 0; i < 6; ++i) name += Characters[pick(random)];
        tempPath = dir / name;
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
    // Only a regular file is read. Anything else is refused before it is opened (opening
    // a device can change its state); the open does not wait for the writer of a named
    // pipe put in the file's place meanwhile, and the open file's kind is checked again.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && kindOf(st.st_mode) != FileKind::Regular)
        return notRegular("Cannot open", file, kindOf(st.st_mode));
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return failed("Cannot open", file, errno);
    if (::fstat(fd.get(), &st) != 0) return failed("Cannot read", file, errno);
    if (kindOf(st.st_mode) != FileKind::Regular) return notRegular("Cannot open", file, kindOf(st.st_mode));
    // A buffer of the file's size and one byte more (so that the end is seen without
    // growing), not of the largest file the caller takes: a program file is read into
    // 12 KB, not into the 850 KB the format allows. Files whose size is unknown (the
    // system's process files tell 0) or that grow meanwhile are read in growing steps
    // up to the limit.
    constexpr std::size_t FirstStep = 64 * 1024;
    const std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : FirstStep;
    out.resize(std::min(expected, maxBytes));
    std::size_t got = 0;
    while (got < maxBytes) {
        if (got == out.size()) out.resize(std::min(maxBytes, std::max(out.size() * 2, FirstStep)));
        const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            out.clear();
            return failed("Cannot read", file, error);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return {};
}

FileReplacement::FileReplacement(const std::filesystem::path& requested)
{
    // Follow symbolic links to the file they name, also when that file does not exist
    // yet: the new file takes its place and the links stay.
    target_ = requested;
    std::error_code ec;
    for (int depth = 0; std::filesystem::is_symlink(target_, ec); ++depth) {
        if (depth == 40) {
            status_ = failed("Cannot resolve", requested, ELOOP);
            return;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(target_, ec);
        if (ec) {
            status_ = failed("Cannot resolve", requested, ec.value());
            return;
        }
        target_ = link.is_absolute() ? link : target_.parent_path() / link;
    }
    const std::filesystem::path parent = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(parent, ec)) {
        status_ = failed("Cannot write", target_, ec ? ec.value() : ENOENT);
        return;
    }

    mode_t mode = 0666; // narrowed by the umask for a new file
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        if (kindOf(st.st_mode) != FileKind::Regular) {
            status_ = notRegular("Cannot write", target_, kindOf(st.st_mode));
            return;
        }
        // Checked for the effective user, who writes the file.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
            status_ = failed("Cannot write", target_, errno);
            return;
        }
        mode = st.st_mode & 07777;
        keptMode_ = mode;
    } else if (errno != ENOENT) {
        status_ = failed("Cannot write", target_, errno);
        return;
    }
    int error = 0;
    fd_ = createTemporary(target_.parent_path(), mode, temporary_, error);
    if (fd_ < 0) status_ = failed("Cannot create a file beside", target_, error);
}

FileReplacement::~FileReplacement()
{
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool FileReplacement::write(std::span<const std::uint8_t> bytes)
{
    if (!status_) return false;
    if (int error = 0; !writeAll(fd_, bytes.data(), bytes.size(), error)) {
        status_ = failed("Cannot write", target_, error);
        return false;
    }
    return true;
}

FileStatus FileReplacement::commit(const WrittenFileCheck& check)
{
    if (!status_) return status_;
    int error = 0;
    bool ok = true;
    if (keptMode_ && ::fchmod(fd_, *keptMode_) != 0) { error = errno; ok = false; }
    if (ok && ::fsync(fd_) != 0) { error = errno; ok = false; }
    if (::close(fd_) != 0 && ok) { error = errno; ok = false; }
    fd_ = -1;
    if (ok && check) {
        if (std::string refused = check(temporary_); !refused.empty())
            return status_ = {false, "Cannot write " + target_.string() + ": " + refused, FileKind::Regular, refused};
    }
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) { error = errno; ok = false; }
    if (!ok) return status_ = failed("Cannot write", target_, error);
    committed_ = true;

    // Make the rename itself durable; a failure here leaves a complete file either way.
    const std::filesystem::path dir = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    const Descriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() >= 0) ::fsync(dirFd.get());
    return {};
}

FileStatus ReplaceFile(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes)
{
    return ReplaceFile(requested, bytes, WrittenFileCheck());
}

FileStatus ReplaceFile(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes,
                       const WrittenFileCheck& check)
{
    FileReplacement replacement(requested);
    if (!replacement.write(bytes)) return replacement.status();
    return replacement.commit(check);
}

std::string NotRegularFileText(FileKind kind, const std::string& file, const StringTable& strings,
                               const NotRegularFileTexts& texts)
{
    int text = texts.other;
    switch (kind) {
    case FileKind::Regular:
    case FileKind::Other: break;
    case FileKind::Directory: text = texts.directory; break;
    case FileKind::Pipe: text = texts.pipe; break;
    case FileKind::Device: text = texts.device; break;
    }
    return formatMessageText(strings.text(text), {file});
}

void TreatFileSizeLimitAsWriteError()
{
    // The signal's default action ends the process (and dumps its core) before the write
    // that went too far returns: the unsaved work is lost and the temporary file of the
    // save stays behind. With a handler that does nothing the write returns EFBIG, which
    // the writer reports and cleans up after as any failed write. A handler rather than
    // SIG_IGN: a program started from here gets the default action back.
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = [](int) {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

FileStatus ReplaceFile(const std::filesystem::path& target, std::string_view text)
{
    return ReplaceFile(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace platform
