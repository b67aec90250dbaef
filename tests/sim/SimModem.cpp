/*
 * Plays a dial-up modem on the master end of a pseudo-terminal whose slave the program opens as
 * its serial port. Bytes read from the master go to take(), where the mode decides: command bytes
 * build AT lines, a byte during a dial aborts it, and on-line bytes go down the cable, a device
 * opened when a dialled number connects. Replies and cable data return through write(), which
 * queues them for flushPending(). Notifiers and timers drive all this, so an event loop must run.
 */
#include "SimModem.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

bool slaveClosed(int master) {
    pollfd p{master, POLLIN, 0};
    ::poll(&p, 1, 0);
    return (p.revents & POLLHUP) != 0;
}

QByteArray wordOf(DialAnswer a) {
    switch (a) {
    case DialAnswer::Busy:
        return "BUSY";
    case DialAnswer::NoDialtone:
        return "NO DIALTONE";
    case DialAnswer::NoCarrier:
        return "NO CARRIER";
    case DialAnswer::NoAnswer:
        return "NO ANSWER";
    case DialAnswer::Error:
        return "ERROR";
    case DialAnswer::OkThenNothing:
        return "OK";
    default:
        return {};
    }
}

int openCable(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    termios raw{};
    // Without raw mode the terminal would echo and rewrite bytes such as CR. A path that is no
    // terminal fails here and is used as it is.
    if (::tcgetattr(fd, &raw) == 0) {
        cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    return fd;
}

} // namespace

SimModem::SimModem(QObject* parent) : QObject(parent) {
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    int slave = -1;
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        master = -1;
        return;
    }
    slaveName = QString::fromLocal8Bit(name);
    ::close(slave); // only the program holds the slave, so its close shows here
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    reader = new QSocketNotifier(master, QSocketNotifier::Read, this);
    // Off while nobody holds the slave: the master's hang-up would keep waking it.
    reader->setEnabled(false);
    connect(reader, &QSocketNotifier::activated, this, &SimModem::onReadable);
    writer = new QSocketNotifier(master, QSocketNotifier::Write, this);
    // Enabled by flushPending() only while output waits, because a writable terminal would
    // otherwise fire it continually.
    writer->setEnabled(false);
    connect(writer, &QSocketNotifier::activated, this, &SimModem::flushPending);

    openWatch = new QTimer(this);
    openWatch->setInterval(1);
    connect(openWatch, &QTimer::timeout, this, &SimModem::watchForOpen);
    openWatch->start();

    dialTimer = new QTimer(this);
    dialTimer->setSingleShot(true);
    connect(dialTimer, &QTimer::timeout, this, &SimModem::dialOutcome);
    escapeTimer = new QTimer(this);
    escapeTimer->setSingleShot(true);
    connect(escapeTimer, &QTimer::timeout, this, &SimModem::escapeTimeUp);
    chatterTimer = new QTimer(this);
    connect(chatterTimer, &QTimer::timeout, this, &SimModem::chatter);
    sinceLastByte.start();
}

SimModem::~SimModem() {
    // The notifiers go before the descriptors they watch are closed; left to QObject's child
    // clean-up they would outlast them.
    delete reader;
    delete writer;
    delete cableReader;
    if (cable >= 0) ::close(cable);
    if (master >= 0) ::close(master);
}

// The number must match what dial() looks up: upper case, without the leading T or P. For example
// "atdt0123" looks up "0123".
void SimModem::addNumber(const QByteArray& number, DialAnswer answer, const QString& cablePath,
                         const QByteArray& connectText) {
    phoneBook.insert(number, {answer, cablePath, connectText});
}

// While nobody holds the slave the master reports a hang-up; its end means the program opened it.
void SimModem::watchForOpen() {
    if (!slaveClosed(master)) portOpened();
}

void SimModem::portOpened() {
    openWatch->stop();
    portOpen = true;
    reader->setEnabled(true);
    if (faults.outputNeverRead) holdFlow();
}

// The program closed its port: DTR dropped. A call, or a dial in progress, ends with it.
void SimModem::portClosed() {
    reader->setEnabled(false);
    writer->setEnabled(false);
    // Output the program never took must not reach whoever opens the port next. The echo and quiet
    // settings do outlast the close.
    pendingOut.clear();
    portOpen = false;
    ++drops;
    line.clear();
    if (mode != Mode::Command || cable >= 0) hangUp();
    openWatch->start();
}

