/*
 * Gives each simulated front a loopback address of its own, so that several can listen on one
 * fixed port, and shapes how their output arrives. The silent address uses the same search, then
 * replaces the found server with a raw listener whose queue it fills itself.
 */
#include "SimSocketCommon.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

bool listenOnFreshLoopback(QTcpServer& server, quint16 port) {
    static int next = 0;
    // Keeps test processes that run side by side mostly apart: process 4321 gets 141, and next =
    // 205 then yields 127.141.1.7.
    const int processPart = int(QCoreApplication::applicationPid() % 200) + 20;
    for (int tries = 0; tries < 500; ++tries, ++next) {
        const QString address =
            QStringLiteral("127.%1.%2.%3").arg(processPart).arg(next / 200).arg(next % 200 + 2);
        if (server.listen(QHostAddress(address), port)) {
            // The return skips the loop's own step, and the next search should not start at the
            // address just taken.
            ++next;
            return true;
        }
    }
    return false;
}

SimSilentAddress::SimSilentAddress(quint16 port) {
    QTcpServer probe; // finds an address of our own, then gives it to the raw listener
    if (!listenOnFreshLoopback(probe, port)) return;
    text = probe.serverAddress().toString();
    probe.close();
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, text.toLatin1().constData(), &a.sin_addr);
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 0) != 0)
        return;
    // Linux admits a connection even with a backlog of 0. Nothing here accepts, so these use up
    // the room; they are non-blocking because a surplus one would hang the constructor.
    for (int i = 0; i < 3; ++i) {
        const int f = ::socket(AF_INET, SOCK_STREAM, 0);
        fcntl(f, F_SETFL, O_NONBLOCK);
        (void)::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.append(f);
    }
}

SimSilentAddress::~SimSilentAddress() {
    for (int f : fillers)
        ::close(f);
    if (listener >= 0) ::close(listener);
}

SimWriter::SimWriter(QTcpSocket* s, int c) : QObject(s), socket(s), chunk(c) {
    tick.setInterval(2);
    connect(&tick, &QTimer::timeout, this, &SimWriter::writeSome);
}

void SimWriter::send(const QByteArray& bytes) {
    if (chunk <= 0) {
        socket->write(bytes);
        return;
    }
    queue += bytes;
    if (!tick.isActive()) tick.start();
}

void SimWriter::closeWhenSent() {
    closeAfter = true;
    // With pieces still queued, writeSome closes after the last one.
    if (queue.isEmpty()) socket->disconnectFromHost();
}

void SimWriter::writeSome() {
    socket->write(queue.left(chunk));
    queue.remove(0, chunk);
    if (!queue.isEmpty()) return;
    tick.stop();
    if (closeAfter) socket->disconnectFromHost();
}

} // namespace sim
