// Garbage from the line: random and damaged replies never crash the reply parser, the
// frame check or either exchange, and a reply that is used holds what it must.
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "tests/support/ScriptedSerialLine.h"

#include <gtest/gtest.h>

#include <random>

using namespace relaylink;
using relaytest::ScriptedSerialLine;
using namespace std::chrono_literals;

namespace {

// Feeds seeded random bytes to the reply parser, the frame check, the block-read reply classifier
// and both exchanges, and checks rules that hold whatever arrives rather than exact results. Three
// of the four tests take their bytes from garbage(), and expectUsable() judges a reply by the kind
// it claims to be. Each test seeds its own generator with a fixed number, so a failing round comes
// back on the next run as long as the order of the draws stays the same.
const IdNumber Station = *IdNumber::fromInt(1);

// Bytes as a damaged line delivers them: mostly frame characters, a valid reply now and
// then, cut, flipped or doubled.
Bytes garbage(std::mt19937& random, const Bytes& valid)
{
    static constexpr std::uint8_t Common[] = {0x02, 0x03, '#', '%', '0', '1', '9', 'A', 'F', 'a', 'M', 'R', 'B'};
    Bytes out;
    switch (random() % 4) {
    case 0:
        out.resize(random() % 48);
        for (auto& b : out) b = static_cast<std::uint8_t>(random());
        break;
    case 1:
        out.resize(random() % 48);
        for (auto& b : out) b = Common[random() % std::size(Common)];
        break;
    default:
        // Both 2 and 3 of the outer draw land here, so half of the results start from the valid
        // bytes. A quarter of those get no damage, which leaves at least one in eight whole.
        out = valid;
        // The emptiness test also guards the remainder below: a cut at position 0 leaves nothing,
        // and another round would then divide by zero.
        for (int n = static_cast<int>(random() % 4); n > 0 && !out.empty(); --n) {
            const auto pos = random() % out.size();
            switch (random() % 3) {
            case 0: out[pos] = static_cast<std::uint8_t>(random()); break;
            case 1: out.resize(pos); break;
            default: out.insert(out.begin() + static_cast<std::ptrdiff_t>(pos), Common[random() % std::size(Common)]); break;
            }
        }
        break;
    }
    return out;
}

void expectUsable(const DeviceReply& reply)
{
    if (reply.accepted()) {
        // Data lies inside the reply; every index of it can be read, the next one throws.
        const std::string_view data = reply.data();
        // Seven bytes stand before the data and at least three after it, so six characters of data
        // need a reply of 16 bytes or more.
        EXPECT_LE(data.size() + 7 + 3, reply.size());
        for (std::size_t i = 7; i < 7 + data.size(); ++i) EXPECT_EQ(reply.at(i), data[i - 7]);
        // The reply itself still has bytes at this index, yet at() must stop where the data stops.
        EXPECT_THROW(reply.at(7 + data.size()), std::out_of_range);
    } else if (reply.refused()) {
        EXPECT_GE(reply.size(), 6u);
    } else {
        EXPECT_TRUE(reply.data().empty());
        EXPECT_EQ(reply.errorCode(), '\0');
    }
}

} // namespace

TEST(ReplyRandom, ParsedGarbageIsBadOrWhole)
{
    std::mt19937 random(31337);
    for (int round = 0; round < 3000; ++round) {
        const auto command = static_cast<DeviceCommand>(random() % DeviceCommandCount);
        const Bytes valid = random() % 2 ? DeviceReply::build(Station, command, "0123456789ABCDEF0123")
                                         : DeviceReply::buildRefusal(Station, '3');
        const Bytes received = garbage(random, valid);
        SCOPED_TRACE(printableBytes(received));
        expectUsable(DeviceReply::parse(received, command, "B01"));
        expectUsable(DeviceReply::parse(received, command, LengthSet{7, 10, 12, 41}));
        (void)DeviceReply::cut(received);
    }
}

TEST(ReplyRandom, ReceivedFrameCheckTakesGarbage)
{
    std::mt19937 random(77);
    for (int round = 0; round < 3000; ++round) {
        const DeviceFrame valid(Station, static_cast<DeviceCommand>(random() % DeviceCommandCount), "");
        const Bytes bytes = garbage(random, Bytes(valid.bytes().begin(), valid.bytes().end()));
        const ReceivedFrame f = checkReceivedFrame(bytes);
        // The check goes one way: a frame without a problem must name its command, while nothing
        // is asked of a rejected one.
        if (f.problem == ReceivedFrame::Problem::None) {
            EXPECT_TRUE(f.command.has_value());
        }
        (void)printableBytes(bytes);
    }
}

TEST(ReplyRandom, BlockReadLengthOfAnyReply)
{
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        Bytes reply(random() % 20);
        // Half of the draws give any byte and half a digit. With lengths from 0 to 19, empty and
        // very short replies come up too.
        for (auto& b : reply) b = static_cast<std::uint8_t>(random() % 2 ? random() : '0' + random() % 10);
        const int op = DorvikExchange::blockReadReplyOp(reply);
        EXPECT_TRUE(op == ExchangeOp::BlockRead || exchangeOpLengths(op).used) << op;
    }
}

TEST(ReplyRandom, ExchangesOnAGarbledLineEndCleanly)
{
    std::mt19937 random(2026);
    const DeviceFrame modelRead(Station, DeviceCommand::CmdModelRead, "");
    const DeviceFrame blockRead(Station, DeviceCommand::CmdBlockRead, "B01");
    for (int round = 0; round < 300; ++round) {
        // The callback draws from the same generator as the rounds, so a change in how often an
        // exchange sends also changes the garbage of later rounds.
        ScriptedSerialLine line([&](const Bytes& frame) {
            const auto command = frame.size() > 6 ? commandOfLetters(static_cast<char>(frame[5]), static_cast<char>(frame[6]))
                                                  : std::nullopt;
            const Bytes valid = DeviceReply::build(Station, command.value_or(DeviceCommand::CmdModelRead),
                                                   command == DeviceCommand::CmdBlockRead ? "B01T1000100010000000" : "021040");
            std::vector<ScriptedSerialLine::Delivery> out;
            for (int n = static_cast<int>(random() % 3); n > 0; --n)
                out.push_back({Millis{static_cast<int>(random() % 700)}, garbage(random, valid)});
            return out;
        });
        DorvikExchange dorvik(line);
        const bool block = round % 2 == 1;
        // The command alternates and the last argument is true in every third round, so six rounds
        // go through all four combinations.
        const DorvikOutcome d = dorvik.exchange(block ? blockRead : modelRead, block ? ExchangeOp::BlockRead : ExchangeOp::ModelRead,
                                                round % 3 == 0);
        EXPECT_GE(d.tries, 1);
        EXPECT_LE(d.tries, DorvikMaxTries);
        if (d.result == ExchangeResult::Answered) {
            EXPECT_TRUE(d.reply.accepted());
        }
        expectUsable(d.reply);

        // Selvan runs on the line Dorvik has just used, so deliveries still due from Dorvik's
        // sends may fall into its wait.
        SelvanExchange selvan(line);
        const SelvanOutcome s = selvan.exchange(block ? blockRead : modelRead);
        if (s.accepted()) {
            EXPECT_TRUE(s.reply.accepted());
        }
        expectUsable(s.reply);
    }
}
