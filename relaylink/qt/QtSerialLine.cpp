#include "relaylink/qt/QtSerialLine.h"

#include "platform/Messages.h"
#include "platform/ResourcePaths.h"
#include "relaylink/DeviceFrame.h"
#include "relaylink/SerialPortPaths.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <chrono>
#include <ostream>
#include <utility>
#include <grp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace relaylink {

namespace {

// One byte on the line: 10 bits (start, 8 data, stop) at 19200 baud.
constexpr auto ByteTime = std::chrono::nanoseconds(10'000'000'000LL / 19200);

// A switch back to canonical input that found bytes marked as a line of their own is
// made again after they are taken; so many times at most (each time a byte has to come
// within the few microseconds between a read that found none and the switch).
constexpr int MostSwitches = 1000;

int clampedMs(Millis timeout)
{
    const auto ms = timeout.count();
    if (ms <= 0) return 0;
    return ms > 600000 ? 600000 : static_cast<int>(ms);
}

std::string userName()
{
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_name;
    return "$USER";
}

std::string groupOf(const struct stat& st)
{
    if (const group* g = getgrgid(st.st_gid)) return g->gr_name;
    return {};
}

SerialOpenResult failure(SerialOpenError error, SerialText text, const std::string& path, const std::string& port,
                         std::string reason = {})
{
    SerialOpenResult r;
    r.error = error;
    r.text = text;
    r.path = path;
    r.port = port;
    r.reason = std::move(reason);
    return r;
}

// What stands in the way of opening the device, found before the port is touched.
SerialOpenResult precheck(const std::string& path, const std::string& label)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == EACCES) return failure(SerialOpenError::PermissionDenied, SerialText::NoAccess, path, label);
        return failure(SerialOpenError::NotFound, SerialText::Missing, path, label);
    }
    if (!S_ISCHR(st.st_mode)) return failure(SerialOpenError::NotSerial, SerialText::NotSerial, path, label);
    if (::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
        SerialOpenResult r = failure(SerialOpenError::PermissionDenied, SerialText::NoReadWrite, path, label);
        // Joining the device's group helps only when the group may read and write it;
        // else the administrator has to grant access (mode 600 root:root, say).
        const mode_t groupRights = S_IRGRP | S_IWGRP;
        r.group = (st.st_mode & groupRights) == groupRights ? groupOf(st) : std::string();
        if (!r.group.empty()) {
            r.text = SerialText::JoinGroup;
            r.user = userName();
        }
        return r;
    }
    return {};
}

} // namespace

SerialOpenError ProbeSerialDevice(const std::string& path)
{
    if (path.empty()) return SerialOpenError::NoSuchPort;
    if (const SerialOpenResult pre = precheck(path, {}); !pre) return pre.error;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
        case EBUSY: return SerialOpenError::None; // there, held open (by a link, say)
        case EACCES:
        case EPERM: return SerialOpenError::PermissionDenied;
        default: return SerialOpenError::NotFound;
        }
    }
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal ? SerialOpenError::None : SerialOpenError::NotSerial;
}

QtSerialLine::QtSerialLine() : port_(std::make_unique<QSerialPort>())
{
    // Without an event loop nothing waits on an idle port, and nothing need watch it.
    if (QCoreApplication::instance()) {
        inputWatch_ = std::make_unique<QSocketNotifier>(QSocketNotifier::Read);
        QObject::connect(inputWatch_.get(), &QSocketNotifier::activated, inputWatch_.get(), [this] { inputCame(); });
        lookTimer_ = std::make_unique<QTimer>();
        lookTimer_->setSingleShot(true);
        lookTimer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(lookTimer_.get(), &QTimer::timeout, lookTimer_.get(), [this] { lookedFromLoop(); });
    }
}

QtSerialLine::~QtSerialLine() { close(); }

