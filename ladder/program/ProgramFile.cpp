/*
 * Turns the ladder program tables into the byte image of a program file and back. The image is a
 * fixed part with its fields at set offsets, followed by length-prefixed strings, and the encoder
 * and decoder must walk both in the same order. Loading runs every check that can refuse the image
 * before it writes into the tables. Saving checks the tables first, then encodes them and replaces
 * the file.
 */
#include "ladder/program/ProgramFile.h"

#include "platform/FileAccess.h"

#include <algorithm>
#include <memory>

namespace selvan {

namespace {

constexpr std::uint8_t Blank = ' ';
// Set on each stored password digit: '4' (0x34) is written as 0xB4, and the decoder masks the bit
// off again.
constexpr std::uint8_t DigitHighBit = 0x80;
constexpr int MaxPassword = 9999;
constexpr int MaxDeviceLanguage = 6;

// One below the field's capacity. The encoder cuts titles to this length and the reader refuses
// longer ones, so both must use the same limit.
std::size_t titleMaxLength(int index) { return static_cast<std::size_t>(PrintTitleCapacity[index] - 1); }

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// "%0<width>d" of a value that the caller has put in range.
void appendDigits(std::vector<std::uint8_t>& out, int value, int width, std::uint8_t orMask)
{
    // The buffer limits `width` to 4. Digits are filled from the right, so 42 at width 4 becomes
    // 0042.
    std::uint8_t digits[4] = {};
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<std::uint8_t>('0' + value % 10);
        value /= 10;
    }
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(digits[i] | orMask));
}

