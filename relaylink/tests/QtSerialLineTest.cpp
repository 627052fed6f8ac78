// The serial line on QSerialPort: opening, what a user is told when it fails, and bytes
// both ways over a real pseudo-terminal.
#include "relaylink/DeviceReply.h"
#include "relaylink/DorvikExchange.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/DeathTestChild.h"
#include "tests/support/VirtualRelay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace relaylink;
using namespace std::chrono_literals;

namespace {

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What Selvan tells its user in English.
std::string said(const SerialOpenResult& r)
{
    platform::StringTable strings;
    strings.loadFile(std::string(LRT_SOURCE_DIR_DEFAULT) + "/resources/selvan/strings-en.txt");
    return SerialOpenMessage(r, strings, 3160);
}

} // namespace

TEST(QtSerialLine, OpensAPseudoTerminalAndExchangesBytes)
{
    relaytest::VirtualRelay relay;
    QtSerialLine line;
    const SerialOpenResult opened = line.open(relay.devicePath(), "COM1", /*holdRts=*/true);
    ASSERT_TRUE(opened) << opened;
    EXPECT_TRUE(line.isOpen());

    const DeviceFrame mr(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "");
    ASSERT_TRUE(line.write(mr.bytes(), 800ms));
    Bytes got(64);
    std::size_t n = 0;
    const Millis end = line.now() + 5000ms;   // generous: only the machine's load limits this
    while (!DeviceReply::cut(std::span(got).first(n)) && line.now() < end)
        n += line.read(std::span(got).subspan(n), end - line.now());
    EXPECT_TRUE(DeviceReply::parse(std::span(got).first(n), mr).accepted());
    EXPECT_EQ(relay.receivedCommands(), std::vector<std::string>{"MR"});

    line.close();
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.write(mr.bytes(), 10ms));
    EXPECT_EQ(line.read(got, 10ms), 0u);
}

// A wait for input is woken once a reply is whole (its ETX is in), not by the first part
// of it, whatever count of bytes it asks for (fewer than the reply, as many, more), and a
// read then takes the reply in one go. A read that waits afterwards takes a reply as it
// comes, in one go too.
TEST(QtSerialLine, AWaitForInputIsWokenOnceAReplyIsWhole)
{
    relaytest::VirtualRelay relay;
    // The model's reply (16 bytes) in two parts 150 ms apart.
    relay.setPacing(relaytest::LinePacing{19200, 3ms, relaytest::HandOver{2, 150ms}});
    QtSerialLine line;
    ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
    const DeviceFrame mr(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "");
    for (const std::size_t bytes : {std::size_t{2}, std::size_t{16}, std::size_t{20}}) {
        SCOPED_TRACE(std::to_string(bytes) + " bytes awaited");
        relay.clearRecording();
        ASSERT_TRUE(line.write(mr.bytes(), 800ms));
        // Generous: only the machine's load limits this.
        EXPECT_TRUE(line.waitForInput(5000ms, bytes));
        EXPECT_EQ(relay.replyEnds().size(), 1u) << "woken before the reply's last part was handed over";
        Bytes got(64);
        const std::size_t n = line.read(got, 0ms);
        EXPECT_EQ(n, 16u) << "the reply read in one go";
        EXPECT_TRUE(DeviceReply::parse(std::span(got).first(n), mr).accepted());
    }
    relay.clearRecording();
    ASSERT_TRUE(line.write(mr.bytes(), 800ms));
    Bytes got(64);
    const std::size_t n = line.read(got, 5000ms);
    EXPECT_EQ(relay.replyEnds().size(), 1u) << "the read took a part of the reply";
    EXPECT_EQ(n, 16u);
}