SerialOpenResult QtSerialLine::open(const std::string& devicePath, const std::string& portLabel, bool holdRts)
{
    close();
    // Another device starts afresh, and so does this one once it owes nothing. The same
    // device opened again while a reply of the last open is still owed may be the same
    // relay, and that reply may come yet: what is owed stays, so that it is not taken for
    // a later request's (a reply asked before a Stop, say). What the line learnt of the
    // relay's times does not hold either way (it may have been restarted or replaced).
    lateReplies().expire(now());
    if (devicePath != lastDevice_ || !lateReplies().anyOpen()) startAfresh();
    else lateReplies().forgetTimes();
    lastDevice_ = devicePath;
    if (devicePath.empty()) return failure(SerialOpenError::NoSuchPort, SerialText::NoDevice, devicePath, portLabel);
    if (SerialOpenResult pre = precheck(devicePath, portLabel); !pre) return pre;

    port_->setPortName(QString::fromStdString(devicePath));
    if (!port_->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError e = port_->error();
        const std::string why = port_->errorString().toStdString();
        port_->clearError();
        if (e == QSerialPort::DeviceNotFoundError)
            return failure(SerialOpenError::NotFound, SerialText::GoneAway, devicePath, portLabel);
        if (e == QSerialPort::PermissionError)
            return failure(SerialOpenError::InUse, SerialText::InUse, devicePath, portLabel);
        // A character device that takes no terminal settings (/dev/null, say).
        if (e == QSerialPort::UnsupportedOperationError && ProbeSerialDevice(devicePath) == SerialOpenError::NotSerial)
            return failure(SerialOpenError::NotSerial, SerialText::NotSerial, devicePath, portLabel);
        return failure(SerialOpenError::Other, SerialText::CannotOpen, devicePath, portLabel, why);
    }
    const bool configured = port_->setBaudRate(QSerialPort::Baud19200)
        && port_->setDataBits(QSerialPort::Data8) && port_->setParity(QSerialPort::NoParity)
        && port_->setStopBits(QSerialPort::OneStop) && port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        const std::string why = port_->errorString().toStdString();
        close();
        return failure(SerialOpenError::Configure, SerialText::CannotSetUp, devicePath, portLabel, why);
    }
    // The line reads the device itself: the port's own read notifier goes off for good, so
    // that nothing else reads the device from under the line.
    for (QSocketNotifier* n : port_->findChildren<QSocketNotifier*>())
        if (n->type() == QSocketNotifier::Read) n->setEnabled(false);
    // A pseudo-terminal has no modem lines: the request fails there and that is fine.
    if (holdRts && !port_->setRequestToSend(true)) port_->clearError();
    const int fd = descriptor();
    // Input a reply at a time (ETX ends it), every byte passed as it came.
    if (!mode_.setUp(fd, ETX)) {
        const std::string why = std::strerror(errno);
        close();
        return failure(SerialOpenError::Configure, SerialText::CannotSetUp, devicePath, portLabel, why);
    }
    port_->clear(QSerialPort::AllDirections);
    struct stat device {};
    // Unix98 pseudo-terminal slaves have the majors 136 to 143.
    pseudoTerminal_ = ::fstat(fd, &device) == 0 && S_ISCHR(device.st_mode) && major(device.st_rdev) >= 136
        && major(device.st_rdev) <= 143;
    if (inputWatch_) {
        // The event loop watches a set that holds the device, not the device itself, which
        // the port's own notifiers watch at times (a second notifier on one descriptor
        // is refused).
        watchSet_ = ::epoll_create1(EPOLL_CLOEXEC);
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = fd;
        if (watchSet_ >= 0 && ::epoll_ctl(watchSet_, EPOLL_CTL_ADD, fd, &e) == 0) {
            inputWatch_->setSocket(watchSet_);
            inputWatch_->setEnabled(true);
        } else if (watchSet_ >= 0) {
            ::close(watchSet_);
            watchSet_ = -1;
        }
    }
    return {};
}

void QtSerialLine::startAfresh()
{
    // The relay of this open owes nothing and is not known yet (request numbers go on, so
    // that a number a caller kept names no request of this one).
    lateReplies().clear();
}

SerialOpenResult QtSerialLine::openPort(const platform::SettingsStore& settings, int portNumber, bool holdRts)
{
    if (portNumber < 1 || portNumber > SerialPortCount)
        return failure(SerialOpenError::NoSuchPort, SerialText::NoPortNumber, {}, portName(portNumber));
    return open(devicePathForPort(settings, portNumber), portName(portNumber), holdRts);
}

