/*
 * Speaks the binary socket protocol for a SimRegister that takes and gives its packets as hex
 * text. Arriving bytes pile up per connection until a frame is whole; the frame then opens a job
 * or belongs to the send in progress. A read fetches its packets from the register at once and
 * turns them into binary frames, while a send is turned back into hex packets that are stored one
 * by one. Replies leave through sendFrame, which numbers them and applies the drop fault.
 */
#include "SimSocket.h"

#include "SimSocketCommon.h"

#include <QTcpSocket>

#include <memory>

namespace sim {

struct SimSocket::Connection {
    QTcpSocket* socket = nullptr;
    SimWriter* out = nullptr;
    QByteArray buffer;
    QByteArray job;
    bool sending = false;
    bool ramSend = false;
    // Stays set once a packet of the send fails, because the verdict goes out only on a frame that
    // carries 64.
    bool refused = false;
    int block = 0;
    int framesSent = 0;
};

QByteArray simSocketFrame(int addressByte, int block, int code, const QByteArray& text) {
    // The length counts address, block, code, the 0 and the text, but neither itself nor the sum.
    // Address 9, block 1, code 1 without text gives 0 4 9 1 1 0 and the sum 15.
    const int l = int(text.size()) + 4;
    QByteArray f;
    for (int b : {l >> 8, l & 0xFF, addressByte, block & 0xFF, code, 0})
        f += char(b);
    f += text;
    int sum = 0;
    for (char c : f)
        sum += uchar(c);
    return f + char(sum & 0xFF);
}

SimSocket::SimSocket(SimRegister& r) : reg(r) {
    connect(&server, &QTcpServer::newConnection, this, &SimSocket::onConnection);
}

bool SimSocket::start() {
    return listenOnFreshLoopback(server, 49152);
}

QString SimSocket::address() const {
    return server.serverAddress().toString();
}

void SimSocket::onConnection() {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        auto c = std::make_shared<Connection>();
        c->socket = socket;
        c->out = new SimWriter(socket, chunk);
        // The lambda's shared pointer keeps the Connection alive as long as the socket, whose
        // deletion after the disconnect releases it.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, c] { onData(socket, *c); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void SimSocket::sendFrame(Connection& c, int code, const QByteArray& text) {
    if (dropAfterFrames >= 0 && c.framesSent >= dropAfterFrames) {
        c.out->closeWhenSent();
        return;
    }
    c.out->send(simSocketFrame(addressByte, ++c.block, code, text));
    ++c.framesSent;
}

void SimSocket::onData(QTcpSocket* socket, Connection& c) {
    const QByteArray bytes = socket->readAll();
    wire += bytes;
    reg.received += bytes;
    c.buffer += bytes;
    while (c.buffer.size() >= 7) {
        const int l = uchar(c.buffer[0]) * 256 + uchar(c.buffer[1]);
        // A frame takes l + 3 bytes: two of length, the l counted ones and the sum. A partial one
        // waits in the buffer for the next arrival.
        if (l < 4 || c.buffer.size() < l + 3) return;
        const QByteArray whole = c.buffer.left(l + 3);
        c.buffer.remove(0, l + 3);
        int sum = 0;
        for (qsizetype i = 0; i < whole.size() - 1; ++i)
            sum += uchar(whole[i]);
        SimFrame f{uchar(whole[2]), uchar(whole[3]), uchar(whole[4]), whole.mid(6, l - 4),
                   (sum & 0xFF) == uchar(whole.back())};
        framesIn.append(f);
        if (!silent) takeFrame(c, f);
    }
}

namespace {
// A data packet of the hex form (address, count, end flag, data) in the socket form.
QByteArray socketData(const QByteArray& hex, int countDigits) {
    // With two count digits, 00100201ABCD becomes the bytes 00 10 00 02 AB CD: the count widens to
    // two bytes and the end flag is left out.
    const int addr = readHex(hex, 0, 4), count = readHex(hex, 4, countDigits);
    QByteArray out;
    for (int b : {addr >> 8, addr & 0xFF, count >> 8, count & 0xFF})
        out += char(b);
    return out + QByteArray::fromHex(hex.mid(4 + countDigits + 2));
}
} // namespace

void SimSocket::answerRead(Connection& c, const QByteArray& job) {
    const QList<QByteArray> packets = reg.answer(job);
    const SimJobKind kind = SimRegister::classify(job);
    if (kind == SimJobKind::LoopBack || kind == SimJobKind::OnlineStatus) {
        for (qsizetype i = 0; i < packets.size(); ++i)
            sendFrame(c, i + 1 == packets.size() ? 'E' : 4, QByteArray::fromHex(packets[i]));
        return;
    }
    // Headers: each marked "C" when it is the last one of the answer and no end frame follows.
    qsizetype lastHeader = -1;
    // Found beforehand, since the mark has to go on the header before the data behind it is sent.
    for (qsizetype i = 0; i < packets.size(); ++i)
        if (packets[i].startsWith("/HDR1/")) lastHeader = i;
    // The RAM image comes without headers, its packets counted as the register counts its RAM.
    int countDigits = kind == SimJobKind::RamRead ? reg.ramCountDigits() : 2;
    for (qsizetype i = 0; i < packets.size(); ++i) {
        const QByteArray& p = packets[i];
        const bool last = i + 1 == packets.size();
        if (p.startsWith("/HDR1/")) {
            // File number 0 stands for RAM; the count width chosen here holds for the data packets
            // up to the next header.
            countDigits = readHex(p, 6, 2) == 0 ? reg.ramCountDigits() : 2;
            const bool mark = i == lastHeader && !endWithEndFrame;
            sendFrame(c, mark ? 67 : 3, "/HDR1/" + QByteArray::fromHex(p.mid(6)));
        } else {
            const bool lastOfFile = last || packets[i + 1].startsWith("/HDR1/");
            sendFrame(c, lastOfFile ? 68 : 4, socketData(p, countDigits));
        }
    }
    // An empty answer, or one that stops at a header, has no last data frame to end the read, so
    // an end frame does it.
    if (endWithEndFrame || kind == SimJobKind::RamRead || packets.isEmpty() ||
        packets.last().startsWith("/HDR1/"))
        sendFrame(c, 132, {});
}

void SimSocket::takeFrame(Connection& c, const SimFrame& f) {
    // Strips the flags 64 and 128, so 68 counts as type 4. 129 would shrink to 1, which is why the
    // end of a send is compared with the whole code.
    const int type = f.code & 63;
    if (!c.sending && type == 0) {
        c.job = f.text;
        reg.jobs.append(c.job);
        if (refuseJobs || reg.verdictOn(c.job).refuse) return sendFrame(c, 130, {});
        const SimJobKind kind = SimRegister::classify(c.job);
        if (kind == SimJobKind::Send || kind == SimJobKind::RamSend) {
            c.sending = true;
            c.refused = false;
            reg.beginSend(c.job);
            return sendFrame(c, 1, {});
        }
        // As sending stays false, what follows a report is passed over until a frame of type 0
        // opens the next job.
        if (kind == SimJobKind::Report) return sendFrame(c, 1, {});
        return answerRead(c, c.job);
    }
    if (!c.sending) return; // the program's acknowledgement at the end of a read
    if (f.code == 129) {
        reg.endSend();
        c.sending = false;
        return;
    }
    if (type == 3) {
        c.ramSend = f.text.size() > 6 && uchar(f.text[6]) == 0;
        if (!reg.storePacket("/HDR1/" + f.text.mid(6).toHex().toUpper())) c.refused = true;
    } else if ((type == 4 || type == 5) && f.text.size() >= 4) {
        // Data, or (type 5) a message of a RAM image: kept in the form a serial line carries.
        const int digits = c.ramSend || type == 5 ? reg.ramCountDigits() : 2;
        const int addr = uchar(f.text[0]) * 256 + uchar(f.text[1]);
        const int count = uchar(f.text[2]) * 256 + uchar(f.text[3]);
        const QByteArray countText = digits == 4 ? hexWord(count) : hexByte(count);
        const QByteArray hex =
            hexWord(addr) + countText + ((f.code & 64) ? "01" : "00") + f.text.mid(4).toHex().toUpper();
        if (!reg.storePacket(hex)) c.refused = true;
    } else {
        c.refused = true;
    }
    // Comes before the answer, so the program loses the line with its packet unacknowledged.
    if (reg.dropRequested) {
        c.socket->abort();
        return;
    }
    if (f.code & 64) sendFrame(c, c.refused ? 130 : 1, {});
    // A RAM image ends with its last message: no end frame follows it.
    if ((f.code & 64) && SimRegister::classify(c.job) == SimJobKind::RamSend) {
        reg.endSend();
        c.sending = false;
    }
}

} // namespace sim