void appendString(std::vector<std::uint8_t>& out, std::string_view s)
{
    // The length takes one byte, so a string must not exceed 255 characters, or a reader would
    // lose its place in the strings that follow.
    out.push_back(static_cast<std::uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Bounds-checked reading of a file image; every failure names the offset.
class ImageReader {
public:
    explicit ImageReader(std::span<const std::uint8_t> image) : image_(image) {}

    bool take(std::size_t n, std::span<const std::uint8_t>& out)
    {
        // pos_ never passes the end of the image, so the subtraction cannot wrap. A failed take
        // leaves both `out` and the position as they were.
        if (image_.size() - pos_ < n) return false;
        out = image_.subspan(pos_, n);
        pos_ += n;
        return true;
    }
    std::size_t position() const { return pos_; }

private:
    std::span<const std::uint8_t> image_;
    std::size_t pos_ = 0;
};

ProgramFileResult damaged(std::string what, std::size_t offset)
{
    return {ProgramFileError::Damaged, what + " at offset " + std::to_string(offset)};
}

// Checks one length-prefixed string of at most `maxLength` characters, or, when `store`
// is set, stores it into `target` (a pass that stores follows a pass that checked).
template <std::size_t Capacity>
ProgramFileResult readString(ImageReader& in, std::size_t maxLength, FixedString<Capacity>& target, const char* what,
                             bool store)
{
    // Taken before the length byte is read, so that a message points at the start of the string.
    const std::size_t at = in.position();
    std::span<const std::uint8_t> length;
    std::span<const std::uint8_t> chars;
    // The order matters: length[0] may be read only after the first take has succeeded.
    if (!in.take(1, length) || !in.take(length[0], chars)) return damaged(std::string("file ends inside ") + what, at);
    if (store) {
        // Stored only after a pass that checked every string.
        target.assign(std::string_view(reinterpret_cast<const char*>(chars.data()), chars.size()));
        return {};
    }
    if (chars.size() > maxLength)
        return damaged(std::string(what) + " of " + std::to_string(chars.size()) + " characters, at most " +
                           std::to_string(maxLength),
                       at);
    if (std::any_of(chars.begin(), chars.end(), [](std::uint8_t c) { return c == 0 || c == '\n'; }))
        return damaged(std::string(what) + " holding a line feed or a zero byte", at);
    return {};
}

// Every string of the file in its order: checked, or (after that) stored.
ProgramFileResult readStrings(std::span<const std::uint8_t> image, ProgramTables& s, bool store)
{
    ImageReader in(image);
    std::span<const std::uint8_t> skipped;
    // The result is not tested because DecodeProgramFile has already refused an image shorter than
    // the fixed part.
    in.take(ProgramFileFixedBytes, skipped);
    for (SymbolKind kind : ProgramFileSymbolOrder) {
        const int k = static_cast<int>(kind);
        for (int n = 1; n <= SymbolKindSize[k]; ++n)
            if (auto r = readString(in, SymbolName::maxLength, s.symbol(kind, n), "symbol name", store); !r) return r;
    }
    for (CommentText& row : s.CommentTexts)
        for (CommentLine& line : row)
            if (auto r = readString(in, CommentLine::maxLength, line, "comment line", store); !r) return r;
    for (int i = 0; i < PrintTitleCount; ++i)
        if (auto r = readString(in, titleMaxLength(i), s.PrintTitleFields[static_cast<std::size_t>(i)], "print title", store);
            !r)
            return r;
    // Bytes after the last string are ignored, as they always were.
    return {};
}

// What is wrong with a comment-row count and its row flags, or nothing. Exactly
// `count` of the first count + 200 flags are 1 and every later one is 0.
std::string commentRowsProblem(std::span<const std::uint8_t, DisplayRowCount> flags, int count)
{
    if (count < 0 || count > MaxCommentRows)
        return "comment-row count " + std::to_string(count) + " is not 0.." + std::to_string(MaxCommentRows);
    int set = 0;
    for (std::size_t row = 0; row < flags.size(); ++row) {
        if (flags[row] > 1) return "comment-row flag of display row " + std::to_string(row) + " is " + std::to_string(flags[row]);
        if (flags[row] == 0) continue;
        // With a count of 3, rows 0..202 hold the 200 ladder lines and the comment rows, so a flag
        // on row 203 or later is refused.
        if (static_cast<int>(row) >= count + LadderLineCount)
            return "display row " + std::to_string(row) + " is a comment row after the last ladder line";
        ++set;
    }
    if (set != count)
        return "comment-row count " + std::to_string(count) + " but " + std::to_string(set) + " comment rows";
    return {};
}

} // namespace

std::vector<std::uint8_t> EncodeProgramFile(const ProgramTables& t)
{
    std::vector<std::uint8_t> out;
    out.reserve(ProgramFileFixedBytes + ProgramFileStringCount + 4096);

    out.insert(out.end(), ProgramFileHeader.begin(), ProgramFileHeader.end());
    // The model code takes the low seven bits and the top bit is always set, so code 5 is written
    // as 133.
    out.push_back(static_cast<std::uint8_t>((t.ModelCode() & 0x7F) + 128));
    out.push_back(t.Mode.ProgramPasswordSet ? 1 : 0);
    // Values outside their ranges never reach here through SaveProgramFile; they are
    // kept inside their fields so that the layout holds whatever the tables contain.
    appendDigits(out, std::clamp(t.ProgramPassword, 0, MaxPassword), 4, DigitHighBit);
    out.push_back(static_cast<std::uint8_t>(t.DeviceLanguage));
    appendDigits(out, std::clamp(t.CommentRowCount(), 0, 999), 3, 0);
    out.push_back(static_cast<std::uint8_t>(t.DeviceOptions[0]));
    out.push_back(static_cast<std::uint8_t>(t.DeviceOptions[1]));

    // Grid and link bytes alternate: within this part, cell i lies at 2 * i and its link byte at 2
    // * i + 1.
    for (std::size_t i = 0; i < LadderGridBytes; ++i) {
        out.push_back(t.LadderGrid[i]);
        out.push_back(t.LinkPlane[i]);
    }
    out.insert(out.end(), t.CommentRowFlags.begin(), t.CommentRowFlags.end());
    // Records are grouped by number, not by kind: record 1 of every kind comes before record 2 of
    // any.
    for (int n = 1; n <= BlockRecordsPerKind; ++n)
        for (int k = 0; k < BlockKindCount; ++k) {
            const BlockRecord& r = t.block(static_cast<BlockKind>(k), n);
            out.insert(out.end(), r.begin(), r.end());
        }
    out.insert(out.end(), t.PwmParams.begin(), t.PwmParams.end());
    for (const TextScreen& screen : t.TextScreens) out.insert(out.end(), screen.begin(), screen.begin() + TextScreenCells);

    for (SymbolKind kind : ProgramFileSymbolOrder) {
        const int k = static_cast<int>(kind);
        for (int n = 1; n <= SymbolKindSize[k]; ++n) appendString(out, t.symbol(kind, n).view());
    }
    for (const CommentText& row : t.CommentTexts)
        for (const CommentLine& line : row) appendString(out, line.view());
    for (int i = 0; i < PrintTitleCount; ++i)
        appendString(out, t.PrintTitleFields[static_cast<std::size_t>(i)].view().substr(0, titleMaxLength(i)));
    return out;
}

// EncodeProgramFile would clamp a bad password or comment-row count and cut the language to one
// byte, so the file would differ from the tables without notice. Refusing here prevents that.
ProgramFileResult CheckSavable(const ProgramTables& t)
{
    if (t.ProgramPassword < 0 || t.ProgramPassword > MaxPassword)
        return {ProgramFileError::Unsavable, "password " + std::to_string(t.ProgramPassword) + " is not 0..9999"};
    if (t.DeviceLanguage < 0 || t.DeviceLanguage > MaxDeviceLanguage)
        return {ProgramFileError::Unsavable, "device language " + std::to_string(t.DeviceLanguage) + " is not 0..6"};
    if (std::string problem = commentRowsProblem(t.CommentRowFlags, t.CommentRowCount()); !problem.empty())
        return {ProgramFileError::Unsavable, problem};
    return {};
}

ProgramFileResult DecodeProgramFile(std::span<const std::uint8_t> image, ProgramTables& s)
{
    namespace Off = ProgramFileOffset;
    // The header is tested before the length of the fixed part, so a foreign file is reported as
    // WrongHeader even when it is also too short.
    if (image.size() < ProgramFileHeader.size() ||
        !std::equal(ProgramFileHeader.begin(), ProgramFileHeader.end(), image.begin()))
        return {ProgramFileError::WrongHeader, "header is not \"" + std::string(ProgramFileHeader) + "\""};
    if (image.size() < ProgramFileFixedBytes)
        return damaged("file of " + std::to_string(image.size()) + " bytes ends inside the fixed part", image.size());

    // The reads below go through this raw pointer, which the length check above makes valid for
    // the whole fixed part.
    const std::uint8_t* b = image.data();
    int password = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Masking accepts a digit with or without its high bit. Four digits cannot exceed 9999, so
        // the value needs no range check.
        const auto digit = static_cast<std::uint8_t>(b[Off::Password + i] & 0x7F);
        if (!isDigit(digit)) return damaged("password digit is not a digit", Off::Password + i);
        password = password * 10 + (digit - '0');
    }
    int commentRows = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // These digits are stored plainly, so a set high bit makes the file count as damaged.
        const std::uint8_t digit = b[Off::CommentRowCount + i];
        if (!isDigit(digit)) return damaged("comment-row count digit is not a digit", Off::CommentRowCount + i);
        commentRows = commentRows * 10 + (digit - '0');
    }
    if (std::string problem = commentRowsProblem(
            std::span<const std::uint8_t, DisplayRowCount>(b + Off::CommentRowFlags, DisplayRowCount), commentRows);
        !problem.empty())
        return damaged(problem, Off::CommentRowCount);
    // The strings are checked before anything is stored, so that a refused file leaves
    // the tables as they were.
    if (ProgramFileResult r = readStrings(image, s, false); !r) return r;

    // This is the first write to the tables; any new check that can refuse a file belongs above
    // it.
    s.setting(Setting::ModelCode) = b[Off::ModelCode] & 0x7F;
    s.Mode.ProgramPasswordSet = b[Off::PasswordSet] != 0;
    s.ProgramPassword = password;
    // A language the relay does not have loads as the first one (English).
    s.DeviceLanguage = b[Off::DeviceLanguage] > MaxDeviceLanguage ? 0 : b[Off::DeviceLanguage];
    s.setting(Setting::CommentRowCount) = commentRows;
    s.DeviceOptions[0] = b[Off::DeviceOption1];
    s.DeviceOptions[1] = b[Off::DeviceOption2];

    for (std::size_t i = 0; i < LadderGridBytes; ++i) {
        s.LadderGrid[i] = b[Off::GridAndLinks + 2 * i];
        s.LinkPlane[i] = b[Off::GridAndLinks + 2 * i + 1];
    }
    std::copy_n(b + Off::CommentRowFlags, DisplayRowCount, s.CommentRowFlags.begin());
    const std::uint8_t* record = b + Off::BlockRecords;
    for (int n = 1; n <= BlockRecordsPerKind; ++n)
        for (int k = 0; k < BlockKindCount; ++k, record += BlockRecordBytes)
            std::copy_n(record, BlockRecordBytes, s.block(static_cast<BlockKind>(k), n).begin());
    // The replacement is not reported: the file still loads, and the record then holds 'A'.
    for (int n = 1; n <= BlockRecordsPerKind; ++n) {
        // A comparator compares analog inputs, timer values or counter values only.
        BlockRecord& g = s.block(BlockKind::G, n);
        for (std::size_t i : {6u, 7u})
            if (g[i] != 'A' && g[i] != 'T' && g[i] != 'C') g[i] = 'A';
    }
    std::copy_n(b + Off::PwmParams, PwmParamsBytes, s.PwmParams.begin());
    const std::uint8_t* cell = b + Off::TextScreens;
    for (TextScreen& screen : s.TextScreens)
        for (int i = 0; i < TextScreenCells; ++i, ++cell) screen[static_cast<std::size_t>(i)] = *cell == 0 ? Blank : *cell;

    // The same bytes have already been checked in the first pass, so this one only stores.
    return readStrings(image, s, true);
}

ProgramFileResult LoadProgramFile(const std::filesystem::path& file, ProgramTables& t)
{
    std::vector<std::uint8_t> image;
    if (platform::FileStatus st = platform::ReadFileBytes(file, ProgramFileMaxBytes, image); !st)
        return {ProgramFileError::CannotOpen, st.error, st.kind};
    ProgramFileResult r = DecodeProgramFile(image, t);
    // Set only on success; after a failed read or a refused image this flag keeps its earlier
    // state, as the tables do.
    if (r) t.Mode.LoadedFromFile = true;
    return r;
}

ProgramFileResult SaveProgramFile(const std::filesystem::path& file, const ProgramTables& t)
{
    // Runs before ReplaceFile is called, so unsavable tables do not touch an existing file.
    if (ProgramFileResult r = CheckSavable(t); !r) return r;
    if (platform::FileStatus st = platform::ReplaceFile(file, EncodeProgramFile(t)); !st)
        return {ProgramFileError::CannotWrite, st.error, st.kind};
    return {};
}

} // namespace selvan
