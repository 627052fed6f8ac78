// The program download and upload on a scripted line to a relay: the frames as the
// relay keeps them, what cannot be sent, failures half-way, and replies with a field out
// of range.
#include "LinkFixture.h"
#include "TransferSamples.h"

#include "diagram/link/LinkTexts.h"
#include "diagram/link/ProgramDownload.h"
#include "diagram/link/ProgramUpload.h"
#include "diagram/link/UploadRebuild.h"
#include "diagram/model/VfxFile.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/PinLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

using namespace dorvik;
using namespace dorvik::linktest;
using namespace dorvik::transfertest;
using relaytest::RelayFault;

namespace {

struct RecordingProgress final : TransferProgress {
    std::vector<std::string> calls;
    bool shown = false;
    void Show() override { shown = true; }
    void SetCaption(int id) override { calls.push_back("caption " + std::to_string(id)); }
    void SetRange(int low, int high) override { calls.push_back("range " + std::to_string(low) + " " + std::to_string(high)); }
    void SetPos(int) override {}
    void Hide() override { shown = false; }
};

struct Transfer : ::testing::Test, ScriptedLink {
    RecordingProgress progress;
    std::unique_ptr<CMirelPCDoc> source = RealisticDocument();
    void SetUp() override
    {
        relaytest::makeDiagramRelay(relay.state, 1, SampleModelCode);
        session.flags.m_bConnected = true;
    }
    DownloadPlan Plan(const CMirelPCDoc& doc)
    {
        DownloadPlanResult r = BuildDownloadPlan(doc.m_diagram);
        EXPECT_TRUE(r.plan) << r.problem;
        return r.plan ? std::move(*r.plan) : DownloadPlan{};
    }
    const CModelInfo& Model() { return *source->Model(); }
    // Writes the sample into the relay, then unlocks it with the password the download
    // set, as the read command does before it reads.
    void Download()
    {
        ASSERT_TRUE(RunDownload(session, Plan(*source), progress));
        ASSERT_TRUE(session.Exchange(BuildPasswordFrame(1, source->m_diagram.m_settings.m_nPassword)).answered());
    }
};

// The parameters of each "DW" and "OW" frame by label, and of the other frames by
// command and first characters.
std::map<std::string, std::string> FramesByLabel(const DownloadPlan& plan)
{
    std::map<std::string, std::string> out;
    for (const DownloadRecord& r : plan.records) {
        if (r.op < 0) continue;
        std::string key;
        switch (r.step) {
        case DownloadRecord::Step::Block:
        case DownloadRecord::Step::Item: key = r.parameters.substr(0, 3); break;
        case DownloadRecord::Step::Glyph: key = "UW" + r.parameters.substr(0, 2); break;
        case DownloadRecord::Step::Station: key = "IW"; break;
        case DownloadRecord::Step::Analog: key = "AW" + r.parameters.substr(0, 1); break;
        case DownloadRecord::Step::Password: key = "PA"; break;
        }
        out[key] = r.parameters;
    }
    return out;
}

// The boxes shown, each its text and the texts it adds.
std::vector<std::vector<int>> Boxes(const platform::RecordingMessageSink& m)
{
    std::vector<std::vector<int>> out;
    for (const auto& s : m.shown) {
        out.push_back({s.textId});
        out.back().insert(out.back().end(), s.appendedTextIds.begin(), s.appendedTextIds.end());
    }
    return out;
}

} // namespace

