#include "tests/support/VirtualRelay.h"

#include "relaylink/DeviceReply.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace relaytest {

namespace {

// An accepted reply's command letters; empty for a refusal or bytes that are no reply.
std::string LettersOf(const Bytes& reply)
{
    if (reply.size() < relaylink::EnvelopeBytes || reply[0] != relaylink::STX || reply[1] != relaylink::AcceptedMark) return {};
    return {static_cast<char>(reply[5]), static_cast<char>(reply[6])};
}

// How long before a paced byte is due the relay's thread wakes to write it on time.
constexpr std::chrono::microseconds PacedWakeEarly{100};

void fail(const char* what)
{
    throw std::runtime_error(std::string("virtual relay: ") + what + " failed");
}

} // namespace

VirtualRelay::VirtualRelay()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) fail("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) fail("unlockpt");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) fail("ptsname");
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) fail("open of the terminal");
    // Raw from the start, so that no echo turns replies into input.
    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0) fail("tcgetattr");
    ::cfmakeraw(&tio);
    if (::tcsetattr(slave_, TCSANOW, &tio) != 0) fail("tcsetattr");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) fail("eventfd");
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return tid_ != 0; });
}

VirtualRelay::~VirtualRelay()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
    ::close(wakeFd_);
    ::close(slave_);
    closeMaster();
}

void VirtualRelay::closeMaster()
{
    if (master_ < 0) return;
    ::close(master_);
    master_ = -1;   // poll leaves a negative descriptor out; writes to it fail
}

void VirtualRelay::holdProgramOutput(bool held)
{
    if (::tcflow(slave_, held ? TCOOFF : TCOON) != 0) fail("tcflow");
}

void VirtualRelay::hangUp()
{
    std::unique_lock lock(mutex_);
    hangUpRequested_ = true;
    wake();
    changed_.wait(lock, [&] { return master_ < 0; });
}

void VirtualRelay::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
}

bool VirtualRelay::waitForFrames(std::size_t count, Millis limit)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return device_.receivedFrames().size() >= count; });
}

void VirtualRelay::releaseLateReplies()
{
    std::unique_lock lock(mutex_);
    releaseRequested_ = true;
    wake();
    changed_.wait(lock, [&] { return !releaseRequested_; });
}

void VirtualRelay::send(const Bytes& bytes)
{
    std::lock_guard lock(mutex_);
    writeAll(bytes);
}

std::chrono::steady_clock::time_point VirtualRelay::sendHandedOver(const Bytes& bytes, const HandOver& h)
{
    const LinePacing line{};
    std::size_t each = bytes.size();
    std::chrono::nanoseconds apart{0};
    if (h.pieces == 0) {
        each = h.fifo > 0 ? h.fifo : 1;
        apart = line.wireTime(each);
    } else if (h.pieces > 1) {
        each = (bytes.size() + static_cast<std::size_t>(h.pieces) - 1) / static_cast<std::size_t>(h.pieces);
        apart = h.apart;
    }
    std::chrono::steady_clock::time_point last{};
    for (std::size_t from = 0; from < bytes.size(); from += each) {
        if (from > 0) std::this_thread::sleep_for(apart);
        const auto part = std::min(each, bytes.size() - from);
        last = std::chrono::steady_clock::now();
        send(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                   bytes.begin() + static_cast<std::ptrdiff_t>(from + part)));
    }
    return last;
}

void VirtualRelay::writeAll(const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return;
        }
    }
}

void VirtualRelay::handleInput()
{
    std::uint8_t chunk[512];
    const auto heard = std::chrono::steady_clock::now();
    for (;;) {
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0) break;
        input_.insert(input_.end(), chunk, chunk + n);
    }
    // Every complete STX .. ETX is one frame; bytes before an STX are noise.
    for (;;) {
        const auto stx = std::find(input_.begin(), input_.end(), relaylink::STX);
        const auto etx = std::find(stx, input_.end(), relaylink::ETX);
        if (stx == input_.end()) {
            input_.clear();
            return;
        }
        if (etx == input_.end()) {
            input_.erase(input_.begin(), stx);
            return;
        }
        const Bytes frame(stx, etx + 1);
        input_.erase(input_.begin(), etx + 1);
        // Replies kept until the program gave up on their frame go as another frame comes.
        for (Pending& p : pending_)
            if (p.until && *p.until != frame) {
                p.until.reset();
                p.due = heard;
            }
        writePending(std::chrono::steady_clock::now());
        // A relay that takes one frame at a time loses one that comes while it works on
        // another or talks; on a half-duplex line one that meets its reply is heard damaged.
        Takes takes = Takes::Piles;
        std::optional<LinePacing> pacing;
        with([&](RelayDevice&) {
            takes = takes_;
            pacing = pacing_;
        });
        if (takes != Takes::Piles && (!pending_.empty() || lineFree_ > heard)) {
            with([&](RelayDevice&) { lost_.push_back(frame); });
            const auto arrives = heard + (pacing ? pacing->wireTime(frame.size()) : std::chrono::nanoseconds{0});
            if (takes == Takes::HalfDuplex && arrives > talkFrom_ && heard < lineFree_ && frame.size() >= 4)
                if (const auto id = relaylink::IdNumber::fromDigits(static_cast<char>(frame[2]), static_cast<char>(frame[3])))
                    pace(frame, relaylink::DeviceReply::buildRefusal(*id, '1'), heard);
            continue;
        }
        RelayAnswer answer;
        // The relay answers one frame at a time: a reply goes after those still to go (a
        // late or held reply holds up the replies to the frames after it).
        bool queued = false;
        {
            std::lock_guard lock(mutex_);
            answer = device_.receive(frame);
            queued = answer.held || answer.untilAnother || answer.delay > Millis{0} || !pending_.empty();
            if (answer.reply && !queued) device_.recordSent(*answer.reply);
        }
        if (answer.hangUp) {
            {
                std::lock_guard lock(mutex_);
                closeMaster();
            }
            changed_.notify_all();
            return;
        }
        changed_.notify_all();
        if (!answer.reply) continue;
        if (queued) {
            pending_.push_back({std::chrono::steady_clock::now() + answer.delay, *answer.reply, answer.held,
                                answer.untilAnother ? std::optional<Bytes>(frame) : std::nullopt});
        } else if (!pace(frame, *answer.reply, heard)) {
            replyEnded(std::chrono::steady_clock::now(), LettersOf(*answer.reply));
            writeAll(*answer.reply);
        }
    }
}

