#include "diagram/model/BlockClasses.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/DiagramFile.h"
#include "diagram/model/VfxFile.h"
#include "diagram/model/tests/DiagramSamples.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <type_traits>

using namespace dorvik;
using Bytes = std::vector<std::uint8_t>;

namespace {

void putInt(Bytes& out, int v)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((static_cast<unsigned>(v) >> shift) & 0xFF));
}

int intAt(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes.at(offset + static_cast<std::size_t>(i));
    return static_cast<int>(v);
}

template <class T>
T& blockAt(Diagram& d, std::size_t index)
{
    return dynamic_cast<T&>(*d.m_blockList.At(static_cast<std::ptrdiff_t>(index)));
}

// The index of the first block of a type.
std::size_t firstOfType(const Diagram& d, int type)
{
    for (std::size_t i = 0; i < d.m_blockList.Count(); ++i)
        if (d.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_nType == type) return i;
    ADD_FAILURE() << "no block of type " << type;
    return 0;
}

class VfxFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables = samples::ShippedModels();
        ASSERT_EQ(tables.models.size(), 8u);
        dir = std::filesystem::temp_directory_path() /
              ("dorvik-vfx-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    VfxContent read(const Bytes& bytes)
    {
        VfxContent content;
        const VfxStatus st = ReadVfx(bytes, tables.models, content);
        EXPECT_TRUE(st) << st.error;
        return content;
    }
    std::filesystem::path write(const std::string& name, const Bytes& bytes)
    {
        const auto file = dir / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    static Bytes load(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    ModelTables tables;
    std::filesystem::path dir;
    ModelSource shipped{samples::ShippedModelDir(), "Hurvel.dll"};
};

} // namespace

TEST_F(VfxFileTest, EveryBlockTypeAndModeSurvivesSaveReopenAndSaveByteForByte)
{
    const Bytes first = WriteVfx(samples::FullDiagram(), samples::FullModel);

    CMirelPCDoc doc;
    const auto file = write("full.vfx", first);
    ASSERT_TRUE(doc.ReadFile(file, shipped)) << doc.ReadFile(file, shipped).error;
    const auto again = dir / "again.vfx";
    ASSERT_TRUE(doc.WriteFile(again));
    EXPECT_EQ(load(again), first);

    // What was read is what was written, word by word where bytes alone could hide it.
    Diagram& d = doc.m_diagram;
    EXPECT_EQ(doc.m_nModelIndex, samples::FullModel);
    EXPECT_EQ(d.m_nIdNumber, 42);
    EXPECT_EQ(d.m_nPages, 3);
    EXPECT_EQ(d.m_settings.m_nAnaGain[3], 14);
    EXPECT_EQ(d.m_glyphs[39][31], static_cast<std::uint8_t>(39 * 7 + 31));
    ASSERT_EQ(d.m_commentList.Count(), 3u);
    EXPECT_EQ(d.m_commentList.At(1)->m_strText, std::string(300, 'x'));
    EXPECT_EQ(d.m_commentList.At(2)->m_strText, "Pumpe \xC3\xBC"
                                                "ber 3 \xE2\x84\x83");
    EXPECT_EQ(d.m_commentList.At(0)->m_nWord2, -3);
    const auto& timer6 = blockAt<CTimer>(d, firstOfType(d, 20) + 6);
    EXPECT_EQ(timer6.m_nMode, 6);
    EXPECT_EQ(timer6.m_nTimerNo2, 8);
    EXPECT_FLOAT_EQ(timer6.m_fPreset2, 7.5f);
    const auto& rtc = blockAt<CRTC>(d, firstOfType(d, 22) + 2);
    EXPECT_EQ(rtc.m_strOnYear, "04");
    EXPECT_EQ(rtc.m_nOffDay, 31);
    const auto& hmi = blockAt<CHMI>(d, firstOfType(d, 10));
    EXPECT_EQ(hmi.m_chCells[22], 0xFE);
    EXPECT_EQ(hmi.m_nCellGlyph[47], 279 + 47);
    const auto& link = blockAt<CLink>(d, firstOfType(d, 13));
    EXPECT_EQ(link.m_nFirstWord, 17);
    EXPECT_EQ(blockAt<CSplitBlock>(d, firstOfType(d, 36)).m_bSecond, 1);
    // The simulated analog input 2 and frequency 2 take the blocks' values.
    EXPECT_FLOAT_EQ(d.m_fAnalog[1], 3.5f);
    EXPECT_EQ(d.m_nHsFreq[1], 250);
    // A wire keeps its stored route; the wire never drawn was stored with its first route.
    ASSERT_EQ(d.m_wireList.Count(), 3u);
    EXPECT_EQ(d.m_wireList.At(2)->m_route.size(), 2u);
    EXPECT_FALSE(doc.m_bModified);
    EXPECT_FALSE(doc.m_bUntitled);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(VfxFileTest, ReadingMarksTheNamesAndNumbersTheBlocksUse)
{
    CMirelPCDoc doc;
    ASSERT_TRUE(doc.ReadFile(write("full.vfx", WriteVfx(samples::FullDiagram(), samples::FullModel)), shipped));
    const CNamePool& pool = *doc.NamePool();
    EXPECT_EQ(pool.FreeCount(NameKind::I), 12 - 2);
    EXPECT_TRUE(pool.IsInUse(NameKind::I, *pool.FindEntry(NameKind::I, "I0C")));
    EXPECT_FALSE(pool.IsInUse(NameKind::I, *pool.FindEntry(NameKind::I, "I02")));
    EXPECT_TRUE(pool.IsInUse(NameKind::HsI, *pool.FindEntry(NameKind::HsI, "HS-I02")));
    EXPECT_TRUE(pool.IsInUse(NameKind::L, *pool.FindEntry(NameKind::L, "L08")));
    // Timers: six of one number, the mode-6 timer two, the released second number none.
    EXPECT_EQ(pool.FreeCount(NumberKind::T), 15 - 8);
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(pool.IsNumberInUse(NumberKind::T, n)) << n;
    EXPECT_FALSE(pool.IsNumberInUse(NumberKind::T, 9));
    EXPECT_EQ(pool.FreeCount(NumberKind::C), 15 - 8);
    EXPECT_TRUE(pool.IsNumberInUse(NumberKind::C, 15));
    EXPECT_FALSE(pool.IsNumberInUse(NumberKind::C, 7));
    EXPECT_EQ(pool.FreeCount(NumberKind::R), 15 - 3);
    EXPECT_EQ(pool.FreeCount(NumberKind::G), 15 - 5);
    EXPECT_EQ(doc.m_diagram.m_nHsCounters, 2);
}

TEST_F(VfxFileTest, FileFormsOfTheHeaderCommentsAndStrings)
{
    // An empty one-page diagram: 1376 header bytes and four zero counts.
    Diagram empty;
    const Bytes bytes = WriteVfx(empty, 0);
    ASSERT_EQ(bytes.size(), 1392u);
    EXPECT_EQ(bytes[0], 11);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 12), "KDV Ver:0.3");
    EXPECT_EQ(intAt(bytes, 16), 1);    // pages
    EXPECT_EQ(intAt(bytes, 48), 10);   // gain of channel 1
    EXPECT_EQ(intAt(bytes, 1376), 0);  // comments

    // A comment "ab" at (100, 50).
    Diagram one;
    CTextLabel ab;
    ab.m_x = 100;
    ab.m_y = 50;
    ab.m_strText = "ab";
    ab.m_nPage = 1;
    ab.m_fZoom = 0.8f;
    one.m_commentList.Append(ab);
    const Bytes c = WriteVfx(one, 0);
    EXPECT_EQ(intAt(c, 1376), 1);
    EXPECT_EQ(intAt(c, 1380), 100);
    EXPECT_EQ(intAt(c, 1384), 50);
    EXPECT_EQ(c[1388], 2);
    EXPECT_EQ(c[1389], 'a');
    EXPECT_EQ(c[1390], 'b');
    EXPECT_EQ(intAt(c, 1391 + 24), 1); // page after the rectangle and the two words
    EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(intAt(c, 1391 + 28))), 0.8f);

    // Length prefixes: one byte below 255, three bytes to 65533, seven beyond.
    const struct {
        std::size_t length;
        std::size_t prefix;
    } prefixes[] = {{0, 1}, {254, 1}, {255, 3}, {65533, 3}, {65534, 7}, {70000, 7}};
    for (const auto& p : prefixes) {
        Bytes s;
        AppendVfxString(s, std::string(p.length, 'q'));
        EXPECT_EQ(s.size(), p.length + p.prefix) << p.length;
        Diagram d;
        CTextLabel t;
        t.m_strText = std::string(p.length, 'q');
        d.m_commentList.Append(t);
        EXPECT_EQ(read(WriteVfx(d, 0)).diagram.m_commentList.At(0)->m_strText.size(), p.length);
    }
}