// Stops the slave's output, as a modem holding CTS off would: the program's writes stay unsent.
void SimModem::holdFlow() {
    // The program already holds the slave, so closing this second descriptor causes no hang-up,
    // and the stop stays in force on the terminal.
    const int fd = ::open(slaveName.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return;
    ::tcflow(fd, TCOOFF);
    ::close(fd);
}

void SimModem::onReadable() {
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n > 0) {
            take(QByteArray(chunk, n));
            continue;
        }
        // On Linux a master whose slave has been closed fails with EIO; one with nothing to read
        // gives EAGAIN and just ends the loop.
        if (n < 0 && errno == EIO) portClosed();
        break;
    }
}

void SimModem::take(const QByteArray& bytes) {
    input += bytes;
    if (faults.noModem) return;
    if (mode == Mode::OnLine) {
        takeOnLine(bytes);
        return;
    }
    for (char c : bytes) {
        if (mode == Mode::Dialling) { // any character aborts a dial
            dialTimer->stop();
            chatterTimer->stop();
            mode = Mode::Command;
            result("NO CARRIER");
            // The aborting byte is used up, but those after it are command input: "AT\r" sent
            // during a dial leaves the line "T", which runLine() ignores.
            continue;
        }
        takeCommandByte(c);
    }
    sinceLastByte.restart();
}

void SimModem::takeCommandByte(char c) {
    // Echo comes before the line runs, so the carriage return that ends ATE0 is still echoed.
    if (echo) write(QByteArray(1, c));
    if (c == kLf) return;
    if (c == kCr) {
        const QByteArray done = line;
        line.clear();
        if (!done.isEmpty()) runLine(done);
        return;
    }
    line += c;
    if (line.toUpper().endsWith("AT&F.")) { // the Netcomm factory reset needs no carriage return
        const QByteArray done = line;
        line.clear();
        runLine(done);
    }
}

void SimModem::runLine(const QByteArray& raw) {
    lines.append(raw);
    const QByteArray upper = raw.toUpper();
    const qsizetype at = upper.indexOf("AT");
    if (at < 0) return; // not a command: a modem ignores it
    const QByteArray body = upper.mid(at + 2);
    // One refused text anywhere fails the whole line before any of it runs. Entries must be upper
    // case, as body is.
    for (const QByteArray& bad : rejected)
        if (body.contains(bad)) {
            result("ERROR");
            return;
        }
    if (runCommands(body)) result("OK");
}

// Runs the commands of one line; false when the line's result comes later (a dial).
bool SimModem::runCommands(const QByteArray& body) {
    qsizetype i = 0;
    // Takes the number after a command letter, empty if there is none: a bare E turns echo on and
    // a bare Q turns quiet off.
    auto digits = [&] {
        QByteArray d;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            d += body[i++];
        return d;
    };
    while (i < body.size()) {
        const char c = body[i++];
        switch (c) {
        case 'D':
            dial(body.mid(i));
            return false;
        case 'E':
            echo = digits() != "0";
            break;
        case 'Q':
            quiet = digits() == "1";
            break;
        case 'Z':
            digits();
            echo = true;
            quiet = false;
            break;
        case 'H':
            digits();
            if (cable >= 0 || mode == Mode::OnLineCommand) hangUp();
            break;
        case 'O':
            if (cable >= 0) {
                mode = Mode::OnLine;
                // CONNECT is this line's result, so no OK may follow it.
                result("CONNECT");
                return false;
            }
            break;
        case '&':
            if (i < body.size()) {
                const char what = body[i++];
                if (what == 'F' && i < body.size() && body[i] == '.') ++i;
                if (what == 'F') echo = true;
                digits();
            }
            break;
        case '+':
        case 'S':
            // The semicolon itself falls to the default case: in "S0=0;E0" the scan skips "0=0",
            // and E0 then runs as a command.
            while (i < body.size() && body[i] != ';')
                ++i; // a register or extended command takes the rest of its part
            break;
        default:
            digits();
            break;
        }
    }
    return true;
}

void SimModem::dial(const QByteArray& rest) {
    QByteArray number = rest.trimmed();
    if (number.startsWith('T') || number.startsWith('P')) number = number.mid(1);
    numbers.append(number);
    pendingNumber = number;
    mode = Mode::Dialling;
    // RING then repeats with no outcome until a byte aborts the dial or the port closes.
    if (faults.endlessReplies) {
        chatterTimer->start(timing.chatterMs);
        return;
    }
    dialTimer->start(timing.dialDelayMs);
}

