#include "SimSerial.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

constexpr char kStx = 2, kEot = 4, kEnq = 5, kAck = 6, kCr = 13, kNak = 21;

} // namespace

QByteArray simChecksum(const QByteArray& digitAndText) {
    unsigned sum = 0;
    for (char c : digitAndText) {
        const bool allowed =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '/' || c == '-' || c == 'H' || c == 'R';
        if (!allowed) return "FF";
        sum += static_cast<unsigned char>(c);
    }
    return hexByte(static_cast<int>((256 - sum % 256) % 256));
}

QByteArray simFrame(int block, const QByteArray& text) {
    const QByteArray body = QByteArray::number(block % 10) + text;
    return kStx + body + simChecksum(body) + kCr;
}

SimSerialFront::SimSerialFront(SimRegister& r, QObject* parent) : QObject(parent), reg(r) {
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        master = slave = -1;
        return;
    }
    slaveName = QString::fromLocal8Bit(name);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SimSerialFront::onReadable);
    writeNotifier = new QSocketNotifier(master, QSocketNotifier::Write, this);
    writeNotifier->setEnabled(false);
    connect(writeNotifier, &QSocketNotifier::activated, this, &SimSerialFront::flushPending);
}

SimSerialFront::~SimSerialFront() {
    delete notifier;
    delete writeNotifier;
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
}

// Closing the master hangs the line up: the program's end reads nothing and cannot write.
// Called from the notifiers' own handlers, so they are only switched off here.
void SimSerialFront::hangUp() {
    notifier->setEnabled(false);
    writeNotifier->setEnabled(false);
    ::close(master);
    master = -1;
    pendingOut.clear();
}

void SimSerialFront::onReadable() {
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0) break;
        inbuf.append(chunk, n);
        reg.received.append(chunk, n);
    }
    process();
}

void SimSerialFront::write(const QByteArray& bytes) {
    if (master < 0 || bytes.isEmpty()) return;
    written += bytes;
    pendingOut += bytes;
    flushPending();
}

// Writes what the pty takes now; the rest waits for the program to read.
void SimSerialFront::flushPending() {
    while (!pendingOut.isEmpty()) {
        const ssize_t n = ::write(master, pendingOut.constData(), pendingOut.size());
        if (n <= 0) break;
        pendingOut.remove(0, n);
    }
    writeNotifier->setEnabled(isOpen() && !pendingOut.isEmpty());
}

void SimSerialFront::reply(char c) {
    if (c == kAck) write(faults.junkBeforeAck);
    if (c == kNak) ++naks;
    write(QByteArray(1, c));
}

void SimSerialFront::writeFrame(const QByteArray& frame) {
    if (!faults.splitFrames) {
        write(frame);
        return;
    }
    const qsizetype half = frame.size() / 2;
    write(frame.left(half));
    const QByteArray rest = frame.mid(half);
    QTimer::singleShot(30, this, [this, rest] { write(rest); });
}

// EOT EOT EOT, six digits, ENQ. Everything in front of it is line noise to the register.
bool SimSerialFront::takeBurst() {
    const qsizetype enq = inbuf.indexOf(kEnq);
    if (enq < 0) return false;
    const QByteArray before = inbuf.left(enq);
    inbuf.remove(0, enq + 1);
    if (before.size() < 9 || !reg.isAddressedBy(before) || !before.chopped(6).endsWith(QByteArray(3, kEot)))
        return true; // not addressed to this register
    ++bursts;
    if (faults.hangUpAtFrame == 0) {
        hangUp();
        return true;
    }
    if (faults.deadLine) return true;
    if (faults.silentBursts > 0) {
        --faults.silentBursts;
        return true;
    }
    if (faults.eotBursts) {
        reply(kEot);
        return true;
    }
    if (faults.nakBursts > 0) {
        --faults.nakBursts;
        reply(kNak);
        return true;
    }
    reply(kAck);
    state = State::Addressed;
    firstFrame = true;
    return true;
}

// A frame from STX to CR; `good` when its checksum holds.
bool SimSerialFront::takeFrame(QByteArray& text, bool& good) {
    const qsizetype cr = inbuf.indexOf(kCr);
    if (cr < 0) return false;
    const QByteArray frame = inbuf.left(cr + 1);
    inbuf.remove(0, cr + 1);
    good = frame.size() >= 5 && frame[0] == kStx && frame[1] >= '0' && frame[1] <= '9';
    if (good) {
        const QByteArray body = frame.mid(1, frame.size() - 4);
        good = simChecksum(body) == frame.mid(frame.size() - 3, 2);
        text = body.mid(1);
    }
    return true;
}

// Three EOT, this register's number, ENQ, whole at the front of the input: the program starts
// over, whatever the register was in the middle of (a stop puts one such burst on the line). An
// EOT that ends a send and a burst right behind it have four EOT in a row and are not this.
bool SimSerialFront::burstAtFront() const {
    if (inbuf.size() < 10 || !inbuf.startsWith(QByteArray(3, kEot)) || inbuf[3] == kEot) return false;
    const qsizetype enq = inbuf.indexOf(kEnq);
    return enq >= 9 && reg.isAddressedBy(inbuf.left(enq));
}

