// Writes the seed corpora of the fuzz targets, one folder per target, from what the
// project itself writes: program files of an empty and of a full program, the relay's
// replies to the frames that write and read that program and to the monitor polls,
// the recent-file lists, and the shipped string tables and model files; Dorvik's
// diagram files, the replies of a relay holding a diagram written by Dorvik's download
// (as line scripts that hand them to the decoders), and its small files and settings.
//   fuzz_make_seeds <seed folder> <resources folder>
#include "DorvikRelayRig.h"
#include "MonitorInput.h"
#include "RelayRequests.h"

#include "diagram/link/ProgramUpload.h"
#include "diagram/model/VfxFile.h"
#include "diagram/model/tests/DiagramSamples.h"
#include "ladder/link/tests/LinkTestPrograms.h"

#include "ladder/app/RecentFiles.h"
#include "ladder/link/AnalogTransfer.h"
#include "ladder/link/LineBlockTransfer.h"
#include "ladder/link/ParamRecordTransfer.h"
#include "ladder/program/ProgramFile.h"
#include "ladder/program/tests/FileTestSupport.h"
#include "tests/support/RelayDevice.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace selvan;
using namespace selvanfuzz;
using relaylink::Bytes;
using relaylink::DeviceCommand;

namespace {

class SeedFolder {
public:
    SeedFolder(const fs::path& root, const std::string& target) : dir_(root / target)
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void add(const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(dir_ / ("seed-" + std::to_string(++count_)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void add(const std::string& text) { add(std::vector<std::uint8_t>(text.begin(), text.end())); }
    void add(std::uint8_t prefix, const std::vector<std::uint8_t>& bytes)
    {
        std::vector<std::uint8_t> all{prefix};
        all.insert(all.end(), bytes.begin(), bytes.end());
        add(all);
    }

private:
    fs::path dir_;
    int count_ = 0;
};

std::vector<std::uint8_t> fileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const relaylink::IdNumber Station = *relaylink::IdNumber::fromInt(1);

Bytes answer(relaytest::RelayDevice& relay, DeviceCommand command, const std::string& parameters)
{
    const relaylink::DeviceFrame frame(Station, command, parameters);
    return relay.receive(frame.bytes()).reply.value_or(Bytes{});
}

// A relay holding the full program, written to it with the frames a program write sends.
void writeProgram(relaytest::RelayDevice& relay, ProgramTables& t)
{
    for (int block = 1; block <= LineBlockCount; ++block)
        answer(relay, DeviceCommand::CmdLinesWrite, EncodeLineBlock(t, block));
    for (char kind : ParamRecordKinds)
        for (int n = 1; n <= ParamRecordCount(kind); ++n)
            answer(relay, DeviceCommand::CmdParamWrite, EncodeParamRecord(t, kind, n));
    for (int channel = 1; channel <= AnalogChannelCount; ++channel)
        answer(relay, DeviceCommand::CmdAnalogWrite, EncodeAnalogScaling(t, channel));
}

void programFileSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "program_file");
    seeds.add(EncodeProgramFile(*testing::EmptyProgram()));
    auto full = testing::EmptyProgram();
    testing::FillEveryTable(*full);
    seeds.add(EncodeProgramFile(*full));
}

void relayReplySeeds(const fs::path& root)
{
    SeedFolder seeds(root, "relay_reply");
    relaytest::RelayDevice relay;
    auto full = testing::EmptyProgram();
    testing::FillEveryTable(*full);
    writeProgram(relay, *full);
    // A diagram block for Dorvik's block read (the relay in diagram mode answers it).
    relaytest::RelayDevice diagram;
    diagram.state.settings = "10000";
    answer(diagram, DeviceCommand::CmdBlockWrite, "B011T201I01   201234");
    for (int which = 0; which < static_cast<int>(Request::Count); ++which) {
        // A few arguments of each request: blocks, records and channels spread out.
        for (int arg : {0, 5, 17, 49, 104}) {
            const RequestFrame r = requestFrame(static_cast<std::uint8_t>(which), static_cast<std::uint8_t>(arg));
            const bool dorvik = r.request == Request::DorvikModel || r.request == Request::DorvikBlock;
            Bytes reply = answer(dorvik ? diagram : relay, r.command, r.parameters);
            if (reply.empty()) continue;
            reply.insert(reply.begin(), {static_cast<std::uint8_t>(which), static_cast<std::uint8_t>(arg)});
            seeds.add(reply);
        }
    }
}

void monitorPollSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "monitor_poll");
    relaytest::RelayDevice relay;
    relay.state.running = true;
    relay.state.settings = "01100";
    auto full = testing::EmptyProgram();
    testing::FillEveryTable(*full);
    writeProgram(relay, *full);
    relay.state.timerValues.fill(123);
    relay.state.counterValues.fill(4567);
    // One seed per screen the poll reads for, each with the element information and
    // text rows varied; the replies are what the relay sent to the polls' frames.
    for (std::uint8_t screen = 0; screen < 11; ++screen) {
        MonitorInput input;
        for (std::size_t i = 0; i < input.header.size(); ++i)
            input.header[i] = static_cast<std::uint8_t>(i * 37 + screen * 11);
        input.header[10] = screen;
        input.header[0] = static_cast<std::uint8_t>(screen % 8);
        std::vector<MonitorReply> replies;
        MonitorRig rig([&](const Bytes& frame) {
            std::vector<relaytest::ScriptedSerialLine::Delivery> deliveries;
            const relaytest::RelayAnswer a = relay.receive(frame);
            replies.push_back({0, a.reply.value_or(Bytes{})});
            if (a.reply) deliveries.push_back({relaylink::Millis{5}, *a.reply});
            return deliveries;
        });
        input.apply(rig.t, rig.panel, rig.editor);
        for (int poll = 0; poll < MonitorPolls; ++poll) rig.ops.PollMonitor();
        input.replies = std::move(replies);
        seeds.add(input.serialize());
    }
}

