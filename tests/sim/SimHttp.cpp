/*
 * Plays the HTTP side of a register on a local socket. onData() runs for each batch of bytes and
 * works through the connection's buffer: first the request head, whose job is either answered at
 * once or opens a transfer, then the serial frames up to the !!EOF line. The SimRegister judges
 * jobs and stores packets, while this class keeps the raw bytes, heads and frames it received.
 */
#include "SimHttp.h"

#include "SimSocketCommon.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace sim {

// State of one connection that must last from one batch of bytes to the next, since a head or a
// frame may arrive in pieces.
struct SimHttp::Connection {
    SimWriter* out = nullptr;
    QByteArray buffer;
    bool headDone = false;
    bool sending = false;
    bool packetRefused = false;
    QByteArray job;
    int framesOfSend = 0;
};

namespace {

// The register's own check of a serial frame: STX, digit, text, checksum of digit and text, CR.
bool frameText(const QByteArray& frame, QByteArray& text) {
    // The shortest frame is STX, the digit, two checksum digits and CR. For STX, "1A", "8E", CR
    // the sum is 31h + 41h = 72h, and 72h + 8Eh = 100h has a low byte of zero, so the text is "A".
    if (frame.size() < 5 || frame[0] != 2) return false;
    const QByteArray body = frame.mid(1, frame.size() - 4);
    int sum = 0;
    for (char c : body)
        sum += uchar(c);
    const int given = readHex(frame, int(frame.size()) - 3, 2);
    if (given < 0 || ((sum + given) & 0xFF) != 0) return false;
    text = body.mid(1);
    return true;
}

QByteArray jobOf(const QByteArray& requestLine) {
    const qsizetype at = requestLine.indexOf("comms.cgi?job=");
    const qsizetype end = requestLine.lastIndexOf(" HTTP/1.0");
    if (at < 0 || end < at) return {};
    // 14 is the length of "comms.cgi?job=", so what remains is the job up to the protocol name.
    return requestLine.mid(at + 14, end - at - 14);
}

bool authorized(const QByteArray& head, const QByteArray& user, const QByteArray& password) {
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.startsWith("Authorization: Basic "))
            return QByteArray::fromBase64(l.mid(21)) == user + ":" + password;
    }
    return false;
}
} // namespace

SimHttp::SimHttp(SimRegister& r) : reg(r) {
    connect(&server, &QTcpServer::newConnection, this, &SimHttp::onConnection);
}

bool SimHttp::start() {
    return listenOnFreshLoopback(server, 80);
}

QString SimHttp::address() const {
    return server.serverAddress().toString();
}

void SimHttp::onConnection() {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        auto c = std::make_shared<Connection>();
        c->out = new SimWriter(socket, chunk);
        // The lambda holds a share of the connection state, which keeps it alive as long as the
        // socket can still signal.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, c] { onData(socket, *c); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void SimHttp::onData(QTcpSocket* socket, Connection& conn) {
    Connection* c = &conn;
    SimWriter* out = c->out;
    const QByteArray bytes = socket->readAll();
    wire += bytes;
    reg.received += bytes;
    c->buffer += bytes;
    auto reply = [&](QList<QByteArray> lines) {
        // A set status line replaces the whole answer; the cut after a number of lines comes
        // second and so applies to it too.
        if (!statusLine.isEmpty()) lines = {statusLine, QByteArray()};
        if (dropAfterLines >= 0) lines = lines.mid(0, dropAfterLines);
        QByteArray text;
        for (const QByteArray& l : lines)
            text += l + "\r\n";
        out->send(text);
        out->closeWhenSent();
    };
    if (!c->headDone) {
        const qsizetype end = c->buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = c->buffer.left(end + 4);
        // Bytes behind the head stay in the buffer, as the first frames may arrive together with
        // it.
        c->buffer.remove(0, end + 4);
        c->headDone = true;
        requests.append(head);
        if (!authorized(head, user, password)) {
            out->send("HTTP/1.0 401 Unauthorized\r\n\r\n");
            out->closeWhenSent();
            return;
        }
        c->job = jobOf(head.left(head.indexOf("\r\n")));
        reg.jobs.append(c->job);
        const SimJobKind kind = SimRegister::classify(c->job);
        if (const SimJobVerdict verdict = reg.verdictOn(c->job); verdict.refuse) {
            reply({"Return=" + QByteArray::number(verdict.httpReturn)});
            return;
        }
        if (kind == SimJobKind::Send || kind == SimJobKind::RamSend) {
            c->sending = true;
            reg.beginSend(c->job);
        } else if (kind == SimJobKind::Report) {
            reply({"Return=" + QByteArray::number(reportReturn)});
            return;
        } else {
            reply(reg.answer(c->job) + QList<QByteArray>{"Return=" + QByteArray::number(returnValue)});
            return;
        }
    }
    while (c->sending) {
        // Looked for before a frame is cut off, because this line also contains a CR and would
        // otherwise be taken for one.
        if (c->buffer.startsWith("!!EOF\r\n")) {
            c->sending = false;
            reg.endSend();
            reply({"Return=" + QByteArray::number(c->packetRefused ? 0 : returnValue)});
            return;
        }
        const qsizetype cr = c->buffer.indexOf('\r');
        // With "!!EOF" and CR received but not yet LF, there are six of seven bytes, so the loop
        // waits for the rest.
        if (cr < 0 || (c->buffer.startsWith("!!EOF") && c->buffer.size() < 7)) return;
        const QByteArray frame = c->buffer.left(cr + 1);
        c->buffer.remove(0, cr + 1);
        frames.append(frame);
        starsBeforeFrame.append(starsWritten);
        // With a value of 3, a star line is scheduled after frames 3, 6, 9 and so on.
        if (starLineEvery > 0 && ++c->framesOfSend % starLineEvery == 0)
            QTimer::singleShot(starLineDelayMs, out, [this, out] {
                out->send("*\r\n");
                ++starsWritten;
            });
        QByteArray text;
        // A frame with a bad checksum never reaches storePacket(). The transfer goes on after a
        // refusal, which shows only in the final Return=0.
        if (!frameText(frame, text) || !reg.storePacket(text)) c->packetRefused = true;
        if (reg.dropRequested) {
            socket->abort();
            return;
        }
    }
}

} // namespace sim
