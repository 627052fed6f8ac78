/*
 * Loads the model descriptions and the model table from disk and checks them while parsing.
 * LoadModelTables picks the description file by language, reads it first and passes the number of
 * descriptions on as the number of table records to expect. The Read functions fetch a file
 * through readText, which normalises line ends, and hand the text to the Parse functions, which
 * walk it with a TextScanner. Results are built in locals and moved to the caller only after the
 * last check, so a failure at any stage leaves the caller's data as it was.
 */
#include "diagram/model/ModelFiles.h"

#include "platform/FileAccess.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>

namespace dorvik {

namespace {

// Model files are a few kilobytes; anything far larger is not one.
constexpr std::size_t ModelFileLimit = 256 * 1024;

// One record: a name and sixteen numbers. The order of the "%d" conversions must match the order
// of the fields array in ParseModelTable, which is filled by position; adding or moving a line
// here needs the same change there.
constexpr std::string_view RecordPattern =
    "Mode=%s\nInput=%d\nAnalog input=%d\nOutput=%d\nMarker=%d\nN Marker=%d\nX=%d\nY=%d\nL=%d\nH=%d\n"
    "PWM=%d\nShift=%d\nRTC=%d\nTimer=%d\nCounter=%d\nComparator Analog=%d\n1KHz Input=%d\n";

// The cast is needed because std::isspace is undefined for negative values, which a plain char
// above 127 can have.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads a text the way the standard formatted input does: white space in the pattern
// skips any run of white space, "%d" a signed decimal, "%s" one word, every other
// pattern character must match. Keeps its position and the line it stands on.
class TextScanner {
public:
    // Only a view is kept, so the text must outlive the scanner.
    explicit TextScanner(std::string_view text) : text_(text) {}

    void skipSpace()
    {
        while (pos_ < text_.size() && isSpace(text_[pos_])) advance();
    }
    // Does not skip white space first, and a mismatch leaves the position where it was, so line()
    // still names the line of the mismatch.
    bool literal(char c)
    {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        advance();
        return true;
    }
    // The digits are measured first and the position moves past them only after a successful
    // conversion. A sign without digits fails, and so does a value too large for long long.
    bool number(long long& value)
    {
        skipSpace();
        std::size_t end = pos_;
        if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) ++end;
        const std::size_t digits = end;
        while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end]))) ++end;
        if (end == digits) return false;
        // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped
        // over: "+7" is converted from the "7".
        const char* first = text_.data() + pos_ + (text_[pos_] == '+' ? 1 : 0);
        const auto [ptr, ec] = std::from_chars(first, text_.data() + end, value);
        if (ec != std::errc() || ptr != text_.data() + end) return false;
        while (pos_ < end) advance();
        return true;
    }
    bool word(std::string& out)
    {
        skipSpace();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_])) advance();
        out.assign(text_.substr(start, pos_ - start));
        // After the skipped white space this is false only at the end of the text.
        return pos_ > start;
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    int line() const { return line_; }
    std::string_view rest() const { return text_.substr(pos_); }

private:
    // Every move of the position goes through here, one character at a time, which keeps line_
    // right. Callers make sure that pos_ is inside the text.
    void advance()
    {
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

std::string where(std::string_view file, int line) { return std::string(file) + ", line " + std::to_string(line) + ": "; }

// What the pattern expects next, for the error text: its literal text up to the next
// conversion or line break.
std::string expected(std::string_view pattern, std::size_t at)
{
    std::size_t end = at;
    while (end < pattern.size() && pattern[end] != '%' && pattern[end] != '\n') ++end;
    return std::string(pattern.substr(at, end - at));
}

ModelFileStatus readText(const std::filesystem::path& file, std::string& text)
{
    std::vector<std::uint8_t> bytes;
    // The bound is one byte above ModelFileLimit so that the size test below has something to
    // refuse; exactly ModelFileLimit bytes still pass.
    const platform::FileStatus st = platform::ReadFileBytes(file, ModelFileLimit + 1, bytes);
    if (!st) return ModelFileStatus::failure(file.filename().string() + ": " + st.error);
    if (bytes.size() > ModelFileLimit) return ModelFileStatus::failure(file.filename().string() + ": the file is too large");
    text.clear();
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Text mode: a carriage return in front of a line feed is dropped.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        // A carriage return without a line feed after it is kept.
        text.push_back(static_cast<char>(bytes[i]));
    }
    return {};
}

} // namespace