TEST_F(VfxFileTest, SixteenBitStringsAreReadAsUtf8)
{
    const struct {
        std::vector<std::uint16_t> units;
        std::string expected;
    } cases[] = {
        {{'a', 0x4E2D, 0x00FC}, "a\xE4\xB8\xAD\xC3\xBC"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"}, // a pair of surrogates
        {{'x', 0xD800}, "x?"},                  // a lone one has no character
    };
    Bytes file = WriteVfx(Diagram{}, 0);
    file.resize(1376);
    putInt(file, static_cast<int>(std::size(cases)));
    for (const auto& c : cases) {
        putInt(file, 0);
        putInt(file, 0);
        file.insert(file.end(), {0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(c.units.size())});
        for (std::uint16_t u : c.units) {
            file.push_back(static_cast<std::uint8_t>(u & 0xFF));
            file.push_back(static_cast<std::uint8_t>(u >> 8));
        }
        for (int i = 0; i < 8; ++i) putInt(file, 0);
    }
    for (int i = 0; i < 3; ++i) putInt(file, 0);
    const VfxContent content = read(file);
    ASSERT_EQ(content.diagram.m_commentList.Count(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(content.diagram.m_commentList.At(static_cast<std::ptrdiff_t>(i))->m_strText, cases[i].expected);
}

// A file of the first version: one more string per block (its parameter text) and one
// more word per pin.
TEST_F(VfxFileTest, FirstVersionFileIsReadAndSavedAsTheCurrentOne)
{
    Diagram d;
    auto& t = static_cast<CTimer&>(samples::AddBlock(d, 20, "B01", 100, 100, 2));
    t.m_nTimerNo1 = 3;
    t.m_fPreset1 = 5.0f;
    const Bytes current = WriteVfx(d, samples::FullModel);

    const auto firstVersion = [&](std::string_view header) {
        Bytes old;
        AppendVfxString(old, header);
        old.insert(old.end(), current.begin() + 12, current.begin() + 1380); // header fields, 0 comments
        putInt(old, 1);
        const CItemBase& b = *d.m_blockList.At(0);
        for (int v : {b.m_nPage, b.m_nType, b.m_nPins}) putInt(old, v);
        putInt(old, static_cast<int>(std::bit_cast<std::uint32_t>(b.m_fScale)));
        putInt(old, b.m_x);
        putInt(old, b.m_y);
        AppendVfxString(old, b.m_strLabel);
        AppendVfxString(old, b.m_strComment);
        AppendVfxString(old, "mode: 1\n");
        const Bytes fields = WriteVfx(d, samples::FullModel);
        // The timer's own words follow the comment; the wire count 0 follows them.
        const std::size_t own = 1380 + 4 + 4 * 6 + 1 + 3 + 1;
        old.insert(old.end(), fields.begin() + static_cast<std::ptrdiff_t>(own),
                   fields.begin() + static_cast<std::ptrdiff_t>(own + 28));
        putInt(old, 0);
        putInt(old, static_cast<int>(d.m_linkList.Count()));
        for (const CPin& p : d.m_linkList.Pins()) {
            putInt(old, p.PinDirection);
            AppendVfxString(old, p.m_strLabel);
            AppendVfxString(old, p.PinNumber);
            AppendVfxString(old, p.DriverLabel);
            for (int v : {p.m_bConnected, p.m_nId, p.m_x, p.m_y, p.FanOut, p.m_nDriverPin}) putInt(old, v);
            putInt(old, 77); // the first version's extra word
        }
        return old;
    };

    CMirelPCDoc doc;
    ASSERT_TRUE(doc.ReadFile(write("old.vfx", firstVersion(VfxHeaderFirstVersion)), shipped));
    EXPECT_EQ(doc.m_strHeader, VfxHeaderFirstVersion);
    EXPECT_EQ(doc.m_diagram.m_blockList.At(0)->m_strParam, "mode: 1\n");
    EXPECT_EQ(doc.m_diagram.m_linkList.At(0)->m_nSpare, 77);
    EXPECT_EQ(static_cast<CTimer&>(*doc.m_diagram.m_blockList.At(0)).m_nTimerNo1, 3);
    ASSERT_TRUE(doc.WriteFile(dir / "saved.vfx"));
    EXPECT_EQ(doc.m_strHeader, VfxHeader);
    EXPECT_EQ(load(dir / "saved.vfx"), current);

    // Only the exact header marks the first version: in small letters it is refused,
    // read as the current version.
    CMirelPCDoc lower;
    EXPECT_FALSE(lower.ReadFile(write("lower.vfx", firstVersion("kdv ver:0.1")), shipped));
}

// A record of type 32 to 35, or of a type outside 2 to 36, adds no block: its common
// part is read and the records around it are read normally.
TEST_F(VfxFileTest, RecordsOfTypesWithoutAClassAreSkipped)
{
    for (int type : {33, 32, 35, 0, 1, 37, 99, -5, 0x7FFFFFFF}) {
        SCOPED_TRACE(type);
        Diagram d;
        samples::AddBlock(d, 24, "B01", 10, 10);
        samples::AddBlock(d, 24, "B02", 90, 10).m_nType = type;
        samples::AddBlock(d, 28, "B03", 170, 10);
        const VfxContent content = read(WriteVfx(d, 0));
        ASSERT_EQ(content.diagram.m_blockList.Count(), 2u);
        EXPECT_EQ(content.diagram.m_blockList.At(0)->m_strLabel, "B01");
        EXPECT_EQ(content.diagram.m_blockList.At(1)->m_strLabel, "B03");
        EXPECT_EQ(content.diagram.m_linkList.Count(), d.m_linkList.Count());
    }
}

// Gives every field of a class's list a value of its own that a file may hold.
struct FillFields {
    int next = 1;
    void operator()(const FieldRule& rule, int& v)
    {
        ++next;
        v = rule.Checked() ? rule.low + next % (rule.high - rule.low + 1) : 1000 + next;
    }
    void operator()(const FieldRule&, float& v) { v = 0.25f * static_cast<float>(++next); }
    void operator()(const FieldRule&, std::uint8_t& v) { v = static_cast<std::uint8_t>('A' + ++next % 26); }
    void operator()(const FieldRule&, std::string& v) { v = std::to_string(++next); }
    template <class T, std::size_t N>
    void operator()(const FieldRule& rule, std::array<T, N>& values)
    {
        for (T& v : values) (*this)(rule, v);
    }
};

// Expects two blocks to hold the same value in every field of their class's list.
struct SameFields {
    template <class T>
    void operator()(const FieldRule& rule, const T& a, const T& b) const
    {
        EXPECT_EQ(a, b) << rule.what;
    }
};

// Every field a class lists goes into the file and comes back, and into a clone.
TEST_F(VfxFileTest, EveryListedFieldSurvivesTheFileAndAClone)
{
    Diagram d;
    for (int type = FirstBlockType; type <= SplitBlockType; ++type) {
        if (!IsBlockType(type)) continue;
        CItemBase& b = samples::AddBlock(d, type, "B" + std::to_string(type), 10, 20);
        WithFieldList(b, [](auto& block) { std::remove_cvref_t<decltype(block)>::Fields(FillFields{}, block); });
    }
    const VfxContent content = read(WriteVfx(d, samples::FullModel));
    ASSERT_EQ(content.diagram.m_blockList.Count(), d.m_blockList.Count());
    for (std::size_t i = 0; i < d.m_blockList.Count(); ++i) {
        const CItemBase& original = *d.m_blockList.At(static_cast<std::ptrdiff_t>(i));
        SCOPED_TRACE(original.m_nType);
        const auto clone = original.Clone();
        WithFieldList(original, [&](const auto& block) {
            using Class = std::remove_cvref_t<decltype(block)>;
            Class::Fields(SameFields{}, dynamic_cast<const Class&>(*content.diagram.m_blockList.At(static_cast<std::ptrdiff_t>(i))), block);
            Class::Fields(SameFields{}, dynamic_cast<const Class&>(*clone), block);
        });
    }
}

TEST_F(VfxFileTest, PasswordTypedToUnlockTheRelayIsNeverSaved)
{
    Diagram d;
    d.m_settings.m_nPassword = 1234;
    d.m_nUnlockPassword = 5678;
    const Bytes bytes = WriteVfx(d, 0);
    EXPECT_EQ(intAt(bytes, 12), 1234);
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) ASSERT_NE(intAt(bytes, i), 5678) << i;
    EXPECT_FALSE(read(bytes).diagram.m_nUnlockPassword);
}

// Each damaged file is refused with a reason, and the diagram open in the document
// stays exactly as it was.
TEST_F(VfxFileTest, DamagedFilesAreRefusedAndTheOpenDiagramIsUntouched)
{
    const auto full = [] { return WriteVfx(samples::FullDiagram(), samples::FullModel); };
    const auto withDiagram = [](const std::function<void(Diagram&)>& change) {
        return [change] {
            Diagram d = samples::FullDiagram();
            change(d);
            return WriteVfx(d, samples::FullModel);
        };
    };
    const auto timer = [](Diagram& d) -> CTimer& { return blockAt<CTimer>(d, firstOfType(d, 20)); };
    const auto hmi = [](Diagram& d) -> CHMI& { return blockAt<CHMI>(d, firstOfType(d, 10)); };
    const auto blockCountAt = [](const Bytes& b) {
        // Past the header and the comments of the full diagram.
        std::size_t pos = 1376;
        const int comments = intAt(b, pos);
        pos += 4;
        for (int i = 0; i < comments; ++i) {
            pos += 8;
            std::size_t len = b[pos];
            std::size_t prefix = 1;
            if (len == 0xFF) {
                len = static_cast<std::size_t>(b[pos + 1] | (b[pos + 2] << 8));
                prefix = 3;
            }
            pos += prefix + len + 32;
        }
        return pos;
    };
    const struct {
        const char* name;
        std::function<Bytes()> make;
        const char* reason;
    } cases[] = {
        {"empty file", [] { return Bytes{}; }, "ends early"},
        {"cut in half", [&] { Bytes b = full(); b.resize(b.size() / 2); return b; }, "ends early"},
        {"last byte missing", [&] { Bytes b = full(); b.pop_back(); return b; }, "ends early"},
        {"block count past the end",
         [&] {
             Bytes b = full();
             const std::size_t at = blockCountAt(b);
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
             Bytes count;
             putInt(count, 0x7FFFFFFF);
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), count.begin(), count.end());
             return b;
         },
         "ends early"},
        {"negative comment count",
         [&] {
             Bytes b = WriteVfx(Diagram{}, 0);
             b[1376] = 0xFF;
             b[1379] = 0xFF;
             return b;
         },
         "negative"},
        {"string longer than the file",
         [&] {
             Bytes b = WriteVfx(Diagram{}, 0);
             b.resize(1376);
             putInt(b, 1);
             putInt(b, 0);
             putInt(b, 0);
             b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
             b.resize(b.size() + 200);
             return b;
         },
         "longer"},
        {"page count 9", withDiagram([](Diagram& d) { d.m_nPages = 9; }), "page count"},
        {"page count 0", withDiagram([](Diagram& d) { d.m_nPages = 0; }), "page count"},
        {"model index 8", [] { return WriteVfx(Diagram{}, 8); }, "model index"},
        {"timer mode 7", withDiagram([&](Diagram& d) { timer(d).m_nMode = 7; }), "mode"},
        {"time base 4", withDiagram([&](Diagram& d) { timer(d).m_nTimeBase1 = 4; }), "time base"},
        {"comparator mode 5",
         withDiagram([](Diagram& d) { blockAt<CComparator>(d, firstOfType(d, 23)).m_nMode = 5; }), "mode"},
        {"shift length 9", withDiagram([](Diagram& d) { blockAt<CShift>(d, firstOfType(d, 12)).m_nOutputs = 9; }),
         "length"},
        {"link bits past 64",
         withDiagram([](Diagram& d) { blockAt<CLink>(d, firstOfType(d, 13)).m_nFirstWord = 60; }), "link bit"},
        {"link bit count far below its range",
         withDiagram([](Diagram& d) { blockAt<CLink>(d, firstOfType(d, 13)).m_nLength = -2147483647 - 1; }),
         "bit count"},
        {"user glyph 40", withDiagram([&](Diagram& d) { hmi(d).m_chCells[23] = 45; }), "user glyph"},
        {"built-in glyph 96", withDiagram([&](Diagram& d) { hmi(d).m_chCells[13] = 96; }), "built-in glyph"},
        {"pin direction 2", withDiagram([](Diagram& d) { d.m_linkList.At(0)->PinDirection = 2; }), "direction"},
        {"pin number 6", withDiagram([](Diagram& d) { d.m_linkList.At(3)->PinNumber = "6"; }), "pin number"},
        {"block far right", withDiagram([](Diagram& d) { d.m_blockList.At(4)->m_x = 2147483000; }),
         "position (2147483000"},
        {"block above the canvas", withDiagram([](Diagram& d) { d.m_blockList.At(4)->m_y = -1000000; }), "Q01"},
        {"pin below eight pages", withDiagram([](Diagram& d) { d.m_linkList.At(2)->m_y = 9 * 680 + 1; }),
         "pin record 3"},
        {"wire route point", withDiagram([](Diagram& d) { d.m_wireList.At(0)->m_route = {{-2147483647 - 1, 0}, {0, 0}}; }),
         "route point of wire 1"},
        {"comment far out", withDiagram([](Diagram& d) { d.m_commentList.At(0)->m_x = 40000; }), "comment 1"},
    };

    CMirelPCDoc doc;
    const auto good = write("good.vfx", full());
    ASSERT_TRUE(doc.ReadFile(good, shipped));
    doc.m_bModified = true; // an edit not yet saved
    const Bytes before = WriteVfx(doc.m_diagram, doc.m_nModelIndex);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FileStatus st = doc.ReadFile(write("bad.vfx", c.make()), shipped);
        ASSERT_FALSE(st);
        EXPECT_NE(st.error.find(c.reason), std::string::npos) << c.name << ": " << st.error;
        EXPECT_EQ(WriteVfx(doc.m_diagram, doc.m_nModelIndex), before);
        EXPECT_EQ(doc.m_strPathName, good.string());
        EXPECT_TRUE(doc.m_bModified);
        EXPECT_EQ(doc.NamePool()->FreeCount(NumberKind::T), 15 - 8);
    }
}