TEST_F(Transfer, FramesCarryTheDiagramAsTheRelayKeepsIt)
{
    const auto frames = FramesByLabel(Plan(*source));
    struct Field {
        const char* key;
        int pos;              // frame position
        std::string text;
    };
    const Field fields[] = {
        {"B01", 10, "01I01I02HHH"},                     // AND: code, two inputs and High
        {"B03", 10, "1T201B02I03200015"},              // timer mode 1: 1.5 s in tenths
        {"B04", 12, "70203I013000451A02  "},          // two times; the second from analog input 2
        {"B05", 12, "101B03I02LLL000250"},             // counter with Low on its third input
        {"B06", 12, "703I03I02B03T03   "},             // high-speed counter: 'I02' for HS-I02, preset from timer 3
        {"B07", 12, "802I01I0200120T01   000120"},    // gate window: gate time, upper limit from timer 1
        {"B08", 12, "101I02A01A020500"},               // comparator of two analog inputs
        {"B09", 12, "402I03C03A010250"},               // comparator of counter 3 against 2.50
        {"B10", 12, "201I02010507301845"},             // weekdays Monday..Friday, 07:30..18:45
        {"B11", 12, "302 00240503011130"},             // dates; an unlinked input keeps " 00"
        {"B13", 12, "B09B10   "},                      // the wire through the split pair names B10
        {"B20", 12, "104I01   4C01  "},                // timer mode 0, preset from counter 1
        {"H01", 10, "B022Pump  on    "},
        {"L01", 10, "B0124M0209"},
        {"P01", 10, "I01I02N01B153001000100"},
        {"S01", 10, "I02Q02Y6"},
        {"Q02", 10, "B14"},
        {"M01", 10, "I03"},
        {"UW05", 7, "05"},
        {"UW2C", 7, "2C"},
        {"IW", 7, "01"},
        {"AW2", 7, "2250-07"},
        {"AW3", 7, "3999+50"},
        {"PA", 7, "1234"},
    };
    for (const Field& f : fields) {
        const auto it = frames.find(f.key);
        ASSERT_NE(it, frames.end()) << f.key;
        EXPECT_EQ(it->second.substr(static_cast<std::size_t>(f.pos - 7), f.text.size()), f.text) << f.key;
    }
    // No frame for the split pair; one "UW" per glyph slot.
    EXPECT_EQ(frames.count("100"), 0u);
    EXPECT_EQ(frames.size(), 20u + 11u + 40u + 1u + 4u + 1u);
}

TEST_F(Transfer, ADiagramThatCannotBeSentIsRefusedBeforeAnythingIsBuilt)
{
    struct Case {
        const char* what;
        std::function<void(Diagram&)> spoil;
        const char* named;
    };
    auto block = [](Diagram& d, const char* label) -> CItemBase& { return *d.m_blockList.At(d.m_blockList.FindLabel(label)); };
    const Case cases[] = {
        {"a preset longer than its field", [&](Diagram& d) { static_cast<CTimer&>(block(d, "B03")).m_fPreset1 = 20000.0f; },
         "preset of B03"},
        {"a negative preset", [&](Diagram& d) { static_cast<CCounter&>(block(d, "B05")).m_nPreset = -1; }, "preset of B05"},
        {"a screen byte that would end the frame",
         [&](Diagram& d) { static_cast<CHMI&>(block(d, "H01")).m_chCells[30] = 0x03; }, "H01"},
        {"a timer without its number", [&](Diagram& d) { static_cast<CTimer&>(block(d, "B20")).m_nTimerNo1 = 16; },
         "timer number of B20"},
    };
    for (const Case& c : cases) {
        auto doc = RealisticDocument();
        c.spoil(doc->m_diagram);
        const DownloadPlanResult r = BuildDownloadPlan(doc->m_diagram);
        EXPECT_FALSE(r.plan) << c.what;
        EXPECT_NE(r.problem.find(c.named), std::string::npos) << c.what << ": " << r.problem;
    }
}

// A block whose name or number the diagram's model does not offer (a file may hold
// one) is not sent: the write is refused before anything is built, naming the block.
TEST_F(Transfer, ABlockTheModelDoesNotOfferIsNotSent)
{
    auto doc = RealisticDocument();
    ASSERT_TRUE(BuildDownloadPlan(doc->m_diagram, doc->Model()).plan);
    auto& timer = static_cast<CTimer&>(*doc->m_diagram.m_blockList.At(doc->m_diagram.m_blockList.FindLabel("B20")));
    timer.m_nTimerNo1 = doc->Model()->m_nTimers + 1;
    const DownloadPlanResult r = BuildDownloadPlan(doc->m_diagram, doc->Model());
    EXPECT_FALSE(r.plan);
    EXPECT_NE(r.problem.find("B20"), std::string::npos) << r.problem;
    EXPECT_NE(r.problem.find(doc->Model()->m_strName), std::string::npos) << r.problem;
}

