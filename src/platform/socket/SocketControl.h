#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

// The main window's TCP socket control over QTcpSocket: remote host and port, connect, send,
// the received data, close, and the four events the link's record takes (data arrival, error,
// send complete, send progress). States as the link counts them: 0 closed, 7 connected.
namespace platform {

class SocketControl : public QObject {
    Q_OBJECT
public:
    enum State { Closed = 0, HostLookup = 4, Connecting = 6, Connected = 7, PeerClosing = 8, Error = 9 };

    explicit SocketControl(QObject* parent = nullptr);

    void setRemoteHost(const QString& host) { remoteHostText = host; }
    void setRemotePort(int port) { remotePortNumber = port; }
    void setLocalPort(int port) { localPortNumber = port; }
    QString remoteHost() const { return remoteHostText; }
    int remotePort() const { return remotePortNumber; }

    // Starts connecting; false when the request cannot be made (the host is not an IPv4
    // address, the port is out of range, or the socket is not closed). No name lookup is done.
    [[nodiscard]] bool connectToRemote();
    int state() const;
    void sendData(const QByteArray& data);
    qint64 bytesReceived() const;
    QByteArray getData(); // everything received and not yet taken
    void close();
    QString localIP() const; // the computer's own address as the connection uses it

    QTcpSocket* device() { return &socket; } // for waits that wake on its signals

signals:
    void dataArrival(qint64 bytesTotal);
    void errorOccurred(int number, const QString& description);
    void sendComplete();
    void sendProgress(qint64 bytesSent, qint64 bytesRemaining);

private:
    void onBytesWritten(qint64 written);
    void onError(QAbstractSocket::SocketError error);

    QTcpSocket socket;
    QString remoteHostText;
    int remotePortNumber = 0;
    int localPortNumber = 0;
    bool failed = false;
    bool peerClosed = false;
};

} // namespace platform