// The bytes of a reply whose end never comes (cut short, its ETX lost, noise) wake no
// wait: a wait ends at its time. A reader whose time is up asks for them, and the next
// read takes them all; the line then hands replies over whole again. A purge throws such
// bytes away, and a read that waits in vain takes them at its time.
TEST(QtSerialLine, AReplyWhoseEndNeverComesIsHandedOverWhenItsReaderAsks)
{
    relaytest::VirtualRelay relay;
    QtSerialLine line;
    ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
    const Bytes reply = DeviceReply::build(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "021040");
    const Bytes unended(reply.begin(), reply.end() - 1);
    const DeviceFrame mr(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "");
    // Takes the unended bytes as a reader whose time is up does, as often as it takes them
    // to reach the driver (the pseudo-terminal passes them on in a moment of its own).
    const auto takeUnended = [&](Bytes& got) {
        std::size_t n = 0;
        const Millis end = line.now() + 5000ms;
        while (n < unended.size() && line.now() < end) {
            line.handOverUnended();
            while (const std::size_t more = line.read(std::span(got).subspan(n), 0ms)) n += more;
            if (n < unended.size()) std::this_thread::sleep_for(5ms);
        }
        return Bytes(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n));
    };

    relay.send(unended);
    EXPECT_FALSE(line.waitForInput(100ms, 1)) << "woken by a reply without its end";
    Bytes got(64);
    EXPECT_EQ(line.read(got, 0ms), 0u) << "a read that does not wait took an unended reply";
    EXPECT_EQ(takeUnended(got), unended);
    EXPECT_FALSE(line.waitForInput(0ms, 1)) << "bytes left over";

    // Whole replies again: one comes whole, in one read.
    ASSERT_TRUE(line.write(mr.bytes(), 800ms));
    ASSERT_TRUE(line.waitForInput(5000ms, 2));
    std::size_t n = line.read(got, 0ms);
    EXPECT_TRUE(DeviceReply::parse(std::span(got).first(n), mr).accepted());

    // Purged, they are gone: the next reply comes alone. (Bytes the pseudo-terminal
    // passes on only after the purge are not purged: the purge is tried again, each time
    // later after the bytes were sent; a purge that throws nothing away never passes.)
    bool alone = false;
    for (const Millis settle : {20ms, 50ms, 100ms, 200ms, 400ms}) {
        relay.send(unended);
        std::this_thread::sleep_for(settle);
        line.purgeInput();
        ASSERT_TRUE(line.write(mr.bytes(), 800ms));
        ASSERT_TRUE(line.waitForInput(5000ms, 2));
        n = line.read(got, 0ms);
        EXPECT_TRUE(DeviceReply::parse(std::span(got).first(n).last(std::min<std::size_t>(n, 16)), mr).accepted());
        if (n == 16) {
            alone = true;
            break;
        }
        std::printf("[ observed ] the unended bytes reached the driver more than %lld ms after they were sent\n",
                    static_cast<long long>(settle.count()));
    }
    EXPECT_TRUE(alone) << "the purged bytes came before the reply";

    // A read that waits takes them once its time is up.
    relay.send(unended);
    n = 0;
    const Millis end = line.now() + 5000ms;
    while (n < unended.size() && line.now() < end) n += line.read(std::span(got).subspan(n), 100ms);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n)), unended);
}

TEST(QtSerialLine, ASecondOpenOfTheSamePortSaysItIsInUse)
{
    relaytest::VirtualRelay relay;
    QtSerialLine first, second;
    ASSERT_TRUE(first.open(relay.devicePath(), "COM2"));
    const SerialOpenResult r = second.open(relay.devicePath(), "COM2");
    EXPECT_EQ(r.error, SerialOpenError::InUse);
    EXPECT_TRUE(mentions(said(r), "in use by another program")) << said(r);
    EXPECT_TRUE(mentions(said(r), relay.devicePath())) << said(r);
    first.close();
    EXPECT_TRUE(second.open(relay.devicePath(), "COM2")) << "the lock went with the first line";
}

TEST(QtSerialLine, AMissingDeviceNamesThePathAndTheSetting)
{
    QTemporaryDir dir;
    platform::MemorySettingsStore settings;
    const std::string path = dir.path().toStdString() + "/ttyNothing";
    settings.setValue("SerialPorts/COM3", path);
    QtSerialLine line;
    const SerialOpenResult r = line.openPort(settings, 3);
    EXPECT_EQ(r.error, SerialOpenError::NotFound);
    EXPECT_TRUE(mentions(said(r), path)) << said(r);
    EXPECT_TRUE(mentions(said(r), "[SerialPorts]")) << said(r);
    EXPECT_TRUE(mentions(said(r), "COM3=")) << said(r);
    EXPECT_FALSE(line.isOpen());
}

TEST(QtSerialLine, AFileThatIsNoDeviceAndAPortOutOfRange)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/plain";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    QtSerialLine line;
    EXPECT_EQ(line.open(path, "COM4").error, SerialOpenError::NotSerial);
    platform::MemorySettingsStore settings;
    const SerialOpenResult r = line.openPort(settings, 9);
    EXPECT_EQ(r.error, SerialOpenError::NoSuchPort);
    EXPECT_TRUE(mentions(said(r), "COM1 to COM8")) << said(r);
}