// The diagram an upload rebuilds (arranged, split pairs and all) is written, read back
// and written again to the same bytes.
TEST_F(Transfer, AnUploadedDiagramReadsBackFromItsFile)
{
    Download();
    auto target = RealisticDocument();
    auto read = UploadProgram(session, Model(), progress);
    ASSERT_TRUE(read);
    InstallUploadedProgram(*target, SampleModel, std::move(*read), messages);
    ASSERT_GT(target->m_diagram.m_blockList.Count(), 0u);
    const std::vector<std::uint8_t> bytes = WriteVfx(target->m_diagram, target->m_nModelIndex);
    VfxContent content;
    const VfxStatus st = ReadVfx(bytes, target->Tables().models, content);
    ASSERT_TRUE(st) << st.error;
    EXPECT_EQ(WriteVfx(content.diagram, content.modelIndex), bytes);
}

TEST_F(Transfer, AFailureAfterTheRelayWasClearedSaysThatItHoldsPartOfTheProgram)
{
    relay.injectFault("OW", RelayFault::refuse('2', 3));
    EXPECT_FALSE(RunDownload(session, Plan(*source), progress));
    EXPECT_EQ(Boxes(messages), (std::vector<std::vector<int>>{{StrRefusalFirst + 1, StrPartialProgram}}));
    EXPECT_FALSE(progress.shown);
    const std::vector<std::string> sent = relay.receivedCommands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "UW"), 0) << "nothing is sent after the failed frame";
    EXPECT_EQ(relay.state.items.size(), 0u);
}

TEST_F(Transfer, EveryTransferThatARefusalEndsSaysThatItFailed)
{
    // 'A' has the text of '9'; a code the relay's table does not have is named. One box
    // says the refusal and what it means for the transfer.
    struct Case {
        bool download;
        const char* command;
        char code;
        std::vector<int> texts;   // the box: its text, then what it adds
        bool completes = false;
    };
    const Case cases[] = {
        {true, "OW", 'A', {StrRefusalIdNumber, StrPartialProgram}},
        {true, "DW", 'Z', {StrRefusedOther, StrPartialProgram}},
        {true, "PA", 'A', {StrRefusalIdNumber, StrPasswordNotTaken}},
        {true, "AW", 'A', {StrRefusalIdNumber, StrAnalogNotTaken}, true},
        {false, "MR", 'A', {StrRefusalIdNumber, StrNothingRead}},
        {false, "DR", 'A', {StrRefusalIdNumber, StrNothingRead}},
        {false, "OR", 'Z', {StrRefusedOther, StrNothingRead}},
        {false, "UR", '3', {StrRefusalFirst + 2, StrNothingRead}},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        relay.clearFaults();
        relay.state.unlocked = true;   // as the read command leaves it
        relay.injectFault(c.command, RelayFault::refuse(c.code, 3));
        const bool done = c.download ? RunDownload(session, Plan(*source), progress)
                                     : UploadProgram(session, Model(), progress).has_value();
        EXPECT_EQ(done, c.completes) << c.command << " " << c.code;
        EXPECT_EQ(Boxes(messages), std::vector<std::vector<int>>{c.texts}) << c.command << " " << c.code;
        EXPECT_FALSE(progress.shown) << c.command;
        if (c.code == 'Z') {
            EXPECT_EQ(messages.shown.front().args, std::vector<std::string>{"Z"});
        }
    }
}

// The relay falls silent for good in the middle of a read or a write: the link is
// dropped, and one box says so and what it means for the transfer.
TEST_F(Transfer, ALinkLostInATransferIsSaidInOneBox)
{
    struct Case {
        bool download;
        const char* command;
        std::vector<int> box;
    };
    // What was written may be in the relay (the item whose reply was lost among it).
    for (const Case& c : {Case{false, "DR", {StrNoAnswer, StrNothingRead}}, Case{false, "AR", {StrNoAnswer, StrNothingRead}},
                          Case{true, "OW", {StrNoAnswer, StrMaybeChanged, StrPartialProgram}}}) {
        messages.shown.clear();
        relay.clearFaults();
        relay.state.unlocked = true;
        session.flags.m_bConnected = true;
        relay.injectFault(c.command, RelayFault::silence(-1));
        relay.injectFault("IR", RelayFault::silence(-1));
        const bool done = c.download ? RunDownload(session, Plan(*source), progress)
                                     : UploadProgram(session, Model(), progress).has_value();
        EXPECT_FALSE(done) << c.command;
        EXPECT_FALSE(session.flags.m_bConnected) << c.command;
        EXPECT_EQ(Boxes(messages), std::vector<std::vector<int>>{c.box}) << c.command;
    }
}