// The comparison is exact, including upper and lower case. LoadModelTables turns the empty result
// for any other name into a failure.
std::string GetModelTextFileName(std::string_view languageLibrary)
{
    if (languageLibrary == "Hurvel.dll") return std::string(ModelTextFileName);
    if (languageLibrary == "Hurvel_Simplified.dll") return std::string(ModelTextFileNameSimplified);
    if (languageLibrary == "Hurvel_Traditional.dll") return std::string(ModelTextFileNameTraditional);
    return {};
}

ModelFileStatus ParseModelDescriptions(std::string_view text, std::vector<std::string>& descriptions)
{
    // ReadModelDescriptions replaces this name at the start of an error by the real file name,
    // cutting by its length. The wording must be the same in both places, and each error here must
    // begin with it.
    const std::string_view file = "model description file";
    TextScanner scan(text);
    // No white space is skipped before this, so "Total=" has to start at the first character.
    for (char c : std::string_view("Total=")) {
        if (!scan.literal(c)) return ModelFileStatus::failure(where(file, 1) + "\"Total=\" expected");
    }
    long long count = 0;
    if (!scan.number(count)) return ModelFileStatus::failure(where(file, 1) + "the model count is missing");
    if (count < 1 || count > MaxModels)
        return ModelFileStatus::failure(where(file, 1) + "model count " + std::to_string(count) + " is not between 1 and " +
                                        std::to_string(MaxModels));
    // This takes the line break after the count, but also any blank lines and leading blanks
    // before the first description.
    scan.skipSpace();

    std::string_view rest = scan.rest();
    std::size_t pos = 0;
    std::vector<std::string> read;
    for (long long model = 0; model < count; ++model) {
        std::string description;
        for (int line = 0; line < DescriptionLinesPerModel; ++line) {
            if (pos >= rest.size()) {
                // A line that starts at the end of the file reads as one blank.
                description += ' ';
                continue;
            }
            // One line: up to and including its line feed, at most 42 characters.
            std::size_t end = pos;
            // The line feed counts towards the 42 characters. A line of 50 characters and its line
            // feed is read as 42 and then 9, using up two of the model's eleven lines and moving
            // all later text down by one.
            while (end < rest.size() && end - pos < DescriptionLineLength) {
                if (rest[end++] == '\n') break;
            }
            description.append(rest.substr(pos, end - pos));
            pos = end;
        }
        read.push_back(std::move(description));
    }
    descriptions = std::move(read);
    return {};
}

