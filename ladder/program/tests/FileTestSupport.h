#pragma once
// Test helpers for the file tests: a temporary directory, file contents as bytes and
// text, a program that fills every saved table, and running a step without root's
// right to ignore file permissions.
#include "ladder/program/ProgramTables.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace selvan::testing {

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);
std::string readText(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
void writeText(const std::filesystem::path& file, const std::string& text);

// A new program: start values, the defaults of a new program and of every block.
std::unique_ptr<ProgramTables> EmptyProgram();

// Every saved table filled with varied contents that the file carries unchanged:
// 600 comment rows, every string at its longest, no zero text cell, comparator value
// kinds among "A", "T", "C".
void FillEveryTable(ProgramTables& t);

// While it lives, a process running as root acts with the rights of an ordinary user
// ("nobody"), so that file permissions apply. `active()` is false when that cannot be
// done; a process that is not root is left as it is.
class WithoutRootRights {
public:
    WithoutRootRights();
    ~WithoutRootRights();
    WithoutRootRights(const WithoutRootRights&) = delete;
    WithoutRootRights& operator=(const WithoutRootRights&) = delete;
    bool active() const { return ok_; }

private:
    bool switched_ = false;
    bool ok_ = true;
};

} // namespace selvan::testing
