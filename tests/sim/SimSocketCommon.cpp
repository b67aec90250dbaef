#include "SimSocketCommon.h"

#include <QCoreApplication>

namespace sim {

bool listenOnFreshLoopback(QTcpServer& server, quint16 port) {
    static int next = 0;
    const int processPart = int(QCoreApplication::applicationPid() % 200) + 20;
    for (int tries = 0; tries < 500; ++tries, ++next) {
        const QString address =
            QStringLiteral("127.%1.%2.%3").arg(processPart).arg(next / 200).arg(next % 200 + 2);
        if (server.listen(QHostAddress(address), port)) {
            ++next;
            return true;
        }
    }
    return false;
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