void SimModem::dialOutcome() {
    const auto it = phoneBook.constFind(pendingNumber);
    const Entry entry = it != phoneBook.constEnd() ? *it : Entry{DialAnswer::NoCarrier, {}, {}};
    if (entry.answer == DialAnswer::Silence) return; // still "dialling" until a character aborts it
    mode = Mode::Command;
    if (entry.answer != DialAnswer::Connect) {
        result(wordOf(entry.answer));
        return;
    }
    cable = openCable(entry.cablePath);
    if (cable < 0) {
        result("NO CARRIER");
        return;
    }
    cableReader = new QSocketNotifier(cable, QSocketNotifier::Read, this);
    connect(cableReader, &QSocketNotifier::activated, this, &SimModem::onCableReadable);
    // Cable bytes arrive only through the event loop, so without an answer delay or a split the
    // connect text goes out ahead of them.
    result(entry.connectText);
    mode = Mode::OnLine;
    sinceLastByte.restart();
}

void SimModem::chatter() {
    write("\r\nRING\r\n");
}

// On line every byte goes down the cable, except an escape: "+++" with the guard time before and after.
void SimModem::takeOnLine(const QByteArray& bytes) {
    for (char c : bytes) {
        // Only the first plus needs quiet before it; the next two count because one is already
        // held. After "+++" a further byte within the guard time cancels the escape and sends all
        // four down the cable, so a fourth plus yields "++++".
        const bool quietBefore = sinceLastByte.elapsed() >= timing.guardMs;
        sinceLastByte.restart();
        if (c == '+' && (quietBefore || !pluses.isEmpty()) && pluses.size() < 3) {
            pluses += c;
            if (pluses.size() == 3) escapeTimer->start(timing.guardMs);
            continue;
        }
        escapeTimer->stop();
        QByteArray pass = pluses + c;
        pluses.clear();
        if (cable >= 0) (void)::write(cable, pass.constData(), pass.size());
    }
}

// The call stays up: the cable remains open for O to resume or H to end.
void SimModem::escapeTimeUp() {
    pluses.clear();
    ++escapesTaken;
    mode = Mode::OnLineCommand;
    result("OK");
}

void SimModem::onCableReadable() {
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(cable, chunk, sizeof chunk);
        if (n <= 0) break;
        // Outside on-line mode the bytes are read and dropped, which keeps the notifier from
        // firing again for them.
        if (mode == Mode::OnLine) write(QByteArray(chunk, n));
    }
}

// Sends no result itself, so a caller that needs one adds it: OK after H, NO CARRIER when the far
// end hangs up.
void SimModem::hangUp() {
    delete cableReader;
    cableReader = nullptr;
    if (cable >= 0) ::close(cable);
    cable = -1;
    dialTimer->stop();
    chatterTimer->stop();
    escapeTimer->stop();
    pluses.clear();
    mode = Mode::Command;
}

void SimModem::farEndHangsUp() {
    if (cable < 0) return;
    hangUp();
    result("NO CARRIER");
}

void SimModem::pullCable() {
    if (master < 0) return;
    reader->setEnabled(false);
    writer->setEnabled(false);
    openWatch->stop();
    pendingOut.clear();
    // Results still waiting on a timer reach write(), which drops them because of this. The open
    // watch is not restarted, so the port stays gone.
    portOpen = false;
    ::close(master);
    master = -1;
    if (mode != Mode::Command || cable >= 0) hangUp();
}

// Verbose results: CR LF, the word, CR LF.
void SimModem::result(const QByteArray& word) {
    if (quiet || word.isEmpty()) return;
    QByteArray text = QByteArray("\r\n") + word + "\r\n";
    if (faults.highBits)
        for (char& c : text)
            c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    // Captures the text by value, since it may run after result() has returned. Passing this as
    // the timers' context cancels them if the modem is destroyed. When split, "\r\nOK\r\n" goes as
    // "\r\nO" and, after the gap, "K\r\n".
    auto send = [this, text] {
        if (!faults.splitResults) {
            write(text);
            return;
        }
        const qsizetype half = text.size() / 2;
        write(text.left(half));
        const QByteArray rest = text.mid(half);
        QTimer::singleShot(timing.splitGapMs, this, [this, rest] { write(rest); });
    };
    if (timing.answerDelayMs > 0)
        QTimer::singleShot(timing.answerDelayMs, this, send);
    else
        send();
}

void SimModem::write(const QByteArray& bytes) {
    if (!portOpen || bytes.isEmpty()) return;
    output += bytes;
    pendingOut += bytes;
    flushPending();
}

void SimModem::flushPending() {
    while (!pendingOut.isEmpty()) {
        // May take only part; the rest stays queued for the writer notifier.
        const ssize_t n = ::write(master, pendingOut.constData(), pendingOut.size());
        if (n <= 0) break;
        pendingOut.remove(0, n);
    }
    writer->setEnabled(portOpen && !pendingOut.isEmpty());
}

} // namespace sim
