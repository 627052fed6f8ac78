#pragma once
// Reading and replacing whole files, as the program files and the list files need:
// a file is read without asking for write access, and a file is replaced only by a
// complete new one (written beside it, flushed, then renamed over it), so that a
// failed save never leaves a half-written file and keeps the previous one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileStatus {
    bool ok = true;
    std::string error;                 // what went wrong, for the user (empty when ok)
    explicit operator bool() const { return ok; }
    static FileStatus failure(std::string why) { return {false, std::move(why)}; }
};

// Reads at most `maxBytes` bytes of a file opened read-only into `out`.
FileStatus ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes, std::vector<std::uint8_t>& out);

// Replaces `target` by a file holding exactly `bytes`. The data go to a temporary file
// in the same directory, which is flushed to disk and then renamed over the target;
// on any failure the temporary file is removed and the target is left as it was.
// An existing target keeps its permission bits; a target that exists but may not be
// written (read-only) is refused; a symbolic link is followed to the file it names.
FileStatus ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
FileStatus ReplaceFile(const std::filesystem::path& target, std::string_view text);

// As above, and `check` is called with the temporary file once it is written, flushed
// and closed, before it replaces the target: an empty result lets it replace the
// target, any text refuses the save with that reason (the target is left as it was).
using WrittenFileCheck = std::function<std::string(const std::filesystem::path& written)>;
FileStatus ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       const WrittenFileCheck& check);

} // namespace platform
