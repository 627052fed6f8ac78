/*
 * Supplies file tests with a scratch directory, whole-file reading and writing, two kinds of
 * program and a temporary loss of root's rights. The text functions go through the byte functions,
 * which open files in binary mode, so contents pass unchanged. FillEveryTable works on an existing
 * program and computes its contents from indexes, so each run produces the same bytes. TempDir and
 * WithoutRootRights undo their work in their destructors, which makes their order of declaration
 * matter.
 */
#include "ladder/program/tests/FileTestSupport.h"
#include "ladder/program/DefaultParams.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace selvan::testing {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "selvan-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable buffer, and path_ can
    // be taken only after the call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // Reachable by the ordinary user of WithoutRootRights.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Directories a test made read-only must be writable again to be emptied.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
        if (entry.is_directory(ec)) std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
    // The recursive iterator visits only what lies below path_, so the directory itself needs its
    // own call.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, so an empty result alone does not
    // show that the file exists.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const std::filesystem::path& file)
{
    const std::vector<std::uint8_t> bytes = readBytes(file);
    return {bytes.begin(), bytes.end()};
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::filesystem::path& file, const std::string& text)
{
    writeBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

namespace {
// A string of `length` characters from a rolling set that holds no zero and no line feed.
std::string varied(std::size_t length, int seed)
{
    std::string s;
    // The remainder keeps the codes within 33 to 232, so neither 0 nor 10 can occur. Seed 1 starts
    // with 64, 71, 78. The step 7 shares no factor with 200, so a character returns only after 200
    // places.
    for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(33 + (seed * 31 + static_cast<int>(i) * 7) % 200);
    return s;
}
} // namespace

std::unique_ptr<ProgramTables> EmptyProgram()
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    ResetForNewProgram(*t, "/tmp");
    // Works only while Mode.LoadedFromFile is clear; otherwise the block defaults would not be
    // written.
    LoadDefaultParams(*t);
    return t;
}

void FillEveryTable(ProgramTables& t)
{
    t.setting(Setting::ModelCode) = 52;
    t.Mode.ProgramPasswordSet = true;
    t.ProgramPassword = 4711;
    t.DeviceLanguage = 5;
    t.DeviceOptions[0] = 3;
    t.DeviceOptions[1] = 200;
    for (std::size_t i = 0; i < t.LadderGrid.size(); ++i) {
        // The cast keeps the low eight bits: cell 36 gives 255 and cell 37 gives 262 - 256 = 6.
        t.LadderGrid[i] = static_cast<std::uint8_t>(i * 7 + 3);
        t.LinkPlane[i] = static_cast<std::uint8_t>(i * 13 + 1);
    }
    // 600 comment rows: every display row but each fourth.
    for (std::size_t r = 0; r < t.CommentRowFlags.size(); ++r) t.CommentRowFlags[r] = r % 4 != 0;
    // Must equal the number of flags set above: three of every four of the 800 rows.
    t.setting(Setting::CommentRowCount) = MaxCommentRows;
    int seed = 0;
    for (auto& kind : t.BlockParamTable)
        for (auto& record : kind)
            for (auto& b : record) b = static_cast<std::uint8_t>(++seed * 37);
    // Has to come after the loop above, which put arbitrary bytes into positions 6 and 7 of the G
    // records. Record 1 gets 'T' and 'C', and the two letters of a record always differ.
    const char valueKinds[] = {'A', 'T', 'C'};
    for (int n = 1; n <= BlockRecordsPerKind; ++n) {
        t.block(BlockKind::G, n)[6] = static_cast<std::uint8_t>(valueKinds[n % 3]);
        t.block(BlockKind::G, n)[7] = static_cast<std::uint8_t>(valueKinds[(n + 1) % 3]);
    }
    for (std::size_t i = 0; i < t.PwmParams.size(); ++i) t.PwmParams[i] = static_cast<std::uint8_t>(0x81 + i * 3);
    // The remainder plus 1 stays within 1 to 255, so no cell is zero: screen 5, cell 14 gives 255
    // and cell 15 starts again at 1.
    for (std::size_t s = 0; s < t.TextScreens.size(); ++s)
        for (int c = 0; c < TextScreenCells; ++c)
            t.TextScreens[s][static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(1 + (s * 48 + static_cast<std::size_t>(c)) % 255);
    for (std::size_t i = 0; i < t.SymbolTable.size(); ++i) t.SymbolTable[i] = varied(SymbolName::maxLength, static_cast<int>(i));
    for (std::size_t r = 0; r < t.CommentTexts.size(); ++r)
        for (std::size_t l = 0; l < CommentLinesPerRow; ++l)
            t.CommentTexts[r][l] = varied(CommentLine::maxLength, static_cast<int>(r * 4 + l));
    for (int i = 0; i < PrintTitleCount; ++i)
        t.setPrintTitle(i, varied(static_cast<std::size_t>(PrintTitleCapacity[i] - 1), 1000 + i));
}

// The group goes first, because without effective user 0 the process may no longer change it. If
// the user switch then fails, the group is put back and ok_ turns false. For a process that is not
// root, switched_ stays false and the destructor does nothing.
WithoutRootRights::WithoutRootRights()
{
    if (::geteuid() != 0) return;
    constexpr uid_t nobody = 65534;
    if (::setegid(nobody) != 0 || ::seteuid(nobody) != 0) {
        ok_ = false;
        if (::getegid() != 0) (void)!::setegid(0);
        return;
    }
    switched_ = true;
}

// User 0 comes back before the group, since setting the group needs its rights. Declare this
// object after a TempDir made as root, so that root's rights are back when the directory is
// removed.
WithoutRootRights::~WithoutRootRights()
{
    if (!switched_) return;
    (void)!::seteuid(0);
    (void)!::setegid(0);
}

} // namespace selvan::testing
