#pragma once

#include "SimRegister.h"

#include <QObject>
#include <QTcpServer>

// The register's socket server as the socket protocol sees it, on port 49152: binary frames of
// two length bytes, address, block, code, 0, text and a sum. A read is answered by the header
// frame and the data frames; the last data frame carries 64, and "C" (67) marks the header of the
// file's last block, after which that frame ends the read. A send is acknowledged by code 1
// frames after the job and after the last packet.
namespace sim {

struct SimFrame {
    int addressByte = 0;
    int block = 0;
    int code = 0;
    QByteArray text;
    bool sumOk = false;
};

// The register's own frame encoder.
QByteArray simSocketFrame(int addressByte, int block, int code, const QByteArray& text);

class SimSocket : public QObject {
public:
    explicit SimSocket(SimRegister& reg);
    [[nodiscard]] bool start();
    QString address() const;

    // Faults.
    bool refuseJobs = false;      // answer every job with code 130
    bool silent = false;          // take every frame and answer nothing
    int chunk = 0;                // cut what the register sends into arrivals of this many bytes
    int dropAfterFrames = -1;     // close the connection after sending this many frames
    bool endWithEndFrame = false; // end a read with an empty end frame (132) instead of the "C" mark
    int addressByte = 9;

    QList<SimFrame> framesIn; // every frame received, in order
    QByteArray wire;          // every byte received

private:
    struct Connection;
    void onConnection();
    void onData(QTcpSocket* socket, Connection& c);
    void answerRead(Connection& c, const QByteArray& job);
    void takeFrame(Connection& c, const SimFrame& f);
    void sendFrame(Connection& c, int code, const QByteArray& text);
    SimRegister& reg;
    QTcpServer server;
};

} // namespace sim