TEST_F(Transfer, ASilentRelayFoundAgainBySearchSaysTheTransferWasInterrupted)
{
    session.g_bAutoSearch = true;
    session.m_nSearchLowId = 0;
    session.m_nSearchHighId = 3;
    relay.injectFault("UW", RelayFault::silence(3));
    session.flags.m_bDownloading = true;
    EXPECT_FALSE(RunDownload(session, Plan(*source), progress));
    EXPECT_TRUE(host.called("search 0-3 quiet"));
    EXPECT_TRUE(host.called("hide"));
    EXPECT_FALSE(session.flags.m_bDownloading);
    // The glyph may have reached the relay: never "not carried out". One box says it, that
    // the search interrupted the write, and what the relay now holds.
    EXPECT_EQ(Boxes(messages),
              (std::vector<std::vector<int>>{{StrMaybeChanged, StrTransferInterrupted, StrPartialProgram}}));
}

TEST_F(Transfer, AnEmptyRelayGivesAnEmptyDiagram)
{
    auto target = RealisticDocument();
    auto read = UploadProgram(session, Model(), progress);
    ASSERT_TRUE(read);
    InstallUploadedProgram(*target, SampleModel, std::move(*read), messages);
    EXPECT_EQ(target->m_diagram.m_blockList.Count(), 0u);
    EXPECT_EQ(target->m_diagram.m_linkList.Count(), 0u);
    EXPECT_EQ(target->m_diagram.m_commentList.Count(), 0u);
    EXPECT_TRUE(target->m_bModified);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Transfer, AnItemOnlyReadIsMadeWithAnUnlinkedInput)
{
    Download();
    relay.state.items.erase("M01");         // B02 reads M01, the relay reports no M01
    auto read = UploadProgram(session, Model(), progress);
    ASSERT_TRUE(read);
    const Diagram& d = read->diagram;
    const int m = d.m_blockList.FindLabel("M01");
    ASSERT_GE(m, 0);
    EXPECT_EQ(d.m_blockList.At(m)->m_nType, 8);
    for (const CPin& p : d.m_linkList.Pins()) {
        if (p.m_strLabel == "M01" && !p.IsOutput()) {
            EXPECT_TRUE(p.DriverLabel.empty());
        }
    }
    // One input block per label however many blocks read it.
    int i03 = 0;
    for (const CItemBase& b : d.m_blockList) i03 += b.m_strLabel == "I03";
    EXPECT_EQ(i03, 1);
}

