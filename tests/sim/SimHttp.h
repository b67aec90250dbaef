#pragma once

#include "SimRegister.h"

#include <QObject>
#include <QTcpServer>

// The register's TCP/IP interface as the HTTP transport sees it: "comms.cgi?job=" requests with
// Basic authentication on port 80; data lines then "Return=" in reply, no status line on success;
// a send job's FDS header and packets as serial frames ended by "!!EOF".
namespace sim {

class SimHttp : public QObject {
public:
    explicit SimHttp(SimRegister& reg);
    [[nodiscard]] bool start(); // listens on a loopback address of its own
    QString address() const;

    QByteArray user = "admin";
    QByteArray password = "secret";

    // Faults.
    int returnValue = 1;     // the number after "Return=" of a read or a send
    int reportReturn = 1;    // the number after "Return=" of a report job
    int chunk = 0;           // cut every reply into arrivals of this many bytes
    int dropAfterLines = -1; // close the connection after this many reply lines
    QByteArray statusLine;   // sent in place of the reply, e.g. "HTTP/1.0 500 Error"
    // Synchronous mode: in a send, a star line "*" after every starLineEvery frames, written
    // starLineDelayMs after the frame that asks for it.
    int starLineEvery = 0;
    int starLineDelayMs = 0;

    QList<QByteArray> requests;  // every request head as received
    QList<QByteArray> frames;    // every serial frame of a send job, as received
    QList<int> starsBeforeFrame; // for each of those frames, the star lines written before it came
    QByteArray wire;             // every byte received

private:
    void onConnection();
    struct Connection;
    void onData(QTcpSocket* socket, Connection& c);
    SimRegister& reg;
    QTcpServer server;
    int starsWritten = 0;
};

} // namespace sim