void recentFileSeeds(const fs::path& root, const fs::path& scratch)
{
    SeedFolder seeds(root, "recent_files");
    RecentFiles recent;
    for (int k = 0; k < RecentFileCount + 1; ++k) {
        PutRecentFirst(recent, "program-" + std::to_string(k), "/home/user/programs/set " + std::to_string(k % 3));
        if (k != 0 && k != 3 && k != RecentFileCount) continue;
        WriteRecentLists(scratch, recent);
        const auto dirs = fileBytes(scratch / RecentDirsFile);
        const auto names = fileBytes(scratch / RecentNamesFile);
        std::vector<std::uint8_t> input{static_cast<std::uint8_t>(dirs.size() & 0xFF),
                                        static_cast<std::uint8_t>(dirs.size() >> 8)};
        input.insert(input.end(), dirs.begin(), dirs.end());
        input.insert(input.end(), names.begin(), names.end());
        seeds.add(input);
    }
}

void handOffSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "hand_off");
    seeds.add(std::string("1\n/home/user/programs/pump.lqd\n"));
    seeds.add(std::string("1\r\nrelative/dir/conveyor.lqd\r\n"));
    seeds.add(std::string("0\n/home/user/programs/pump.lqd\n"));
}

void stringTableSeeds(const fs::path& root, const fs::path& resources)
{
    SeedFolder seeds(root, "string_table");
    for (const char* program : {"selvan", "dorvik"}) {
        auto text = fileBytes(resources / program / "strings-en.txt");
        if (text.size() > 4096) text.resize(4096);   // short seeds keep the runs quick
        seeds.add(text);
    }
}

void modelFileSeeds(const fs::path& root, const fs::path& resources)
{
    SeedFolder seeds(root, "model_files");
    seeds.add(0x80, fileBytes(resources / "dorvik" / "KDV.spe"));
    const auto table = fileBytes(resources / "dorvik" / "KDV.typ");
    for (std::uint8_t count : {1, 4, 8}) seeds.add(count, table);
}

void diagramFileSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "diagram_file");
    seeds.add(dorvik::WriteVfx(dorvik::Diagram{}, 0));
    seeds.add(dorvik::WriteVfx(dorvik::samples::FullDiagram(), dorvik::samples::FullModel));
    seeds.add(dorvik::WriteVfx(dorvik::samples::LargeDiagram(), dorvik::samples::FullModel));
    // The shortest block records, with no pins or wires after them.
    seeds.add(dorvik::WriteVfx(dorvik::samples::ShortBlocks(2, "I"), 0));
    seeds.add(dorvik::WriteVfx(dorvik::samples::ShortBlocks(24, ""), 0));
    seeds.add(dorvikfuzz::loadedRelay().diagramFile);
}

// The replies of a clean program read, each as a script step that hands its data to
// the decoders, after as many sound answers as come before it.
std::vector<std::vector<std::uint8_t>> replaceScripts(const std::vector<Bytes>& replies, std::size_t every)
{
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t k = 0; k < replies.size(); k += every) {
        const Bytes& r = replies[k];
        if (r.size() < relaylink::EnvelopeBytes) continue;
        const auto command = relaylink::commandOfLetters(static_cast<char>(r[5]), static_cast<char>(r[6]));
        if (!command) continue;
        const relaylink::DeviceReply reply = relaylink::DeviceReply::parse(r, *command, relaylink::LengthSet::any());
        std::vector<std::uint8_t> script(k, static_cast<std::uint8_t>(linefuzz::Step::Answer));
        linefuzz::FaultScript::AppendReplace(script, reply.data());
        out.push_back(std::move(script));
    }
    return out;
}