void QtSerialLine::close()
{
    if (watchSet_ >= 0) {
        inputWatch_->setEnabled(false);
        ::close(watchSet_);
        watchSet_ = -1;
    }
    input_.clear();
    handedOver_ = false;
    lastByteAt_.reset();
    writtenAt_.reset();
    replyCount_ = 0;
    begun_ = false;
    lookAt_.reset();
    if (lookTimer_) lookTimer_->stop();
    mode_.forget();
    closedItself_ = false;
    pseudoTerminal_ = false;
    if (port_->isOpen()) port_->close();
    port_->clearError();
}

bool QtSerialLine::isOpen() const { return port_->isOpen(); }

int QtSerialLine::descriptor() const { return port_->isOpen() ? static_cast<int>(port_->handle()) : -1; }

bool QtSerialLine::hungUp() const
{
    const int fd = descriptor();
    if (fd < 0) return false;
    pollfd p{fd, 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool QtSerialLine::closeIfHungUp()
{
    if (!hungUp()) return false;
    close();
    closedItself_ = true;
    return true;
}

void QtSerialLine::abandonWrite()
{
    if (closeIfHungUp()) return;
    // Left in the port, the bytes would go out with the next write, or be retried by the
    // event loop for as long as the device does not take them.
    port_->clear(QSerialPort::Output);
    port_->clearError();
}

bool QtSerialLine::write(std::span<const std::uint8_t> bytes, Millis timeout)
{
    if (!port_->isOpen()) return false;
    // The reply to this frame is another than any the line looked at.
    begun_ = false;
    lookAt_.reset();
    writtenAt_ = now();
    // An earlier frame the line still holds back (written from the runner) is stale now:
    // it goes no more.
    if (port_->bytesToWrite() > 0) port_->clear(QSerialPort::Output);
    const int fd = descriptor();
    const auto deadline = now() + timeout;
    std::size_t done = 0;
    for (;;) {
        // The frame goes to the device in one call; a device that takes it all (as one that
        // does not hold the flow back always does) costs nothing more.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        if (done == bytes.size()) {
            frameOut_ = std::chrono::steady_clock::now() + ByteTime * static_cast<long>(bytes.size());
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) break;   // the device is gone, or failed
        if (stepping_) {
            // The rest goes out from the event loop as the line takes it (the port's own
            // write notifier); nothing here waits for it.
            const auto rest = static_cast<qint64>(bytes.size() - done);
            if (port_->write(reinterpret_cast<const char*>(bytes.data() + done), rest) == rest) return true;
            break;
        }
        pollfd p{fd, POLLOUT, 0};
        const Millis left = deadline - now();
        if (left <= Millis{0} || ::poll(&p, 1, clampedMs(left)) <= 0 || (p.revents & POLLOUT) == 0) break;
    }
    abandonWrite();
    return false;
}

std::size_t QtSerialLine::readDevice(std::span<std::uint8_t> into)
{
    const int fd = descriptor();
    if (fd < 0 || into.empty()) return 0;
    std::size_t taken = 0;
    while (taken < into.size()) {
        // A read of canonical input takes one line at most (a reply up to its ETX, or
        // what is left of one that did not fit): the next is read on.
        const ssize_t n = ::read(fd, into.data() + taken, into.size() - taken);
        if (n > 0) {
            taken += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing more there: EAGAIN (or 0 from a terminal that holds no line). A failure
        // is a device that has gone (or one that failed).
        if (n < 0 && errno != EAGAIN && taken == 0) closeIfHungUp();
        break;
    }
    return taken;
}

bool QtSerialLine::waitReadable(Millis until)
{
    const int fd = descriptor();
    if (fd < 0) return false;
    // Canonical input: the terminal is readable once a line's end is in.
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, clampedMs(until - now()));
        if (r < 0 && errno == EINTR) continue;
        if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) return true;
        closeIfHungUp();
        return false;
    }
}

std::size_t QtSerialLine::read(std::span<std::uint8_t> into, Millis timeout)
{
    if (!port_->isOpen() || into.empty()) return 0;
    if (timeout > Millis{0}) {
        // A read that waits and sees no reply's end takes what came of one.
        if (!waitForInput(timeout)) handOverUnended();
    } else if (input_.empty()) {
        // On the runner, a read that does not wait does not ask the device while the frame
        // just written is still crossing the line: nothing of its reply can have come, and
        // what else came wakes the runner anyway.
        if (stepping_ && std::chrono::steady_clock::now() < frameOut_) return 0;
        takeLines();
    }
    const std::size_t n = std::min(into.size(), input_.size());
    std::copy_n(input_.begin(), n, into.begin());
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(n));
    if (input_.empty()) handedOver_ = false;
    return n;
}

