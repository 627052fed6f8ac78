// Dorvik's small readers of outside data on any bytes. The first byte picks the reader:
//   0  the glyph font "CHS16.FON" of any size and content, and a typed text fetched
//      through it (GB2312) into the user glyphs;
//   1  the Big5 table "b2g.dat" of any size and content, and a typed text fetched
//      through it (Big5) from a whole font;
//   2  the hand-off file "curfile.ini": what it names, and that it is gone once read;
//   3  the recent-file list in the profile, and a file put first in it;
//   4  the language and path settings;
//   5  the message formatter over the texts of the shipped string tables (or the
//      input's own text) with any values.
#include "diagram/app/Startup.h"
#include "diagram/dialogs/screens/GlyphEditor.h"
#include "diagram/model/Big5Table.h"
#include "diagram/model/GlyphFont.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace dorvik;
namespace fs = std::filesystem;

namespace {

// Aborts so that libFuzzer records the input as a crash; the message tells which rule was broken.
void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The files of one run, in memory when /dev/shm is there.
const fs::path& workDir()
{
    // One directory serves the whole process, and each input overwrites the files of the one
    // before. mkdtemp replaces the X's in place, so the pattern has to be a writable string, and
    // its unique name keeps parallel fuzzer processes apart.
    static const fs::path dir = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "lrt-fuzz-dorvik-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

void writeFile(const fs::path& file, std::string_view bytes)
{
    // Truncation matters because the names are reused: a shorter file would otherwise keep the
    // tail of the previous input. The stream closes on return, so the bytes are written out before
    // a reader opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A length byte, then that many bytes (what is there), then the rest.
std::pair<std::string_view, std::string_view> splitByLength(std::string_view in)
{
    if (in.empty()) return {};
    // A length byte of 3 before "abcdef" gives "abc" and "def"; a length byte of 200 there gives
    // all six characters and an empty rest. The cast keeps bytes of 128 and more from turning
    // negative where char is signed.
    const std::size_t n = std::min<std::size_t>(static_cast<std::uint8_t>(in[0]), in.size() - 1);
    return {in.substr(1, n), in.substr(1 + n)};
}

// Gives at least one part, even for empty input, as long as most is not zero; callers rely on this
// when they use the first or last part unchecked. Text after the last allowed part is dropped:
// "a", "b", "c" split with most 2 gives "a" and "b".
std::vector<std::string> splitAtNul(std::string_view in, std::size_t most)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (parts.size() < most) {
        const std::size_t end = in.find('\0', pos);
        parts.emplace_back(in.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return parts;
}

// A whole font whose every glyph differs from its neighbours.
const GlyphFont& wholeFont()
{
    static const GlyphFont font = [] {
        std::vector<std::uint8_t> bytes(GlyphFontFullSize);
        // The sum is cut to a byte. With i * 7 alone the pattern would repeat every 256 bytes;
        // adding the glyph's number shifts it from one glyph to the next.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / GlyphBytes);
        return GlyphFont(std::move(bytes));
    }();
    return font;
}

void glyphFont(std::string_view in)
{
    const auto [typed, fontBytes] = splitByLength(in);
    const fs::path file = workDir() / std::string(GlyphFontFileName);
    writeFile(file, fontBytes);
    std::string error;
    const std::unique_ptr<GlyphFont> font = GlyphFont::Open(file, &error);
    // A refusal is allowed, but it has to come with a reason. A font that is taken must hold at
    // least one glyph, and the file may end in the middle of a later one.
    require(font || !error.empty(), "a font refused without a reason");
    require(!font || fontBytes.size() >= GlyphBytes, "a font of not even one glyph was taken");
    if (!font) return;
    for (const GbCode code : DoubleByteCodes(typed)) {
        const std::optional<UserGlyph> glyph = font->Glyph(code);
        const std::uint64_t offset = *GlyphFontOffset(code);
        // Checked in both directions: a glyph is given exactly when all its bytes lie in the file.
        // One that ends on the file's last byte counts as inside; one that is a byte short does
        // not.
        require(glyph.has_value() == (offset + GlyphBytes <= fontBytes.size()), "a glyph inside the file was not given");
        // The file's bytes are viewed as char, which may be signed, so each is cast before it is
        // compared with the glyph's unsigned byte.
        if (glyph)
            require(std::equal(glyph->begin(), glyph->end(), fontBytes.begin() + static_cast<std::ptrdiff_t>(offset),
                               [](std::uint8_t g, char f) { return g == static_cast<std::uint8_t>(f); }),
                    "a glyph other than the file's bytes");
    }
    (void)LoadBuiltinGlyphs(*font);
    // The editor is handed a bare pointer, so the font has to stay alive for as long as the editor
    // is used.
    GlyphEditor editor({}, font.get(), false, {});
    (void)editor.FitsEdit(typed);
    (void)editor.Fetch(typed);
}

void big5Table(std::string_view in)
{
    if (in.empty()) return;
    // The low bit of the first byte decides about repeating the table; the next byte is the length
    // of the typed text.
    const bool tile = in[0] & 1;
    const auto [typed, table] = splitByLength(in.substr(1));
    std::string bytes(table);
    // Short inputs would seldom reach the full table size, so the given bytes are repeated up to
    // it and the last copy is cut. For a size of 8, three bytes would be added as 3, 3 and 2. An
    // empty table is excluded because the loop would never end.
    if (tile && !bytes.empty())
        while (bytes.size() < Big5TableSize) bytes.append(table.substr(0, std::min(table.size(), Big5TableSize - bytes.size())));
    const fs::path file = workDir() / std::string(Big5TableFileName);
    writeFile(file, bytes);
    std::vector<std::uint8_t> loaded;
    const Big5TableStatus st = LoadBig5Table(file, loaded);
    // A file longer than the table is accepted too, but exactly Big5TableSize bytes are loaded
    // from it. After a refusal the output must be empty.
    require((st == Big5TableStatus::Ok) == (bytes.size() >= Big5TableSize), "a table taken or refused by the wrong size");
    require(st == Big5TableStatus::Ok ? loaded.size() == Big5TableSize : loaded.empty(), "a table of the wrong size");
    // The editor gets the file's path and not the loaded table, so its fetch is also tried when
    // the file is one that was refused.
    GlyphEditor editor({}, &wholeFont(), true, file);
    (void)editor.Fetch(typed);
    // The span has a fixed length and needs that many bytes behind it, which only an accepted
    // table provides.
    if (st == Big5TableStatus::Ok) (void)ConvertBig5ToGb(typed, std::span<const std::uint8_t, Big5TableSize>(loaded.data(), Big5TableSize));
}

void handOff(std::string_view in)
{
    const fs::path file = workDir() / std::string(HandOffFileName);
    writeFile(file, in);
    std::string removeError;
    // Reading also removes the file, and that has to happen whether or not it names a diagram.
    const std::optional<std::string> named = ConsumeHandOffFile(workDir(), &removeError);
    require(!fs::exists(file), "the hand-off file was left after it was read");
    require(!named || (!named->empty() && named->find('\n') == std::string::npos && named->find('\0') == std::string::npos),
            "the hand-off file named an impossible path");
    // Up to this length, reading through the file and parsing the text directly must agree. Longer
    // input is held only to the rules above.
    if (in.size() <= 8192) require(named == ParseHandOff(in), "the file and its text name different diagrams");
}

void recentFiles(std::string_view in)
{
    platform::MemorySettingsStore profile;
    // The last part is the path to add and the ones before it fill the stored list. The limit
    // allows one stored entry more than the list holds, so the cut to RecentFileCount is tried as
    // well. From "a", "b", "c" come File1 = a, File2 = b and the new path c.
    const std::vector<std::string> values = splitAtNul(in, RecentFileCount + 2);
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        profile.setValue("Recent File List/File" + std::to_string(i + 1), values[i]);
    const std::vector<std::string> files = ReadRecentFiles(profile);
    require(files.size() <= RecentFileCount, "more recent files than the list holds");
    // An empty last part is replaced by a fixed name, so that there is a path to look for
    // afterwards.
    const std::string path = values.back().empty() ? "/home/user/a.vfx" : values.back();
    AddRecentFile(profile, path);
    const std::vector<std::string> after = ReadRecentFiles(profile);
    require(!after.empty() && after.front() == path, "the file put first is not first");
    // The path may already be among the stored entries; it then has to move to the front and not
    // appear a second time.
    require(std::count(after.begin(), after.end(), path) == 1, "the file put first is listed twice");
    require(after.size() <= RecentFileCount, "more recent files than the list holds");
}

void settings(std::string_view in)
{
    platform::MemorySettingsStore store;
    const std::vector<std::string> values = splitAtNul(in, 2);
    // An empty language is stored only when the input's length is odd, so a missing setting and
    // one that is present but empty are both tried. Empty input stores nothing, while a single
    // zero byte stores two empty values.
    if (!values[0].empty() || in.size() % 2) store.setValue(std::string(LanguageSetting), values[0]);
    if (values.size() > 1) store.setValue(std::string(PathSetting), values[1]);
    const std::string library = LanguageLibraryFromSettings(store);
    require(!library.empty(), "no language library");
    (void)LanguageOfLibrary(library);
    const fs::path dir = UserDirFromSettings(store, workDir());
    // The result is either the fallback folder or exactly the stored path, never a mixture of the
    // two.
    require(dir == workDir() || (values.size() > 1 && dir == fs::path(values[1])), "a user folder the settings do not name");
}

const std::vector<std::string>& shippedTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        const fs::path resources = fs::path(LRT_SOURCE_DIR_DEFAULT) / "resources";
        for (const char* program : {"selvan", "dorvik"})
            for (const char* language : {"en", "zh-CN", "zh-TW"}) {
                const fs::path file = resources / program / ("strings-" + std::string(language) + ".txt");
                platform::StringTable table;
                if (!table.loadFile(file)) std::abort();
                // The file is read a second time only to learn which numbers it holds; the text
                // itself comes from the table. A line that does not begin with a number gives 0
                // from atoi and is passed over.
                std::ifstream lines(file);
                std::string line;
                while (std::getline(lines, line)) {
                    const int number = std::atoi(line.c_str());
                    if (number > 0 && table.contains(number)) out.push_back(table.text(number));
                }
            }
        // An empty list would make the formatter's remainder a division by zero.
        if (out.empty()) std::abort();
        return out;
    }();
    return texts;
}

void formatter(std::string_view in)
{
    // Two bytes choose the text, and at least one more is needed for the values.
    if (in.size() < 3) return;
    // The low byte comes first: 0x34 then 0x12 gives 0x1234, or 4660, which is then reduced to an
    // index into the shipped texts.
    const std::size_t pick = (static_cast<std::uint8_t>(in[0]) | static_cast<std::uint8_t>(in[1]) << 8);
    std::vector<std::string> parts = splitAtNul(in.substr(2), 12);
    std::string text;
    // This one value takes the input's first part as the text and removes it from the values,
    // leaving at most 11 of the 12. The first part is there even when it is empty.
    if (pick == 0xFFFF) {
        text = parts.front();
        parts.erase(parts.begin());
    } else {
        text = shippedTexts()[pick % shippedTexts().size()];
    }
    (void)platform::formatMessageText(text, parts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // An input of one byte leaves an empty view, which each reader has to accept. The remainder
    // maps every first byte to a reader, so 7 picks the Big5 table just as 1 does.
    const std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 6) {
    case 0: glyphFont(in); break;
    case 1: big5Table(in); break;
    case 2: handOff(in); break;
    case 3: recentFiles(in); break;
    case 4: settings(in); break;
    case 5: formatter(in); break;
    }
    return 0;
}