void SimSerialFront::process() {
    // A hook of a test (a hold on a packet) may let the program write while a frame is being
    // handled: the register reads that only after it has answered the frame.
    if (processing) return;
    processing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{processing};
    while (!inbuf.isEmpty() && isOpen()) {
        if (dropped || (faults.deadLine && state != State::Idle && state != State::Finished)) {
            inbuf.clear();
            return;
        }
        if (state != State::Idle && state != State::Finished && burstAtFront()) state = State::Idle;
        switch (state) {
        case State::Idle:
        case State::Finished:
            if (!takeBurst()) return;
            break;
        case State::Addressed:
        case State::Receiving: {
            const char c = inbuf[0];
            if (c == kEot) {
                inbuf.remove(0, 1);
                const SimJobKind kind = SimRegister::classify(currentJob);
                if (state == State::Receiving && (kind == SimJobKind::Send || kind == SimJobKind::RamSend))
                    reg.endSend();
                state = State::Idle;
                break;
            }
            if (c != kStx) {
                inbuf.remove(0, 1);
                break;
            }
            QByteArray text;
            bool good = false;
            if (!takeFrame(text, good)) return;
            if (++frames == faults.hangUpAtFrame) {
                hangUp();
                return;
            }
            if (!good) {
                reply(kNak);
                break;
            }
            if (faults.nakFrames > 0) {
                --faults.nakFrames;
                reply(kNak);
                break;
            }
            onFrame(text);
            break;
        }
        case State::AwaitEot: {
            const char c = inbuf[0];
            inbuf.remove(0, 1);
            if (c != kEot) break;
            if (faults.noEnq) {
                state = State::Idle;
                break;
            }
            reply(kEnq);
            state = State::AwaitFirstAck;
            break;
        }
        case State::AwaitFirstAck:
        case State::Sending: {
            const char c = inbuf[0];
            inbuf.remove(0, 1);
            onAnswer(c);
            break;
        }
        }
    }
}

void SimSerialFront::onFrame(const QByteArray& text) {
    if (firstFrame) {
        firstFrame = false;
        currentJob = text;
        reg.jobs.append(text);
        if (faults.refuseJob || reg.verdictOn(text).refuse) {
            reply(kEot);
            state = State::Idle;
            return;
        }
        const SimJobKind kind = SimRegister::classify(text);
        if (kind == SimJobKind::Send || kind == SimJobKind::RamSend) {
            reg.beginSend(text);
            state = State::Receiving;
        } else if (kind == SimJobKind::Report) {
            state = State::Receiving; // the program ends with EOT
        } else {
            outgoing = reg.answer(text);
            next = 0;
            state = State::AwaitEot;
        }
        reply(kAck);
        return;
    }
    if (state != State::Receiving) return;
    if (text.startsWith("/HDR1/") && faults.refuseHeader) {
        reply(kEot);
        state = State::Idle;
        return;
    }
    const bool stored = reg.storePacket(text);
    if (reg.dropRequested) {
        dropped = true; // the line goes dead in the middle of the send
        return;
    }
    reply(stored ? kAck : kNak);
}

// The program's answer to what the register sent: ACK draws the next packet, NAK the same again.
void SimSerialFront::onAnswer(char c) {
    if (c == kEot) {
        state = State::Idle; // the program broke off
        return;
    }
    if (c != kAck && c != kNak) return;
    if (c == kNak && faults.eotOnNak) {
        write(QByteArray(1, kEot));
        state = State::Finished;
        return;
    }
    if (state == State::AwaitFirstAck) {
        state = State::Sending;
        sendPacket(false);
        return;
    }
    if (c == kAck && next == faults.repeatPacket && repeatsDone == 0) {
        ++repeatsDone;
        sendPacket(true);
        return;
    }
    if (c == kAck) ++next;
    if (c == kAck && next == faults.hangUpAfterPackets) {
        hangUp();
        return;
    }
    sendPacket(c == kNak);
}

void SimSerialFront::sendPacket(bool again) {
    (void)again;
    if (next >= outgoing.size()) {
        write(QByteArray(1, kEot));
        state = State::Finished;
        return;
    }
    if (faults.dropAfterPackets >= 0 && next >= faults.dropAfterPackets) {
        dropped = true;
        return;
    }
    if (next == faults.silentPacket && silencesDone == 0) {
        ++silencesDone;
        return;
    }
    if (!again && reg.onAnswerPacket) reg.onAnswerPacket(currentJob, static_cast<int>(next));
    QByteArray frame = simFrame(static_cast<int>(next % 10), outgoing[next]);
    if (next == faults.badChecksumPacket && badChecksumsSent == 0) {
        ++badChecksumsSent;
        frame[frame.size() - 2] = frame[frame.size() - 2] == '0' ? '1' : '0';
    }
    if (next == faults.partialPacket && partialsDone == 0) {
        ++partialsDone;
        write(frame.left(frame.size() / 2));
        return;
    }
    writeFrame(frame);
}

} // namespace sim
