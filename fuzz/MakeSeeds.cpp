// Writes the seed corpora of the fuzz targets, one folder per target, from what the
// project itself writes: program files of an empty and of a full program, the relay's
// replies to the frames that write and read that program and to the monitor polls,
// the recent-file lists, and the shipped string tables and model files.
//   fuzz_make_seeds <seed folder> <resources folder>
#include "MonitorInput.h"
#include "RelayRequests.h"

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
    fs::remove_all(scratch);
    return 0;
}