void QtSerialLine::keep(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return;
    const Millis at = now();
    if (input_.empty()) inputSince_ = at;
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    lastByteAt_ = at;
    // A reply's end: the reply looked at, if any, is over; the first after a frame tells
    // how long the relay's replies take.
    if (std::find(bytes.begin(), bytes.end(), ETX) != bytes.end()) {
        begun_ = false;
        lookAt_.reset();
        if (writtenAt_) {
            replyTimes_[replyCount_++ % replyTimes_.size()] = at - *writtenAt_;
            writtenAt_.reset();
        }
    }
}

bool QtSerialLine::replyIn() const
{
    return handedOver_ || std::find(input_.begin(), input_.end(), ETX) != input_.end();
}

bool QtSerialLine::takeLines()
{
    // A read of canonical input takes whole lines: a reply up to its ETX, or the part of
    // one before a newline in its data.
    std::array<std::uint8_t, 512> chunk{};
    bool took = false;
    for (;;) {
        const std::size_t n = readDevice(chunk);
        if (n == 0) break;
        took = true;
        keep(std::span(chunk).first(n));
        if (n < chunk.size()) break;
    }
    return took;
}

std::size_t QtSerialLine::takeUnended()
{
    const int fd = descriptor();
    if (fd < 0 || !mode_.setCanonical(fd, false)) return 0;
    std::size_t taken = 0;
    std::array<std::uint8_t, 512> chunk{};
    for (int switches = 1;; ++switches) {
        // Byte by byte, the driver hands over what it holds of an unended line.
        for (;;) {
            const std::size_t n = readDevice(chunk);
            if (n == 0) break;
            keep(std::span(chunk).first(n));
            taken += n;
            if (n < chunk.size()) break;
        }
        if (!port_->isOpen() || !mode_.setCanonical(fd, true) || switches >= MostSwitches) break;
        // Bytes that came between the last read and the switch are marked by the driver
        // as a line of their own, whose last byte no canonical read returns if it is 0x00:
        // a line ready at once is taken byte by byte again (one that came after the switch
        // is taken as well as any).
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) break;
        if (!mode_.setCanonical(fd, false)) break;
    }
    return taken;
}

void QtSerialLine::handOverUnended()
{
    takeUnended();
    // The reader has all there is: nothing more to look at for it.
    begun_ = false;
    lookAt_.reset();
    if (!input_.empty()) handedOver_ = true;
}

void QtSerialLine::planLook()
{
    if (!gap_ || lookAt_ || replyIn()) return;
    const Millis at = now();
    if (begun_) {
        // A reply begun (found at an earlier wait) is looked at again soon.
        lookAt_ = at + *gap_ / 3;
        return;
    }
    // The first look comes once the reply to the frame could be whole: half the pause
    // after the frame, or a third of it after the slowest of the relay's last replies took
    // to be whole, so that a reply as prompt as those costs no look.
    const std::size_t known = std::min(replyCount_, replyTimes_.size());
    const Millis slowest = known > 0 ? *std::max_element(replyTimes_.begin(), replyTimes_.begin() + known) : Millis{0};
    lookEvery_ = std::max(*gap_ / 2, slowest + *gap_ / 3);
    lookAt_ = std::max(at, writtenAt_.value_or(at) + lookEvery_);
}

void QtSerialLine::look()
{
    lookAt_.reset();
    if (!gap_ || !port_->isOpen()) return;
    const std::size_t found = takeUnended();
    const Millis at = now();
    if (replyIn()) return;   // the reply's end came with them
    if (found > 0) {
        begun_ = true;
        foundAt_ = at;
    } else if (begun_ && at >= foundAt_ + *gap_) {
        // The reply's bytes have paused as long as its reader's rule allows (counted from
        // when they were found, no sooner than they came): what came of it is handed over.
        begun_ = false;
        if (!input_.empty()) handedOver_ = true;
        return;
    }
    if (begun_) {
        lookAt_ = std::min(at + *gap_ / 3, foundAt_ + *gap_);
    } else {
        lookEvery_ += lookEvery_ / 2;
        lookAt_ = at + lookEvery_;
    }
}