TEST(QtSerialLine, NoPermissionNamesTheGroupToJoin)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root may open any device";
    relaytest::VirtualRelay relay;
    ASSERT_EQ(::chmod(relay.devicePath().c_str(), 0), 0);
    QtSerialLine line;
    const SerialOpenResult r = line.open(relay.devicePath(), "COM5");
    EXPECT_EQ(r.error, SerialOpenError::PermissionDenied);
    EXPECT_TRUE(mentions(said(r), "You may not use")) << said(r);
}

// A device the user may not read and write: joining its group is advised only when the
// group may read and write it; a device only its owner may use (mode 600, root:root)
// asks the administrator for access, and names no group that would grant nothing. Run
// as a user without rights (a child that gives up root).
TEST(QtSerialLine, NoPermissionAdvisesWhatWouldHelp)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a device of root's and to become another user";
    // The relay runs a thread: the child starts afresh rather than from a fork of a
    // process whose other threads may hold a lock.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        mode_t mode;
        const char* group;
        bool joinGroup;
    };
    for (const Case& c : {Case{0600, "root", false}, Case{0640, "dialout", false}, Case{0660, "dialout", true}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.group);
        relaytest::VirtualRelay relay;
        const group* g = ::getgrnam(c.group);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(::chown(relay.devicePath().c_str(), 0, g->gr_gid), 0);
        ASSERT_EQ(::chmod(relay.devicePath().c_str(), c.mode), 0);
        EXPECT_EXIT(
            {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
                QtSerialLine line;
                const SerialOpenResult r = line.open(relay.devicePath(), "COM5");
                EXPECT_EQ(r.error, SerialOpenError::PermissionDenied);
                EXPECT_EQ(r.text == SerialText::JoinGroup, c.joinGroup) << said(r);
                if (c.joinGroup) {
                    EXPECT_TRUE(mentions(said(r), std::string("\"") + c.group + "\"")) << said(r);
                } else {
                    EXPECT_FALSE(mentions(said(r), "group")) << said(r);
                    EXPECT_TRUE(mentions(said(r), "read and write access")) << said(r);
                }
                lrt::test::EndChildWithItsChecks();
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A device that goes away leaves nothing for the event loop to retry: a port that is hung
// up is closed (an open one wakes the loop without end, reading the end and failing to
// write), and a write the line did not take is dropped, not sent later.
TEST(QtSerialLine, ADeviceThatGoesAwayIsClosed)
{
    using Clock = std::chrono::steady_clock;
    const DeviceFrame mr(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "");
    struct Case {
        const char* name;
        std::function<void(relaytest::VirtualRelay&, QtSerialLine&)> lose;
    };
    const Case cases[] = {
        {"while the line is idle and the event loop runs",
         [](relaytest::VirtualRelay& relay, QtSerialLine& line) {
             relay.hangUp();
             const auto end = Clock::now() + 5s;
             while (line.isOpen() && Clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
         }},
        {"before a write",
         [&](relaytest::VirtualRelay& relay, QtSerialLine& line) {
             relay.hangUp();
             EXPECT_FALSE(line.write(mr.bytes(), 800ms));
         }},
        {"as a frame comes",
         [&](relaytest::VirtualRelay& relay, QtSerialLine& line) {
             relay.injectFault("MR", relaytest::RelayFault::hangUp());
             ASSERT_TRUE(line.write(mr.bytes(), 800ms));
             ASSERT_TRUE(relay.waitForFrames(1, 5000ms));
             Bytes got(64);
             EXPECT_EQ(line.read(got, 800ms), 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaytest::VirtualRelay relay;
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        EXPECT_FALSE(line.closedItself());
        c.lose(relay, line);
        EXPECT_FALSE(line.isOpen());
        EXPECT_TRUE(line.closedItself());
        EXPECT_FALSE(line.write(mr.bytes(), 10ms));
        line.close();   // closed by the caller, it no longer says so
        EXPECT_FALSE(line.closedItself());
    }
}

TEST(QtSerialLine, AWriteTheLineHoldsBackIsDroppedNotSentLater)
{
    relaytest::VirtualRelay relay;
    QtSerialLine line;
    ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
    const DeviceFrame mr(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "");
    const DeviceFrame sr(*IdNumber::fromInt(1), DeviceCommand::CmdSystemRead, "");
    relay.holdProgramOutput(true);
    EXPECT_FALSE(line.write(mr.bytes(), 50ms));
    relay.holdProgramOutput(false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(line.write(sr.bytes(), 800ms));
    ASSERT_TRUE(relay.waitForFrames(1, 5000ms));
    Bytes got(64);
    std::size_t n = 0;
    const Millis end = line.now() + 5000ms;
    while (!DeviceReply::cut(std::span(got).first(n)) && line.now() < end)
        n += line.read(std::span(got).subspan(n), end - line.now());
    EXPECT_TRUE(DeviceReply::parse(std::span(got).first(n), sr).accepted());
    EXPECT_EQ(relay.receivedCommands(), std::vector<std::string>{"SR"});
    EXPECT_TRUE(line.isOpen()) << "a line that held a write back is still there";
}

// What the line learnt of a relay (that it answers late) does not hold for the relay of
// its next open, and what it owes it (a request whose reply may still come) holds only
// for the same device: another device, or the same device once nothing is owed any more,
// starts afresh. The same device opened again while a reply is owed may still deliver it:
// what is owed stays, but not the lateness learnt (so that the next Connect's lost reply
// costs one try, not the old relay's wait). Request numbers go on from the last, so that a
// number a caller kept names no request of the new open.
TEST(QtSerialLine, AnOpenStartsAfreshWithItsRelay)
{
    const DeviceFrame mr(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "");
    struct Case {
        const char* name;
        bool another;   // the next open is of another device
        bool owing;     // a request's reply is owed as the line closes
        bool afresh;
    };
    for (const Case& c : {Case{"another device, a reply owed", true, true, true},
                          Case{"the same device, nothing owed", false, false, true},
                          Case{"the same device, a reply owed", false, true, false}}) {
        SCOPED_TRACE(c.name);
        relaytest::VirtualRelay first, second;
        QtSerialLine line;
        ASSERT_TRUE(line.open(first.devicePath(), "COM1"));
        // Answered late within the try's 600 ms, then (where owing) not at all.
        first.injectFault("MR", relaytest::RelayFault::late(550ms));
        ASSERT_EQ(DorvikExchange(line).exchangeOnce(mr, ExchangeOp::ModelRead).result, ExchangeResult::Answered);
        if (c.owing) {
            first.injectFault("MR", relaytest::RelayFault::silence());
            ASSERT_EQ(DorvikExchange(line).exchangeOnce(mr, ExchangeOp::ModelRead).result, ExchangeResult::Failed);
        }
        ASSERT_TRUE(line.lateReplies().replyTimes().known());
        ASSERT_GT(line.lateReplies().tryWait(DorvikReadTotal, line.now()), DorvikReadTotal);
        ASSERT_EQ(line.lateReplies().anyOpen(), c.owing);
        const RequestId before = line.lateReplies().newRequest();

        line.close();
        ASSERT_TRUE(line.open((c.another ? second : first).devicePath(), "COM1"));
        EXPECT_EQ(line.lateReplies().anyOpen(), c.owing && !c.afresh) << "what the last open owes";
        EXPECT_FALSE(line.lateReplies().replyTimes().known()) << "the last relay's times";
        EXPECT_EQ(line.lateReplies().tryWait(DorvikReadTotal, line.now()), DorvikReadTotal);
        if (c.afresh) {
            EXPECT_FALSE(line.lateReplies().heldUntil(mr, 0, line.now())) << "a request of the last open holds one up";
        }
        EXPECT_GT(line.lateReplies().newRequest(), before);
    }
}

// What comes while nobody reads (noise on an idle line, for as long as it lasts) is taken
// in by the event loop and kept for the next read, but no more of it than a try reads:
// the newest bytes, so that a reply that comes last is kept whole.
TEST(QtSerialLine, WhatComesWhileNobodyReadsIsKeptUpToWhatATryReads)
{
    relaytest::VirtualRelay relay;
    QtSerialLine line;
    ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
    const Bytes reply = DeviceReply::build(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "021040");
    for (int burst = 0; burst < 10; ++burst) relay.send(Bytes(200, 'x'));
    relay.send(reply);
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end && line.inputWaiting() < QtSerialLine::InputKept)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(line.inputWaiting(), QtSerialLine::InputKept);
    Bytes kept(2 * QtSerialLine::InputKept);
    std::size_t n = 0;
    while (const std::size_t more = line.read(std::span(kept).subspan(n), 0ms)) n += more;
    ASSERT_EQ(n, QtSerialLine::InputKept) << "the terminal held more";
    EXPECT_TRUE(std::equal(reply.begin(), reply.end(), kept.begin() + static_cast<std::ptrdiff_t>(n - reply.size())))
        << "the reply that came last";
}

// Bytes that come while the line hands an unended reply over (input byte by byte for one
// read, then canonical again) are neither lost nor doubled, however often it switches:
// a 0x00 the driver held as the switch came was marked as the end of a line of its own,
// which no canonical read returns (a line end of value 0), and so went missing. A stream
// of such bytes, with newlines, ETX and others among them, comes byte by byte while a
// reader asks for what has come again and again.
TEST(QtSerialLine, NoByteIsLostOrDoubledAcrossTheHandOver)
{
    relaytest::VirtualRelay relay;
    QtSerialLine line;
    ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
    Bytes sent;
    for (int i = 0; i < 8000; ++i) {
        static constexpr std::uint8_t Mix[] = {0x00, 0x00, 0x0A, 0x00, STX, 0x00, 'A', 0x00, ETX, 0x00, 0x0A, 0x7F};
        sent.push_back(Mix[static_cast<std::size_t>(i) % std::size(Mix)]);
    }
    std::atomic<bool> sentAll = false;
    std::thread relayThread([&] {
        // Byte by byte, a little apart, so that bytes come all through the reader's
        // switches.
        for (const std::uint8_t b : sent) {
            relay.send(Bytes{b});
            std::this_thread::sleep_for(20us);
        }
        sentAll = true;
    });
    Bytes got;
    int switches = 0;
    std::array<std::uint8_t, 512> chunk{};
    const Millis end = line.now() + 10000ms;   // generous: only the machine's load limits this
    while ((!sentAll || got.size() < sent.size()) && line.now() < end) {
        line.handOverUnended();
        ++switches;
        while (const std::size_t n = line.read(chunk, 0ms)) got.insert(got.end(), chunk.begin(), chunk.begin() + n);
    }
    relayThread.join();
    // What the pseudo-terminal still passes on after the last byte was sent.
    for (int settle = 0; settle < 20 && got.size() < sent.size(); ++settle) {
        std::this_thread::sleep_for(20ms);
        line.handOverUnended();
        while (const std::size_t n = line.read(chunk, 0ms)) got.insert(got.end(), chunk.begin(), chunk.begin() + n);
    }
    std::printf("[ figure ] %d hand-overs while %zu bytes came, %zu taken\n", switches, sent.size(), got.size());
    EXPECT_EQ(got.size(), sent.size()) << "bytes lost (fewer) or doubled (more)";
    EXPECT_TRUE(got == sent) << "the bytes as they came";
}

// A reply whose data hold newlines (0x0A, which ends a line of canonical input whatever
// the settings: a diagram's screen data hold them) still wakes its reader once, when its
// end is in, and is read in one go: blocking, and through the event loop's watch, each
// with the reply coming byte by byte (a UART), 8 bytes at a time (a UART's FIFO) and in
// two parts. (A 106-byte reply holding 48 newlines woke its reader 48 times.)
TEST(QtSerialLine, AReplyHoldingNewlinesWakesItsReaderOnceWhenWhole)
{
    Bytes data;
    for (int i = 0; i < 48; ++i) {
        data.push_back(0x0A);
        data.push_back(static_cast<std::uint8_t>('0' + i % 10));
    }
    const Bytes reply = DeviceReply::build(*IdNumber::fromInt(1), DeviceCommand::CmdItemRead,
                                           std::string(data.begin(), data.end()));
    ASSERT_EQ(std::count(reply.begin(), reply.end(), 0x0A), 48);
    struct Case {
        const char* name;
        relaytest::HandOver handOver;
    };
    for (const Case& c : {Case{"byte by byte", relaytest::HandOver{}}, Case{"FIFO of 8", relaytest::HandOver{.fifo = 8}},
                          Case{"2 parts 16 ms apart", relaytest::HandOver{2, 16ms}}})
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (watched ? ", the event loop's watch" : ", blocking"));
        relaytest::VirtualRelay relay;
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QObject context;
        int wakes = 0;
        line.onInput(&context, [&] { ++wakes; });
        std::chrono::steady_clock::time_point last{};
        std::atomic<bool> sentAll = false;
        std::thread relayThread([&] {
            last = relay.sendHandedOver(reply, c.handOver);
            sentAll = true;
        });
        Bytes got(512);
        std::size_t n = 0;
        if (watched) {
            // The event loop runs while the reply comes, and a while after.
            while (!sentAll) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            relayThread.join();
            const auto end = std::chrono::steady_clock::now() + 5s;
            while (wakes == 0 && std::chrono::steady_clock::now() < end)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(wakes, 1) << "woken at each newline";
        } else {
            EXPECT_TRUE(line.waitForInput(5000ms, 2));
            const auto woken = std::chrono::steady_clock::now();
            relayThread.join();
            EXPECT_GE(woken, last) << "woken before the reply's last byte came";
        }
        n = line.read(got, 0ms);
        EXPECT_EQ(n, reply.size()) << "the reply read in one go";
        EXPECT_TRUE(std::equal(reply.begin(), reply.end(), got.begin()));
    }
}

// A reader whose read ends at a pause between a reply's bytes (setReplyGap: Dorvik's
// 60 ms) is handed what came of a reply whose end never comes once its bytes have paused
// that long, well before the reader's time is up, blocking and through the event loop's
// watch, however the bytes came (byte by byte, a FIFO's batches, whole); never before the
// pause is over, and a reply whose bytes pause less is handed over whole, in one go, once
// its end is in. Before, such bytes stayed with the driver until the reader's time was
// up (Dorvik's try, 600 ms). Bounded by the reader's time alone (the benchmark has the
// figures).
TEST(QtSerialLine, AnUnendedReplyIsHandedOverOnceItsBytesPausedAsItsReaderSays)
{
    using Clock = std::chrono::steady_clock;
    const DeviceFrame mr(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "");
    const Bytes reply = DeviceReply::build(*IdNumber::fromInt(1), DeviceCommand::CmdItemRead, std::string(40, '7'));
    const Bytes unended(reply.begin(), reply.end() - 1);
    constexpr Millis ReaderTime = 600ms;
    struct Case {
        const char* name;
        Millis gap;
        relaytest::HandOver handOver;
        bool ended;   // the reply's end comes
    };
    const Case cases[] = {
        {"unended, byte by byte", 60ms, relaytest::HandOver{}, false},
        {"unended, FIFO of 8", 60ms, relaytest::HandOver{.fifo = 8}, false},
        {"unended, whole", 60ms, relaytest::HandOver{1}, false},
        {"unended, 2 parts 30 ms apart", 60ms, relaytest::HandOver{2, 30ms}, false},
        {"whole, 2 parts 100 ms apart, a pause of 250 ms allowed", 250ms, relaytest::HandOver{2, 100ms}, true},
    };
    for (const Case& c : cases)
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (watched ? ", the event loop's watch" : ", blocking"));
        relaytest::VirtualRelay relay;
        relay.injectFault("MR", relaytest::RelayFault::silence());
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QObject context;
        int wakes = 0;
        line.onInput(&context, [&] { ++wakes; });
        line.setReplyGap(c.gap);
        std::optional<Clock::time_point> last;
        std::thread relayThread([&] {
            if (relay.waitForFrames(1, 5000ms)) last = relay.sendHandedOver(c.ended ? reply : unended, c.handOver);
        });
        ASSERT_TRUE(line.write(mr.bytes(), 800ms));
        const Clock::time_point written = Clock::now();
        bool handed = false;
        if (watched) {
            line.watchForPause();
            while (wakes == 0 && Clock::now() < written + ReaderTime)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            handed = wakes > 0;
            line.stopWatching();
        } else {
            handed = line.waitForInput(ReaderTime, 2);
        }
        const Clock::time_point woken = Clock::now();
        relayThread.join();
        ASSERT_TRUE(last);
        EXPECT_TRUE(handed) << "not handed over within the reader's time";
        Bytes got(512);
        std::size_t n = 0;
        while (const std::size_t more = line.read(std::span(got).subspan(n), 0ms)) n += more;
        const Bytes& expected = c.ended ? reply : unended;
        EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n)), expected) << "read in one go";
        if (watched) {
            EXPECT_EQ(wakes, 1);
        }
        if (c.ended) {
            EXPECT_GE(woken, *last) << "handed over before its end came";
            continue;
        }
        EXPECT_GE(woken - *last, c.gap) << "handed over before the pause was over";
        EXPECT_LT(woken - written, ReaderTime / 2) << "not well before the reader's time";
        // The pause is counted from when the line found the last bytes, no sooner than
        // they came.
        ASSERT_TRUE(line.lastByteAt());
        EXPECT_LE(*line.lastByteAt() + c.gap, line.now());
        std::printf("[ figure ] %s, %s: handed over %lld ms after the reply's last byte\n", c.name,
                    watched ? "watched" : "blocking",
                    static_cast<long long>(std::chrono::duration_cast<Millis>(woken - *last).count()));
    }
}
