#pragma once
// Reading and replacing whole files, as the program files and the list files need:
// a file is read without asking for write access, and a file is replaced only by a
// complete new one (written beside it, flushed, then renamed over it), so that a
// failed save never leaves a half-written file and keeps the previous one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

class StringTable;

// What a name stands for: only a regular file is read or replaced.
enum class FileKind { Regular, Directory, Pipe, Device, Other };

struct FileStatus {
    bool ok = true;
    std::string error;                 // what went wrong, for the user (empty when ok)
    FileKind kind = FileKind::Regular; // a failure for naming something else than a regular file: what it named
    std::string reason;                // the end of `error`: what the system said, without the file
    explicit operator bool() const { return ok; }
    static FileStatus failure(std::string why) { return {false, why, FileKind::Regular, why}; }
};

// The text numbers of one program's reasons for refusing a name that is not a regular
// file; each text's "%s" is the file.
struct NotRegularFileTexts {
    int directory = 0;
    int pipe = 0;
    int device = 0;
    int other = 0;
};

// Why `file`, of the given kind, is neither read nor replaced, in the program's texts.
std::string NotRegularFileText(FileKind kind, const std::string& file, const StringTable& strings,
                               const NotRegularFileTexts& texts);

// Reads at most `maxBytes` bytes of a file opened read-only into `out`. Only a regular
// file is read: a named pipe, a folder or a device is refused with its kind, without
// waiting for a writer.
FileStatus ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes, std::vector<std::uint8_t>& out);

// Replaces `target` by a file holding exactly `bytes`. The data go to a temporary file
// in the same directory, which is flushed to disk and then renamed over the target;
// on any failure the temporary file is removed and the target is left as it was.
// An existing target keeps its permission bits; a target that exists but may not be
// written (read-only) or is not a regular file is refused; a symbolic link is followed
// to the file it names. The temporary file has a short hidden name of its own
// (".lrt-" and six characters), so a target of any name length can be replaced.
FileStatus ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
FileStatus ReplaceFile(const std::filesystem::path& target, std::string_view text);

// Makes a write past the process's file size limit (`ulimit -f`) fail as a write onto a
// full disk fails, with an error the writer reports (EFBIG), instead of ending the
// program with SIGXFSZ in the middle of a save or a print. Called once at start; a
// handler of the signal already in place is kept.
void TreatFileSizeLimitAsWriteError();

// As above, and `check` is called with the temporary file once it is written, flushed
// and closed, before it replaces the target: an empty result lets it replace the
// target, any text refuses the save with that reason (the target is left as it was).
using WrittenFileCheck = std::function<std::string(const std::filesystem::path& written)>;
FileStatus ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       const WrittenFileCheck& check);

// The temporary file of ReplaceFile for a writer that writes it through its descriptor
// (a print job's PDF): made with the checks of ReplaceFile, it takes the target's place
// only at commit(); dropped before, it is removed and the target stays as it was.
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Why the temporary file could not be made, or the last failure; ok while writable.
    const FileStatus& status() const { return status_; }
    // The temporary file, open for writing (-1 when status() failed).
    int descriptor() const { return fd_; }
    // Writes all of `bytes` to the temporary file. False when they do not all go (a full
    // disk, a file grown past the user's size limit): status() then says why, and the
    // file never takes the target's place.
    bool write(std::span<const std::uint8_t> bytes);
    // The file replaced: the target with its symbolic links followed.
    const std::filesystem::path& target() const { return target_; }
    // Flushes the temporary file to disk, closes it, hands it to `check` as ReplaceFile
    // does, and renames it over the target.
    FileStatus commit(const WrittenFileCheck& check = {});

private:
    FileStatus status_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::optional<mode_t> keptMode_; // an existing target's permission bits
    bool committed_ = false;
};

} // namespace platform