void QtSerialLine::watchForPause()
{
    planLook();
    if (!lookTimer_ || !lookAt_) return;
    lookTimer_->start(clampedMs(*lookAt_ - now()));
}

void QtSerialLine::stopWatching()
{
    if (lookTimer_) lookTimer_->stop();
    lookAt_.reset();
}

void QtSerialLine::lookedFromLoop()
{
    // A reply's end taken in meanwhile has woken the reader already.
    if (!replyIn()) look();
    if (replyIn() || !port_->isOpen()) {
        if (wakeContext_ && wake_) wake_();
        return;
    }
    watchForPause();
}

void QtSerialLine::inputCame()
{
    // The notifier comes as long as the device holds what it signalled: it is taken in
    // now (a hang-up is found by the read) and kept for the next read.
    const bool took = takeLines();
    // No try reads more than this: older bytes (noise on an idle line, for as long as it
    // lasts) go first.
    if (input_.size() > InputKept)
        input_.erase(input_.begin(), input_.end() - static_cast<std::ptrdiff_t>(InputKept));
    if (!took) closeIfHungUp();   // signalled, and nothing to read: a device that has gone
    // The reader is woken once a reply's end is in, not by the lines before it.
    if ((replyIn() || !port_->isOpen()) && wakeContext_ && wake_) wake_();
}

std::chrono::nanoseconds QtSerialLine::byteTime() const
{
    return port_->isOpen() && !pseudoTerminal_ ? std::chrono::nanoseconds(ByteTime) : std::chrono::nanoseconds{0};
}

void QtSerialLine::purgeInput()
{
    input_.clear();
    handedOver_ = false;
    begun_ = false;
    lookAt_.reset();
    // The driver's input goes too, an unended line's included.
    if (port_->isOpen()) port_->clear(QSerialPort::Input);
}

Millis QtSerialLine::now() const
{
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

void QtSerialLine::onInput(QObject* context, std::function<void()> wake)
{
    wakeContext_ = context;
    wake_ = std::move(wake);
}

bool QtSerialLine::waitForInput(Millis timeout, std::size_t /*bytes*/)
{
    // Whatever the count: a reply's end, or bytes handed over without one, and there is
    // nothing more to wait for.
    const Millis until = now() + timeout;
    for (;;) {
        if (!port_->isOpen()) return false;
        if (replyIn()) return true;
        if (lookAt_ && now() >= *lookAt_) {
            look();
            continue;
        }
        planLook();
        const Millis wake = lookAt_ ? std::min(until, *lookAt_) : until;
        if (waitReadable(wake)) {
            takeLines();
            continue;
        }
        if (now() >= until) return port_->isOpen() && replyIn();
    }
}

std::string SerialOpenMessage(const SerialOpenResult& r, const platform::StringTable& strings, int firstText)
{
    const auto say = [&](SerialText t, const std::vector<std::string>& values) {
        return platform::formatMessageText(strings.text(firstText + static_cast<int>(t)), values);
    };
    const std::string device = say(SerialText::PortDevice, {r.path, r.port});
    // The key as the settings file holds it: "COM3=" in the group "[SerialPorts]".
    const std::string setDevice = say(SerialText::SetDevice, {r.port, r.port, std::string(SerialPortGroup),
                                                               platform::settingsFile().toStdString()});
    switch (r.text) {
    case SerialText::NoPortNumber: return say(r.text, {r.port});
    case SerialText::NoDevice: return say(r.text, {r.port, setDevice});
    case SerialText::Missing: return say(r.text, {r.port, r.path, setDevice});
    case SerialText::NotSerial: return say(r.text, {device, setDevice});
    case SerialText::JoinGroup: return say(r.text, {device, r.group, r.user, r.group});
    case SerialText::CannotOpen:
    case SerialText::CannotSetUp: return say(r.text, {device, r.reason});
    default: return say(r.text, {device});
    }
}

std::ostream& operator<<(std::ostream& out, const SerialOpenResult& r)
{
    return out << "serial text " << static_cast<int>(r.text) << " (" << r.port << ", " << r.path << ", " << r.group
               << ", " << r.reason << ")";
}

} // namespace relaylink