TEST_F(Transfer, ARepliedFieldOutOfRangeIsAProtocolErrorAndTheDiagramStays)
{
    Download();
    const relaytest::RelayState good = relay.state;
    enum Table { Blocks, Items, Glyphs };
    struct Case {
        Table table;
        const char* key;
        int pos;               // position in the stored frame
        std::string text;
        const char* named;     // what the message names
    };
    const Case cases[] = {
        {Blocks, "B01", 7, "B02", "label of block record B01"},
        {Blocks, "B01", 11, "Z", "block code of B01"},
        {Blocks, "B01", 10, "2", "block kind of B01"},
        {Blocks, "B01", 12, "I0F", "source of input 1 of B01"},      // the model has 12 inputs
        {Blocks, "B01", 12, "ZZZ", "source of input 1 of B01"},
        {Blocks, "B05", 12, "9", "mode of B05"},
        {Blocks, "B05", 14, "0", "counter number of B05"},
        {Blocks, "B06", 14, "1", "number 1 of B06 (another block holds it)"},
        {Blocks, "B05", 26, "X", "preset of B05"},
        {Blocks, "B06", 24, "T00", "value source of input 4 of B06"},
        {Blocks, "B03", 21, "5", "time base of B03"},
        {Blocks, "B11", 22, "13", "switching times of B11"},         // month 13
        {Blocks, "B10", 24, "60", "switching times of B10"},         // minute 60
        {Blocks, "B08", 24, "05A0", "reference of B08"},
        {Items, "Q01", 7, "Q02", "label of item record Q01"},
        {Items, "L01", 14, "9", "length of L01"},
        {Items, "L01", 15, "Z", "item kind of L01"},
        {Items, "H01", 25, "\xFE", "screen byte at row 1, column 12 of H01"},
        {Items, "P01", 22, "0", "setting of P01"},
        {Items, "S01", 16, "Z", "output kind of S01"},
        {Glyphs, "05", 0, "G", "user glyph 1"},
    };
    for (const Case& c : cases) {
        relay.state = good;
        auto& table = c.table == Blocks ? relay.state.blocks : c.table == Items ? relay.state.items : relay.state.glyphs;
        ASSERT_TRUE(table.count(c.key)) << c.key;
        std::string& stored = table[c.key];
        stored.replace(static_cast<std::size_t>(c.table == Glyphs ? c.pos : c.pos - 7), c.text.size(), c.text);
        messages.shown.clear();
        auto target = RealisticDocument();
        const std::string before = ProgramText(*target);
        auto read = UploadProgram(session, Model(), progress);
        EXPECT_FALSE(read) << c.named;
        if (read) InstallUploadedProgram(*target, SampleModel, std::move(*read), messages);
        EXPECT_EQ(ProgramText(*target), before) << c.named;
        ASSERT_EQ(Boxes(messages), (std::vector<std::vector<int>>{{StrProtocolError, StrNothingRead}})) << c.named;
        ASSERT_FALSE(messages.shown[0].args.empty());
        EXPECT_EQ(messages.shown[0].args[0], c.named);
        EXPECT_FALSE(progress.shown);
    }
}

// A block that the write sends by its descriptor's code in a frame of kind '0' is read
// back as a block of its type, whichever type the descriptor gives that code.
TEST_F(Transfer, EveryBlockSentByItsCodeIsReadBackAsItsType)
{
    int sent = 0;
    for (const ItemTypeInfo& t : AllItemTypes()) {
        if (DeviceFrameKind(t.type) != '0') continue;
        SCOPED_TRACE(::testing::Message() << "type " << t.type);
        ++sent;
        auto doc = EmptyDocument();
        std::unique_ptr<CItemBase> block = MakeBlock(t.type);
        block->SetLabel("B01");
        block->m_x = 300;
        block->m_y = 200;
        block->m_nPins = PinCountOf(t.type, 0).value_or(0);
        ASSERT_TRUE(MakeBlockPins(*block, 0, doc->m_diagram.m_linkList));
        doc->m_diagram.m_blockList.Append(std::move(block));
        ASSERT_TRUE(RunDownload(session, Plan(*doc), progress));
        ASSERT_TRUE(session.Exchange(BuildPasswordFrame(1, doc->m_diagram.m_settings.m_nPassword)).answered());
        messages.shown.clear();
        auto read = UploadProgram(session, Model(), progress);
        ASSERT_TRUE(read) << (messages.shown.empty() || messages.shown[0].args.empty() ? std::string()
                                                                                         : messages.shown[0].args[0]);
        const int at = read->diagram.m_blockList.FindLabel("B01");
        ASSERT_GE(at, 0);
        EXPECT_EQ(read->diagram.m_blockList.At(at)->m_nType, t.type);
    }
    EXPECT_GT(sent, 0);
}

TEST_F(Transfer, ADiagramWithoutFunctionBlocksSendsNoBlockFrame)
{
    auto doc = EmptyDocument();
    const DownloadPlan plan = Plan(*doc);
    ASSERT_TRUE(RunDownload(session, plan, progress));
    const std::vector<std::string> sent = relay.receivedCommands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "DW"), 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "OW"), 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "UW"), 40);
    ASSERT_GE(progress.calls.size(), 2u);
    EXPECT_EQ(progress.calls[0], "caption " + std::to_string(StrWritingBlocks));
    EXPECT_EQ(progress.calls[1], "range 0 0");
}