void VirtualRelay::replyEnded(std::chrono::steady_clock::time_point at, const std::string& letters)
{
    with([&](RelayDevice&) {
        replyEnds_.push_back(at);
        replyLetters_.push_back(letters);
    });
}

std::vector<std::chrono::steady_clock::time_point> VirtualRelay::replyEndsOf(std::string_view letters)
{
    return with([&](RelayDevice&) {
        std::vector<std::chrono::steady_clock::time_point> ends;
        for (std::size_t i = 0; i < replyEnds_.size() && i < replyLetters_.size(); ++i)
            if (replyLetters_[i] == letters) ends.push_back(replyEnds_[i]);
        return ends;
    });
}

std::vector<std::size_t> VirtualRelay::pieceEnds(std::size_t size, const HandOver& h)
{
    if (h.pieces <= 0) {
        // Byte by byte, or a FIFO's trigger level at a time.
        const std::size_t step = std::max<std::size_t>(h.fifo, 1);
        std::vector<std::size_t> ends;
        for (std::size_t end = step; end < size; end += step) ends.push_back(end);
        if (size > 0) ends.push_back(size);
        return ends;
    }
    const std::size_t pieces = std::clamp<std::size_t>(static_cast<std::size_t>(h.pieces), 1, std::max<std::size_t>(size, 1));
    std::vector<std::size_t> ends;
    if (h.uneven && pieces > 1) {
        // Cuts at distinct random places between the bytes.
        std::vector<std::size_t> cuts(size - 1);
        for (std::size_t i = 0; i < cuts.size(); ++i) cuts[i] = i + 1;
        std::shuffle(cuts.begin(), cuts.end(), random_);
        ends.assign(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(pieces - 1));
        std::sort(ends.begin(), ends.end());
    } else {
        for (std::size_t k = 1; k < pieces; ++k) ends.push_back(size * k / pieces);
    }
    ends.push_back(size);
    return ends;
}

bool VirtualRelay::pace(const Bytes& frame, const Bytes& reply, std::chrono::steady_clock::time_point heard)
{
    std::optional<LinePacing> pacing;
    std::vector<std::size_t> ends;
    std::vector<Millis> jitters;
    with([&](RelayDevice&) {
        pacing = pacing_;
        if (!pacing) return;
        ends = pieceEnds(reply.size(), pacing->handOver);
        std::uniform_int_distribution<Millis::rep> jitter(0, std::max<Millis::rep>(pacing->handOver.jitter.count(), 0));
        for (std::size_t k = 0; k < ends.size(); ++k) jitters.push_back(Millis{pacing->handOver.pieces > 0 ? jitter(random_) : 0});
    });
    if (!pacing) return false;
    // The frame came through the terminal at once; on the line its last byte arrives
    // one wire time after its first, then the relay thinks, then the reply goes out
    // byte by byte (after any reply still on the line). The relay's time runs from when
    // the frame was heard, not from when it was taken apart. Each part of the reply is
    // handed over once its last byte has crossed, and no sooner than `apart` after the
    // part before.
    const auto start = std::max(heard + pacing->wireTime(frame.size()) + pacing->relayTime, lineFree_);
    talkFrom_ = start;
    std::chrono::steady_clock::time_point handed{};
    std::size_t from = 0;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        auto at = start + pacing->wireTime(ends[k]);
        // A FIFO's bytes short of its trigger level wait for its time-out.
        if (pacing->handOver.pieces <= 0 && (ends[k] - from) < pacing->handOver.fifo) at += pacing->wireTime(4);
        if (k > 0) at = std::max(at, handed + pacing->handOver.apart);
        at = std::max(at + jitters[k], handed);
        for (std::size_t i = from; i < ends[k]; ++i)
            paced_.push_back({at, reply[i], i + 1 == reply.size(), i + 1 == reply.size() ? LettersOf(reply) : std::string()});
        handed = at;
        from = ends[k];
    }
    lineFree_ = std::max(handed, start + pacing->wireTime(reply.size()));
    return true;
}