TEST_F(VfxFileTest, FailedSaveKeepsTheFileAndTheModifiedFlag)
{
    CMirelPCDoc doc;
    const auto file = write("kept.vfx", WriteVfx(samples::FullDiagram(), samples::FullModel));
    ASSERT_TRUE(doc.ReadFile(file, shipped));
    const Bytes before = load(file);
    doc.m_diagram.m_nPages = 8;
    doc.m_bModified = true;
    const platform::FileStatus nowhere = doc.WriteFile(dir / "no/such/folder/x.vfx");
    EXPECT_FALSE(nowhere);
    EXPECT_NE(nowhere.error.find("no/such/folder"), std::string::npos) << nowhere.error;
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_EQ(doc.m_strPathName, file.string());
    // A folder where the file should be: nothing is written, no temporary file is left.
    std::filesystem::create_directory(dir / "taken.vfx");
    EXPECT_FALSE(doc.WriteFile(dir / "taken.vfx"));
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2); // kept.vfx and the folder

    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const platform::FileStatus st = doc.WriteFile(file);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    if (st) GTEST_SKIP() << "running with rights that ignore a read-only file";
    EXPECT_FALSE(st.error.empty());
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_EQ(load(file), before);
}

// Content outside the model, the station range or the screen's rows is taken as stored:
// the file opens, saves to the same bytes, and the blocks the model does not offer are
// named for the window to tell.
TEST_F(VfxFileTest, ContentOutsideTheModelIsTakenAsStored)
{
    const auto timer = [](Diagram& d) -> CTimer& { return blockAt<CTimer>(d, firstOfType(d, 20)); };
    const struct {
        const char* name;
        std::function<void(Diagram&)> change;
        std::vector<std::string> outside;
    } cases[] = {
        {"input beyond the model", [](Diagram& d) { d.m_blockList.At(0)->m_strLabel = "I0D"; }, {"I0D"}},
        {"analog input nine", [](Diagram& d) { d.m_blockList.At(2)->m_strLabel = "Ai09"; }, {"Ai09"}},
        {"high-speed input nine", [](Diagram& d) { d.m_blockList.At(3)->m_strLabel = "HS-I09"; }, {"HS-I09"}},
        {"output without a number", [](Diagram& d) { d.m_blockList.At(4)->m_strLabel = "Q"; }, {"Q"}},
        {"timer 40", [&](Diagram& d) { timer(d).m_nTimerNo1 = 40; }, {"B05"}},
        {"counter -1", [](Diagram& d) { blockAt<CCounter>(d, firstOfType(d, 21)).m_nCounterNo = -1; }, {"B12"}},
        {"station 150", [](Diagram& d) { d.m_nIdNumber = 150; }, {}},
        {"glyph in the last column", [](Diagram& d) { blockAt<CHMI>(d, firstOfType(d, 10)).m_chCells[47] = 0xFE; }, {}},
        {"glyph at the end of a row",
         [](Diagram& d) {
             auto& h = blockAt<CHMI>(d, firstOfType(d, 10));
             h.m_chCells[11] = 0xFF;
             h.m_chCells[12] = 200;
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Diagram d = samples::FullDiagram();
        c.change(d);
        const Bytes bytes = WriteVfx(d, samples::FullModel);
        CMirelPCDoc doc;
        const auto file = write("outside.vfx", bytes);
        const platform::FileStatus st = doc.ReadFile(file, shipped);
        ASSERT_TRUE(st) << st.error;
        EXPECT_EQ(doc.m_blocksOutsideModel, c.outside);
        ASSERT_TRUE(doc.WriteFile(dir / "again.vfx"));
        EXPECT_EQ(load(dir / "again.vfx"), bytes);
    }

    // Bytes after the link table are left unread; the diagram before them is whole.
    Bytes trailing = WriteVfx(samples::FullDiagram(), samples::FullModel);
    const Bytes whole = trailing;
    trailing.insert(trailing.end(), {1, 2, 3});
    EXPECT_EQ(WriteVfx(read(trailing).diagram, samples::FullModel), whole);
}

// However a file is cut, its message names the byte where it ends, also when a value
// before the cut would be refused on its own (here a timer mode no timer has).
TEST_F(VfxFileTest, TruncatedFileIsReportedAsEndingEarly)
{
    Diagram d = samples::FullDiagram();
    blockAt<CTimer>(d, firstOfType(d, 20)).m_nMode = 9;
    d.m_nIdNumber = 500;
    const Bytes full = WriteVfx(d, samples::FullModel);
    for (std::size_t cut = 0; cut < full.size(); cut += (cut < 1400 || cut + 80 > full.size()) ? 1 : 31) {
        VfxContent content;
        const VfxStatus st = ReadVfx(std::span(full).first(cut), tables.models, content);
        ASSERT_FALSE(st) << cut;
        ASSERT_NE(st.error.find("the file ends early at byte " + std::to_string(cut)), std::string::npos)
            << cut << ": " << st.error;
    }
    VfxContent content;
    const VfxStatus whole = ReadVfx(full, tables.models, content);
    ASSERT_FALSE(whole);
    EXPECT_NE(whole.error.find("mode"), std::string::npos) << whole.error;
}

// Every count is bounded by the smallest record of its section, so that a file of short
// records with little after them is read: blocks without a comment (29 bytes with a
// three-character label, 26 without one, 27 in a first-version file) and no pins or
// wires. Such a diagram saves, reads back and saves again to the same bytes, and the
// saved file cut anywhere is still refused as ending early.
TEST_F(VfxFileTest, DiagramsOfShortBlocksWithoutLinksSaveAndReadBack)
{
    // The first version's form of a diagram of blocks without own fields: one more
    // (empty) text a block.
    const auto firstVersion = [](const Diagram& d) {
        const Bytes current = WriteVfx(d, 0);
        Bytes old;
        AppendVfxString(old, VfxHeaderFirstVersion);
        old.insert(old.end(), current.begin() + 12, current.begin() + 1380); // header fields, 0 comments
        putInt(old, static_cast<int>(d.m_blockList.Count()));
        for (const CItemBase& b : d.m_blockList) {
            for (int v : {b.m_nPage, b.m_nType, b.m_nPins}) putInt(old, v);
            putInt(old, static_cast<int>(std::bit_cast<std::uint32_t>(b.m_fScale)));
            putInt(old, b.m_x);
            putInt(old, b.m_y);
            for (const std::string& text : {b.m_strLabel, b.m_strComment, std::string()}) AppendVfxString(old, text);
        }
        putInt(old, 0);
        putInt(old, 0);
        return old;
    };
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"inputs I01 to I0F", WriteVfx(samples::ShortBlocks(2, "I"), 0)},
        {"gates without labels", WriteVfx(samples::ShortBlocks(24, ""), 0)},
        {"first version, gates without labels", firstVersion(samples::ShortBlocks(24, ""))},
        // Opened for the bytes after its links, which its save does not write.
        {"inputs with bytes after the links",
         [] {
             Bytes b = WriteVfx(samples::ShortBlocks(2, "I"), 0);
             b.resize(b.size() + 40, 0xAA);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMirelPCDoc doc;
        const auto file = write("short.vfx", c.file);
        const platform::FileStatus opened = doc.ReadFile(file, shipped);
        ASSERT_TRUE(opened) << opened.error;
        EXPECT_EQ(doc.m_diagram.m_blockList.Count(), 15u);
        const platform::FileStatus saved = doc.WriteFile(dir / "saved.vfx");
        ASSERT_TRUE(saved) << saved.error;
        const Bytes first = load(dir / "saved.vfx");
        CMirelPCDoc again;
        ASSERT_TRUE(again.ReadFile(dir / "saved.vfx", shipped));
        ASSERT_TRUE(again.WriteFile(dir / "again.vfx"));
        EXPECT_EQ(load(dir / "again.vfx"), first);
        for (std::size_t cut = 1376; cut < first.size(); ++cut) {
            VfxContent content;
            const VfxStatus st = ReadVfx(std::span(first).first(cut), tables.models, content);
            ASSERT_FALSE(st) << cut;
            EXPECT_NE(st.error.find("the file ends early at byte " + std::to_string(cut)), std::string::npos)
                << cut << ": " << st.error;
        }
    }
}

// A save is done only once the written file reads back as the same diagram: one that
// would not open again, or would open as another diagram, is a failed save that names
// the file and the reason and keeps the old file and the modified mark.
TEST_F(VfxFileTest, SaveThatDoesNotReadBackIsRefused)
{
    const struct {
        const char* name;
        std::function<void(Diagram&)> change;
        const char* reason;
    } cases[] = {
        {"pin number the reader refuses", [](Diagram& d) { d.m_linkList.At(3)->PinNumber = "9"; }, "opened again"},
        {"block of a type without a class", [](Diagram& d) { d.m_blockList.At(5)->m_nType = 34; }, "different diagram"},
        {"block beyond the canvas", [](Diagram& d) { d.m_blockList.At(5)->m_x = 99999; }, "outside any diagram"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMirelPCDoc doc;
        const auto file = write("kept.vfx", WriteVfx(samples::FullDiagram(), samples::FullModel));
        ASSERT_TRUE(doc.ReadFile(file, shipped));
        const Bytes before = load(file);
        c.change(doc.m_diagram);
        doc.m_bModified = true;
        const platform::FileStatus st = doc.WriteFile(file);
        ASSERT_FALSE(st);
        EXPECT_NE(st.error.find(file.string()), std::string::npos) << st.error;
        EXPECT_NE(st.error.find(c.reason), std::string::npos) << st.error;
        EXPECT_TRUE(doc.m_bModified);
        EXPECT_EQ(load(file), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1); // no temporary file left
        // The file form of the program writes the same way.
        VfxFileFormat format;
        EXPECT_FALSE(format.Write(dir / "other.vfx", doc));
        EXPECT_FALSE(std::filesystem::exists(dir / "other.vfx"));
    }
}