TEST_F(Transfer, HostileRecordsGiveABlockOrAProblemNeverMore)
{
    // Replies of any length and bytes, as a damaged line might deliver them with a good
    // checksum: each decodes to a block, nothing, or a named problem.
    std::mt19937 random(2024);
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -#\xFE\xFF";
    const std::string kinds = "QYMNHLPS";
    const auto id = *relaylink::IdNumber::fromInt(1);
    for (int i = 0; i < 3000; ++i) {
        const bool block = i % 2 == 0;
        std::string data = block ? "B01" : std::string{kinds[static_cast<std::size_t>(i / 2) % kinds.size()], '0', '1'};
        const std::size_t length = random() % 100;
        for (std::size_t k = 0; k < length; ++k) data += alphabet[random() % alphabet.size()];
        if (i % 7 == 0 && data.size() > 4) data[3] = '1';   // often a timer, counter, clock or comparator
        const auto command = block ? relaylink::DeviceCommand::CmdBlockRead : relaylink::DeviceCommand::CmdItemRead;
        const relaylink::DeviceReply reply =
            relaylink::DeviceReply::parse(relaylink::DeviceReply::build(id, command, data), command, relaylink::LengthSet::any());
        ASSERT_TRUE(reply.accepted());
        const ReadRecord r = block ? DecodeBlockRecord(reply, 1, Model()) : DecodeItemRecord(reply, data[0], 1, Model());
        EXPECT_TRUE(!r.block || r.problem.empty());
        if (r.block) {
            UploadRebuild rebuild(Model());
            ReadRecord copy = block ? DecodeBlockRecord(reply, 1, Model()) : DecodeItemRecord(reply, data[0], 1, Model());
            EXPECT_TRUE(rebuild.Add(std::move(copy), {10, 10}).empty());
            rebuild.Finish();
        }
    }
}

// The device goes away (the line closes) as any frame of Write to Relay or Read from
// Relay comes, sampled evenly over the transfer with its first and last frames: the
// transfer ends there with one box that says the relay does not answer, the link is
// dropped, and nothing more is written.
TEST(TransferDeviceGone, AtAnyFrameTheTransferEndsWithOneBoxAndNothingMoreIsWritten)
{
    for (const bool download : {true, false}) {
        const auto transfer = [&](Transfer& t) {
            return download ? RunDownload(t.session, t.Plan(*t.source), t.progress)
                            : UploadProgram(t.session, t.Model(), t.progress).has_value();
        };
        // Read from Relay reads what Write to Relay put there.
        const auto prepare = [&](Transfer& t) {
            t.SetUp();
            if (!download) {
                t.Download();
                t.messages.shown.clear();
            }
        };
        struct Run : Transfer {
            void TestBody() override {}
        };
        std::size_t frames = 0;
        {
            Run t;
            prepare(t);
            const std::size_t before = t.line.written.size();
            ASSERT_TRUE(transfer(t));
            frames = t.line.written.size() - before;
        }
        ASSERT_GE(frames, 10u);
        std::vector<std::size_t> at;
        constexpr std::size_t Samples = 100;
        for (std::size_t n = 0; n < Samples; ++n) at.push_back(n * (frames - 1) / (Samples - 1));
        at.erase(std::unique(at.begin(), at.end()), at.end());
        for (const std::size_t k : at) {
            SCOPED_TRACE(std::string(download ? "write" : "read") + ": gone at frame " + std::to_string(k) + " of "
                         + std::to_string(frames));
            Run t;
            prepare(t);
            const std::size_t gone = t.line.written.size() + k;
            t.line.hangUpAtFrame = gone;
            EXPECT_FALSE(transfer(t));
            EXPECT_FALSE(t.session.flags.m_bConnected);
            EXPECT_FALSE(t.session.flags.m_bDownloading || t.session.flags.m_bUploading);
            ASSERT_EQ(Boxes(t.messages).size(), 1u) << ::testing::PrintToString(Boxes(t.messages));
            EXPECT_EQ(t.messages.shown.front().textId, StrNoAnswer);
            EXPECT_EQ(t.line.written.size(), gone + 1) << "written after the device went";
            EXPECT_FALSE(t.progress.shown);
        }
    }
}
