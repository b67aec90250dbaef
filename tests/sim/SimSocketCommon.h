#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// What the HTTP and socket fronts of the simulated register share: a listening address of its
// own on 127.0.0.x-like loopback addresses, and an output queue that can cut the register's
// bytes into arrivals of a chosen size.
namespace sim {

// A loopback address that no other test of this process listens on yet, bound on `port`.
[[nodiscard]] bool listenOnFreshLoopback(QTcpServer& server, quint16 port);

// An address whose port takes no connection: its queue is full, so a connect never completes.
class SimSilentAddress {
public:
    explicit SimSilentAddress(quint16 port);
    ~SimSilentAddress();
    QString address() const { return text; }

private:
    int listener = -1;
    QList<int> fillers;
    QString text;
};

// Writes what the register sends: at once, or in pieces of `chunk` bytes one timer tick apart.
class SimWriter : public QObject {
public:
    explicit SimWriter(QTcpSocket* socket, int chunk = 0);
    void send(const QByteArray& bytes);
    void closeWhenSent(); // closes the connection once everything queued has gone out
    bool idle() const { return queue.isEmpty(); }

private:
    void writeSome();
    QTcpSocket* socket;
    int chunk;
    QByteArray queue;
    bool closeAfter = false;
    QTimer tick;
};

} // namespace sim