std::optional<std::chrono::nanoseconds> VirtualRelay::writePacedBytes()
{
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        Bytes due;
        bool ended = false;
        std::string letters;
        while (!paced_.empty() && paced_.front().due <= now) {
            due.push_back(paced_.front().byte);
            ended = paced_.front().last;
            letters = paced_.front().letters;
            paced_.pop_front();
            // A reply's end is written by itself, so that its time is its own.
            if (ended) break;
        }
        // The end is noted before its byte goes: a reader never has it sooner.
        if (ended) replyEnded(now, letters);
        if (!due.empty()) writeAll(due);
        if (paced_.empty()) return std::nullopt;
        const auto next = paced_.front().due;
        if (next - now > PacedWakeEarly)
            return std::chrono::duration_cast<std::chrono::nanoseconds>(next - now - PacedWakeEarly);
        // A timed wait ends some tens of microseconds late on a busy or virtual machine.
        // Every byte's time counts: the last makes the reply whole, and a reader may time
        // the rest of a reply from when its first bytes came. So the thread wakes that much
        // early and waits out the rest here, so that each byte reaches the terminal when
        // the line would deliver it, neither early nor late.
        while (std::chrono::steady_clock::now() < next) {
        }
    }
}

void VirtualRelay::writePending(std::chrono::steady_clock::time_point now)
{
    while (!pending_.empty()) {
        const Pending& p = pending_.front();
        if (p.held || p.until || p.due > now) return;
        replyEnded(std::chrono::steady_clock::now(), LettersOf(p.reply));
        writeAll(p.reply);
        with([&](RelayDevice& d) { d.recordSent(p.reply); });
        pending_.erase(pending_.begin());
    }
}

void VirtualRelay::run()
{
    // A paced reply's bytes are due to the microsecond: without this a timed wait of
    // this thread may end up to the default 50 us late, and the last byte of each reply
    // with it, which a benchmark would charge to the program under test.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    {
        std::lock_guard lock(mutex_);
        tid_ = ::gettid();
    }
    changed_.notify_all();
    for (;;) {
        // Only the first reply still to go can be the next written.
        int timeout = -1;
        const auto now = std::chrono::steady_clock::now();
        if (!pending_.empty() && !pending_.front().held && !pending_.front().until) {
            const auto ms = std::chrono::duration_cast<Millis>(pending_.front().due - now).count();
            timeout = static_cast<int>(std::max<long long>(0, ms));
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (const auto next = writePacedBytes()) {
            // A paced line waits to the microsecond for its next byte.
            auto wait = *next;
            if (timeout >= 0) wait = std::min<std::chrono::nanoseconds>(wait, Millis{timeout});
            const timespec ts{static_cast<time_t>(wait.count() / 1'000'000'000), static_cast<long>(wait.count() % 1'000'000'000)};
            ::ppoll(fds, 2, &ts, nullptr);
        } else {
            ::poll(fds, 2, timeout);
        }

        bool release = false;
        if (fds[1].revents & POLLIN) {
            std::uint64_t v;
            [[maybe_unused]] const auto n = ::read(wakeFd_, &v, sizeof v);
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            release = releaseRequested_;
            if (hangUpRequested_) {
                closeMaster();
                hangUpRequested_ = false;
                changed_.notify_all();
            }
        }
        if (fds[0].revents & POLLIN) handleInput();

        if (release)
            for (Pending& p : pending_) p.held = false;
        writePending(std::chrono::steady_clock::now());
        if (release) {
            {
                std::lock_guard lock(mutex_);
                releaseRequested_ = false;
            }
            changed_.notify_all();
        }
    }
}

std::vector<long long> nextFrameDelays(VirtualRelay& relay,
                                       const std::function<bool(const Bytes& frame, const Bytes& next)>& counted)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<Bytes> frames = relay.receivedFrames();
    const std::vector<Clock::time_point> heard = relay.receivedTimes();
    const std::vector<Clock::time_point> ends = relay.replyEnds();
    std::vector<long long> delays;
    for (std::size_t i = 0; i + 1 < frames.size() && i + 1 < heard.size(); ++i) {
        if (!counted(frames[i], frames[i + 1])) continue;
        const auto end = std::upper_bound(ends.begin(), ends.end(), heard[i]);
        if (end == ends.end() || *end > heard[i + 1]) continue;
        delays.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(heard[i + 1] - *end).count());
    }
    std::sort(delays.begin(), delays.end());
    return delays;
}

} // namespace relaytest