// A script of each spoiling step after `before` sound answers.
std::vector<std::vector<std::uint8_t>> faultScripts(std::initializer_list<std::size_t> before)
{
    using linefuzz::Step;
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t k : before) {
        const std::vector<std::uint8_t> lead(k, static_cast<std::uint8_t>(Step::Answer));
        for (std::vector<std::uint8_t> fault : std::vector<std::vector<std::uint8_t>>{
                 {static_cast<std::uint8_t>(Step::Garble), 9, 0x20},
                 {static_cast<std::uint8_t>(Step::Refuse), '3'},
                 {static_cast<std::uint8_t>(Step::Silent)},
                 {static_cast<std::uint8_t>(Step::Split), 6, 40},
                 {static_cast<std::uint8_t>(Step::Late), 90}}) {
            fault.insert(fault.begin(), lead.begin(), lead.end());
            out.push_back(std::move(fault));
        }
    }
    return out;
}

std::vector<Bytes> cleanUploadReplies()
{
    dorvikfuzz::DorvikRig rig({});
    relaytest::RelayDevice& relay = rig.relay;
    relaytest::ScriptedSerialLine line{relaytest::ScriptedSerialLine::relay(relay)};
    dorvik::LinkSession session{line, rig.messages};
    session.Bind(rig.settings, rig.host);
    session.g_nIdNumber = 1;
    session.flags.m_bConnected = true;
    dorvik::NoProgress progress;
    const dorvikfuzz::LoadedRelay& loaded = dorvikfuzz::loadedRelay();
    (void)dorvik::UploadProgram(session, loaded.tables.models.at(dorvik::transfertest::SampleModel), progress);
    return relay.sentReplies();
}

void dorvikUploadSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "dorvik_upload");
    seeds.add(std::vector<std::uint8_t>{});
    for (const auto& script : replaceScripts(cleanUploadReplies(), 7)) seeds.add(script);
    for (const auto& script : faultScripts({0, 3, 40, 120})) seeds.add(script);
}

void dorvikMonitorSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "dorvik_monitor");
    // Steps: the three polls, a forced marker, keys of the panel (OK, Down, Esc), a scan.
    const std::vector<std::uint8_t> steps{0, 1, 2, 0, 3 | 2 << 3, 4 | 3 << 3, 5 | 5 << 3, 4 | 3 << 3, 6 | 2 << 3, 7, 0, 1};
    seeds.add(steps);
    for (const auto& script : faultScripts({0, 6, 14})) {
        std::vector<std::uint8_t> input = steps;
        input.insert(input.end(), script.begin(), script.end());
        seeds.add(input);
    }
}

void dorvikReaderSeeds(const fs::path& root)
{
    using namespace std::string_literals;
    SeedFolder seeds(root, "dorvik_readers");
    // A font of the first row of codes and the GB2312 text of two of its characters.
    std::string font;
    for (int i = 0; i < 94 * 32; ++i) font += static_cast<char>(i * 13);
    seeds.add("\0\4\xA1\xA2\xA1\xA5"s + font);
    // A table of 16 bytes the reader tiles, and a Big5 text.
    seeds.add("\1\1\4\xA4\x40\xA4\x41"s + "0123456789ABCDEF");
    seeds.add(std::string("\2") + "1\n/home/user/diagrams/pump.vfx\n");
    seeds.add(std::string("\2") + "1\r\nrelative/line.vfx\r\n");
    seeds.add("\3/home/user/a.vfx\0/home/user/b.vfx\0\0/home/user/a.vfx"s);
    seeds.add("\4Hurvel_Simplified.dll\0/tmp"s);
    seeds.add("\5\x10\x00Q03\0" "12\0" "B07"s);
}

void selvanDeviceSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "selvan_device");
    // Link (port dialog OK), read, write, run, monitor, stop, clock, station, language, unlink.
    const std::vector<std::uint8_t> steps{0x10, 1, 2, 3, 10, 4, 0x28, 0x26, 9, 12};
    seeds.add(steps);
    for (const auto& script : faultScripts({0, 2, 30, 90})) {
        std::vector<std::uint8_t> input = steps;
        input.insert(input.end(), script.begin(), script.end());
        seeds.add(input);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <seed folder> <resources folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path resources = argv[2];
    const fs::path scratch = root / ".scratch";
    fs::create_directories(scratch);
    programFileSeeds(root);
    relayReplySeeds(root);
    monitorPollSeeds(root);
    recentFileSeeds(root, scratch);
    handOffSeeds(root);
    stringTableSeeds(root, resources);
    modelFileSeeds(root, resources);
    diagramFileSeeds(root);
    dorvikUploadSeeds(root);
    dorvikMonitorSeeds(root);
    dorvikReaderSeeds(root);
    selvanDeviceSeeds(root);
    fs::remove_all(scratch);
    return 0;
}
