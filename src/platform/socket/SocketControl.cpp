/*
 * Wraps one QTcpSocket, passing its signals on as the control's own events and its state as the
 * numbers the link counts in. Two flags, failed and peerClosed, remember how a connection ended
 * after the socket itself has gone back to unconnected. The socket's signals set them, state()
 * reads them and close() clears them, so after an error or a dropped connection connectToRemote()
 * refuses until close() has been called.
 */
#include "platform/socket/SocketControl.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace platform {

SocketControl::SocketControl(QObject* parent) : QObject(parent) {
    connect(&socket, &QTcpSocket::readyRead, this, [this] { emit dataArrival(socket.bytesAvailable()); });
    connect(&socket, &QTcpSocket::bytesWritten, this, &SocketControl::onBytesWritten);
    connect(&socket, &QTcpSocket::errorOccurred, this, &SocketControl::onError);
    connect(&socket, &QTcpSocket::disconnected, this, [this] { peerClosed = true; });
}

bool SocketControl::connectToRemote() {
    QHostAddress address;
    if (state() != Closed || !address.setAddress(remoteHostText) ||
        address.protocol() != QAbstractSocket::IPv4Protocol || remotePortNumber <= 0 ||
        remotePortNumber > 65535)
        return false;
    failed = peerClosed = false;
    if (localPortNumber > 0) socket.bind(QHostAddress::AnyIPv4, quint16(localPortNumber));
    socket.connectToHost(address, quint16(remotePortNumber));
    return true;
}

int SocketControl::state() const {
    if (failed) return Error;
    switch (socket.state()) {
    case QAbstractSocket::HostLookupState:
        return HostLookup;
    case QAbstractSocket::ConnectingState:
        return Connecting;
    case QAbstractSocket::ConnectedState:
        return Connected;
    case QAbstractSocket::ClosingState:
        return PeerClosing;
    // An unconnected socket lands here: 8 if its last connection was dropped, 0 if there was none
    // or close() has run since.
    default:
        return peerClosed ? PeerClosing : Closed;
    }
}

void SocketControl::sendData(const QByteArray& data) {
    if (socket.state() == QAbstractSocket::ConnectedState) socket.write(data);
}

qint64 SocketControl::bytesReceived() const {
    return socket.bytesAvailable();
}

QByteArray SocketControl::getData() {
    return socket.readAll();
}

void SocketControl::close() {
    socket.abort();
    // Cleared after abort(), which can emit disconnected at once and so set peerClosed; in the
    // other order state() would give 8 instead of 0.
    failed = peerClosed = false;
}

QString SocketControl::localIP() const {
    if (socket.state() == QAbstractSocket::ConnectedState) return socket.localAddress().toString();
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return QStringLiteral("127.0.0.1");
}

void SocketControl::onBytesWritten(qint64 written) {
    const qint64 remaining = socket.bytesToWrite();
    // With 1000 bytes queued and 600 gone out this reports 600 and 400; a second signal for the
    // rest reports 400 and 0, then completes.
    emit sendProgress(written, remaining);
    if (remaining == 0) emit sendComplete();
}

// A peer that closes its side is not an error: the state shows it, as the link's waits expect.
void SocketControl::onError(QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::RemoteHostClosedError) {
        peerClosed = true;
        return;
    }
    failed = true;
    emit errorOccurred(int(error), socket.errorString());
}

} // namespace platform
