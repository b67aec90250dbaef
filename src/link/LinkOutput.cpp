#include "link/LinkOutput.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "link/LinkTiming.h"
#include "link/LinkWait.h"
#include "platform/serial/SerialControl.h"
#include "runstate/LinkFlags.h"

#include "base/ModelGroups.h"
#include "platform/socket/SocketControl.h"

#include <QSerialPort>

#include <poll.h>

namespace comms {
namespace {

// The older models take one character per write.
bool writesCharByChar(int regtype) {
    return base::modelHas(regtype, base::Ability::ramImageInHalves);
}

bool charAt(QByteArrayView job, qsizetype pos1, char c) {
    return job.size() >= pos1 && job[pos1 - 1] == c;
}

QString controlName(uint8_t c) {
    switch (c) {
    case 1:
        return QStringLiteral("<SOH>");
    case 2:
        return QStringLiteral("<STX>");
    case 3:
        return QStringLiteral("<ETX>");
    case 4:
        return QStringLiteral("<EOT>");
    case 5:
        return QStringLiteral("<ENQ>");
    case 6:
        return QStringLiteral("<ACK>");
    case 10:
        return QStringLiteral("<LF>");
    case 13:
        return QStringLiteral("<CR>");
    case 21:
        return QStringLiteral("<NAK>");
    case 23:
        return QStringLiteral("<ETB>");
    default:
        return {};
    }
}

// The port writes only while events run, so a drain wait that ends at once on the stop flag would
// leave the Stop's own burst behind, to be lost when the stopped transfer closes the port: what the
// device takes at once goes to it now, as a serial driver takes a write. A device that takes nothing
// now is left to the port's own writing: a write into it would fail.
void handOverWhatTheDeviceTakes(platform::SerialControl& port) {
    auto* serial = qobject_cast<QSerialPort*>(port.device());
    if (!serial || serial->bytesToWrite() == 0) return;
    pollfd writable{static_cast<int>(serial->handle()), POLLOUT, 0};
    if (::poll(&writable, 1, 0) == 1 && (writable.revents & POLLOUT)) (void)serial->flush();
}

} // namespace

platform::SerialControl& serialOf(runstate::comms_t& ct) {
    if (!ct.MSComm)
        base::raise(platform::SerialControl::errPortNotOpen,
                    QStringLiteral("Operation valid only when the port is open"), QStringLiteral("MSComm"));
    return *ct.MSComm;
}

void sendDataToLink(runstate::comms_t& ct, const QByteArray& msg) {
    switch (ct.commsType) {
    case runstate::commsSerial: {
        platform::SerialControl& port = serialOf(ct);
        if (writesCharByChar(ct.regtype)) {
            for (char c : msg)
                port.output(QByteArray(1, c));
        } else {
            port.output(msg);
        }
        (void)WaitForOutputToFlush(ct);
        break;
    }
    case runstate::commsWeb:
    case runstate::commsMws:
        if (ct.Winsock && !ct.socketError) ct.Winsock->sendData(msg);
        break;
    case runstate::commsFile:
        if (ct.kbdStream && ct.kbdStream->isOpen()) ct.kbdStream->writeLine(base::fromAnsi(msg));
        break;
    default:
        break;
    }
}

void flushInputBuffer(runstate::comms_t& ct) {
    switch (ct.commsType) {
    case runstate::commsSerial:
        serialOf(ct).setInBufferCount(0);
        break;
    case runstate::commsMws:
        while (ct.Winsock && ct.Winsock->bytesReceived() != 0 && !ct.socketError)
            ct.Winsock->getData();
        break;
    default:
        break;
    }
}

bool WaitForOutputToFlush(runstate::comms_t& ct) {
    platform::SerialControl* port = ct.MSComm;
    if (!port || !port->portOpen()) return false;
    bool drained = false;
    const auto done = [&] {
        if (port->faultWaiting()) return true; // a lost port or a device fault ends the wait
        drained = port->outBufferCount() == 0;
        return drained;
    };
    const WaitEnd end = waitUntil(done, linkTiming().drainLimitMs, WaitOn{}, {port->device()});
    if (end == WaitEnd::Stopped) {
        handOverWhatTheDeviceTakes(*port);
        (void)done();
    }
    return drained;
}

bool isRJEJob(QByteArrayView job) {
    return charAt(job, 2, '3');
}

bool isSendJob(QByteArrayView job) {
    if (job.size() < 3) return false;
    const QByteArrayView n = job.sliced(1, 2);
    return n == "10" || n == "92" || n == "40";
}

bool isRamSendJob(QByteArrayView job) {
    return job.size() >= 3 && job.sliced(1, 2) == "40";
}

QString fixComms(QByteArrayView s, bool decodeControlChars) {
    QString out;
    out.reserve(s.size());
    for (char ch : s) {
        const auto c = static_cast<uint8_t>(ch);
        if (c >= 32 && c <= 126) {
            out += QChar(c);
            continue;
        }
        const QString name = decodeControlChars ? controlName(c) : QString();
        out += name.isEmpty() ? QStringLiteral("<x") + QString::number(c, 16).toUpper() + QLatin1Char('>')
                              : name;
    }
    return out;
}

} // namespace comms