ModelFileStatus ParseModelTable(std::string_view text, int count, std::vector<CModelInfo>& models)
{
    const std::string_view file = ModelTableFileName;
    if (count < 1 || count > MaxModels)
        return ModelFileStatus::failure(std::string(file) + ": no model count to read it with");
    TextScanner scan(text);
    std::vector<CModelInfo> read;
    for (int i = 0; i < count; ++i) {
        // Tested before each record so that a table that ends early is reported with the number of
        // records found, not as a missing name. Text after the last expected record is not looked
        // at.
        if ((scan.skipSpace(), scan.atEnd()))
            return ModelFileStatus::failure(std::string(file) + ": " + std::to_string(i) + " model records, " +
                                            std::to_string(count) + " expected");
        CModelInfo model;
        // The pointers refer to this round's model, so the array has to be set up anew for each
        // record.
        std::array<int*, 16> fields = {&model.m_nInputs,   &model.m_nAnalogInputs, &model.m_nOutputs,  &model.m_nMarkers,
                                       &model.m_nNMarkers, &model.m_nXInputs,      &model.m_nYOutputs, &model.m_nLinks,
                                       &model.m_nTextDisplays, &model.m_nPwm,      &model.m_nShift,    &model.m_nRtc,
                                       &model.m_nTimers,   &model.m_nCounters,     &model.m_nComparators,
                                       &model.m_nHsInputs};
        std::size_t field = 0;
        for (std::size_t p = 0; p < RecordPattern.size(); ++p) {
            const char c = RecordPattern[p];
            // White space in the pattern also matches none at all: "Analog input=3" and
            // "Analoginput=3" are both accepted.
            if (isSpace(c)) {
                scan.skipSpace();
            } else if (c == '%' && RecordPattern[p + 1] == 's') {
                ++p;
                if (!scan.word(model.m_strName))
                    return ModelFileStatus::failure(where(file, scan.line()) + "the model name is missing");
                if (model.m_strName.size() > MaxModelNameLength)
                    return ModelFileStatus::failure(where(file, scan.line()) + "the model name \"" + model.m_strName +
                                                    "\" is longer than 19 characters");
            } else if (c == '%') {
                ++p;
                long long value = 0;
                // The error quotes the start of the current pattern line, such as "Input=".
                // Numbers occur only after the first pattern line, so rfind finds a line break
                // here.
                if (!scan.number(value))
                    return ModelFileStatus::failure(where(file, scan.line()) + "a number is missing after \"" +
                                                    expected(RecordPattern, RecordPattern.rfind('\n', p) + 1) + "\"");
                // Checked while still a long long, so that the cast to int cannot cut a large
                // value down to one that looks valid.
                if (value < 0 || value > MaxOperandCount)
                    return ModelFileStatus::failure(where(file, scan.line()) + "count " + std::to_string(value) +
                                                    " is not between 0 and 15");
                *fields[field++] = static_cast<int>(value);
            } else if (!scan.literal(c)) {
                // The first pattern line has no line break before it, hence the case for npos: a
                // mismatch anywhere in "Mode=" is reported as "Mode=" expected.
                const std::size_t lineStart = RecordPattern.rfind('\n', p);
                return ModelFileStatus::failure(where(file, scan.line()) + "\"" +
                                                expected(RecordPattern, lineStart == std::string_view::npos ? 0 : lineStart + 1) +
                                                "\" expected");
            }
        }
        model.m_nIndex = i;
        read.push_back(std::move(model));
    }
    models = std::move(read);
    return {};
}

ModelFileStatus ReadModelDescriptions(const std::filesystem::path& file, std::vector<std::string>& descriptions)
{
    std::string text;
    if (ModelFileStatus st = readText(file, text); !st) return st;
    ModelFileStatus st = ParseModelDescriptions(text, descriptions);
    if (!st) st.error.replace(0, std::string_view("model description file").size(), file.filename().string());
    return st;
}

ModelFileStatus ReadModelTable(const std::filesystem::path& file, int count, std::vector<CModelInfo>& models)
{
    std::string text;
    if (ModelFileStatus st = readText(file, text); !st) return st;
    return ParseModelTable(text, count, models);
}

ModelFileStatus LoadModelTables(const std::filesystem::path& dir, std::string_view languageLibrary, ModelTables& out)
{
    const std::string textFile = GetModelTextFileName(languageLibrary);
    if (textFile.empty())
        return ModelFileStatus::failure("no model description file belongs to the language \"" + std::string(languageLibrary) + "\"");
    ModelTables read;
    if (ModelFileStatus st = ReadModelDescriptions(dir / textFile, read.texts); !st) return st;
    // The descriptions must be read before this, since their number is the count of records.
    if (ModelFileStatus st = ReadModelTable(dir / ModelTableFileName, static_cast<int>(read.texts.size()), read.models); !st)
        return st;
    out = std::move(read);
    return {};
}

bool ModelFilesPresent(const std::filesystem::path& dir)
{
    // Opening is the whole test: the contents are not parsed, so LoadModelTables can still refuse
    // files that pass here.
    for (std::string_view name : {ModelTextFileName, ModelTableFileName}) {
        std::ifstream in(dir / name, std::ios::binary);
        if (!in) return false;
    }
    return true;
}

} // namespace dorvik
