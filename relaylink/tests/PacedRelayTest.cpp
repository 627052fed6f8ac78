// The virtual relay paced as a real line: a reply is whole and correct, and never
// arrives before the frame and the reply could have crossed the line at its baud rate
// and the relay time has passed; it is handed over as a UART or a USB serial adapter
// does. On a slower line than 19200 baud the reads still gather the whole reply.
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualRelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace relaylink;
using namespace std::chrono_literals;

TEST(PacedRelay, RepliesTakeTheLinesTimeAndArriveWhole)
{
    const DeviceFrame systemRead(*IdNumber::fromInt(1), DeviceCommand::CmdSystemRead, "");
    struct Case {
        int baud;
        Millis relayTime;
    };
    for (const Case c : {Case{19200, 3ms}, Case{4800, 10ms}}) {
        SCOPED_TRACE(c.baud);
        relaytest::VirtualRelay relay;
        relay.setPacing(relaytest::LinePacing{c.baud, c.relayTime});
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        const auto start = std::chrono::steady_clock::now();
        const SelvanOutcome out = SelvanExchange(line).exchange(systemRead);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(out.reply.accepted());
        EXPECT_EQ(out.sends, 1);
        const auto sent = relay.sentReplies();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(std::equal(sent[0].begin(), sent[0].end(), out.reply.bytes().begin(), out.reply.bytes().end()));
        const relaytest::LinePacing pacing{c.baud, c.relayTime};
        EXPECT_GE(took, pacing.wireTime(systemRead.size() + sent[0].size()) + c.relayTime);

        relay.with([](relaytest::RelayDevice& d) { d.state.settings = "10000"; });
        const DeviceFrame modelRead(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "");
        const DorvikOutcome dorvik = DorvikExchange(line).exchange(modelRead, ExchangeOp::ModelRead);
        EXPECT_EQ(dorvik.result, ExchangeResult::Answered);
        EXPECT_EQ(dorvik.tries, 1);
        EXPECT_EQ(dorvik.reply.size(), 16u);
    }
}

namespace {

using Clock = std::chrono::steady_clock;

// What the program's side of the terminal gets: each batch of bytes and when it came.
struct Batch {
    Clock::time_point at;
    std::size_t bytes;
};

// Writes `frame` on the terminal at `path` and reads its reply up to its ETX, batch by
// batch as the terminal hands them over (each read as soon as it is signalled).
std::vector<Batch> replyBatches(const std::string& path, const DeviceFrame& frame, Clock::time_point& written)
{
    std::vector<Batch> batches;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return batches;
    written = Clock::now();
    if (::write(fd, frame.bytes().data(), frame.size()) == static_cast<ssize_t>(frame.size())) {
        bool ended = false;
        pollfd p{fd, POLLIN, 0};
        while (!ended && ::poll(&p, 1, 3000) > 0) {
            std::uint8_t chunk[512];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) continue;
            batches.push_back({Clock::now(), static_cast<std::size_t>(n)});
            ended = std::find(chunk, chunk + n, ETX) != chunk + n;
        }
    }
    ::close(fd);
    return batches;
}

} // namespace

// A paced relay's replies as the program's side of the line hands them over: byte by byte
// as a UART without a FIFO does, a FIFO's trigger level at a time and the rest after its
// time-out as a UART with one does, or as a USB serial adapter does, whole once the last byte has crossed
// the line or in parts, each once its bytes have crossed and at least its time apart
// from the one before, of even or random sizes. A machine under load may hand parts over
// together: the test says what it saw, and holds what the pacing alone decides (never
// sooner than the line allows, never a part split).
TEST(PacedRelay, RepliesAreHandedOverAsAUartOrAnAdapterDoes)
{
    using relaytest::HandOver;
    const DeviceFrame frame(*IdNumber::fromInt(1), DeviceCommand::CmdStateRead, "IFF");   // a 22-byte reply
    constexpr std::size_t ReplyBytes = 22;
    struct Case {
        const char* name;
        HandOver handOver;
        std::size_t parts;
    };
    const Case cases[] = {
        {"a UART, byte by byte", HandOver{}, ReplyBytes},
        {"a UART with a FIFO, 8 bytes at a time", HandOver{.fifo = 8}, 3},
        {"an adapter, whole", HandOver{1}, 1},
        {"an adapter, in two parts 50 ms apart", HandOver{2, 50ms}, 2},
        {"an adapter, in three parts of random sizes 20 ms apart, 10 ms jitter", HandOver{3, 20ms, true, 10ms, 7}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaytest::VirtualRelay relay;
        const relaytest::LinePacing pacing{19200, 3ms, c.handOver};
        relay.setPacing(pacing);
        std::vector<std::size_t> sizes;
        for (int reply = 0; reply < 3; ++reply) {
            relay.clearRecording();
            Clock::time_point written{};
            const std::vector<Batch> batches = replyBatches(relay.devicePath(), frame, written);
            ASSERT_FALSE(batches.empty());
            std::size_t bytes = 0;
            for (const Batch& b : batches) {
                bytes += b.bytes;
                sizes.push_back(b.bytes);
            }
            EXPECT_EQ(bytes, ReplyBytes);
            // Parts that come together (a relay thread or a reader late on a loaded
            // machine) are read together, but a part is never split: each batch ends
            // where a part ends, where the parts' sizes are known.
            EXPECT_LE(batches.size(), c.parts);
            std::size_t at = 0;
            for (const Batch& b : batches) {
                at += b.bytes;
                if (c.handOver.fifo > 0) {
                    EXPECT_TRUE(at % c.handOver.fifo == 0 || at == ReplyBytes) << "a batch ends at byte " << at;
                } else if (c.handOver.pieces > 0 && !c.handOver.uneven) {
                    EXPECT_EQ(at * c.parts % ReplyBytes, 0u) << "a batch ends at byte " << at;
                }
            }
            // (A UART's bytes, one part each, are read together by any reader a little late.)
            const bool uart = c.handOver.pieces == 0 && c.handOver.fifo == 0;
            if (uart ? batches.size() == 1 : batches.size() != c.parts) {
                std::printf("[ observed ] %s: %zu batches for %zu parts (parts that came together)\n", c.name,
                            batches.size(), c.parts);
            }
            // Never sooner than the line and the relay allow.
            const std::chrono::nanoseconds spread = c.handOver.apart * static_cast<long>(c.parts - 1);
            // A FIFO hands over the 6 bytes short of its trigger level after four byte times.
            const std::chrono::nanoseconds timeOut = c.handOver.fifo > 0 ? pacing.wireTime(4) : std::chrono::nanoseconds{0};
            EXPECT_GE(batches.back().at, written + pacing.wireTime(frame.size()) + pacing.relayTime
                                             + std::max(pacing.wireTime(ReplyBytes) + timeOut, spread));
            EXPECT_GE(batches.front().at, written + pacing.wireTime(frame.size() + 1) + pacing.relayTime);
            // The relay's thread notes the end just after its write.
            std::vector<Clock::time_point> ends;
            for (int look = 0; look < 100 && ends.empty(); ++look) {
                if (look > 0) std::this_thread::sleep_for(10ms);
                ends = relay.replyEnds();
            }
            ASSERT_EQ(ends.size(), 1u);
            EXPECT_LE(ends.front(), batches.back().at) << "the reply's end is recorded when it is handed over";
        }
        if (c.handOver.uneven) {
            EXPECT_NE(std::count(sizes.begin(), sizes.end(), ReplyBytes / 3), static_cast<long>(sizes.size()))
                << "the parts are of random sizes";
        }
    }
}
