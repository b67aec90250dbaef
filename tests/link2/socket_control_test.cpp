/*
 * Runs SocketControl against a local TCP server: connecting, sending, receiving, the peer's close
 * and refused connections. Connecting and sending only start the work. Results arrive as signals
 * and state changes while the event loop runs, so the tests wait with qWaitFor before they look.
 */
#include "platform/socket/SocketControl.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

using platform::SocketControl;

TEST(SocketControl, ConnectsSendsReceivesAndReportsEvents) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress("127.0.0.3"), 0));
    SocketControl s;
    QSignalSpy arrived(&s, &SocketControl::dataArrival), complete(&s, &SocketControl::sendComplete);
    s.setRemoteHost("127.0.0.3");
    s.setRemotePort(server.serverPort());
    ASSERT_TRUE(s.connectToRemote());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return s.state() == SocketControl::Connected && server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    EXPECT_EQ(s.localIP(), "127.0.0.1");

    s.sendData("job");
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() > 0 && peer->bytesAvailable() == 3; }));
    EXPECT_EQ(peer->readAll(), "job");
    // The length is given because the data starts with a zero byte, at which a plain string would
    // end.
    peer->write(QByteArray("\x00\x04reply", 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.bytesReceived() == 7; }));
    // TCP may deliver the 7 bytes in pieces, so more than one arrival event is allowed.
    EXPECT_GE(arrived.count(), 1);
    EXPECT_EQ(s.getData(), QByteArray("\x00\x04reply", 7));

    peer->close(); // the peer's close is not an error; the state tells
    // Attached in time, since the close is noticed only once qWaitFor runs the event loop.
    QSignalSpy errors(&s, &SocketControl::errorOccurred);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.state() == SocketControl::PeerClosing; }));
    EXPECT_EQ(errors.count(), 0);
    s.close();
    EXPECT_EQ(s.state(), SocketControl::Closed);
}

TEST(SocketControl, RefusedConnectIsAnErrorEventAndBadHostsAreRefused) {
    SocketControl s;
    QSignalSpy errors(&s, &SocketControl::errorOccurred);
    s.setRemoteHost("127.0.0.4");
    s.setRemotePort(1); // nothing listens there
    // True means only that the attempt began; the refusal comes later as an error event. A host
    // name or a port above 65535 fails at once.
    ASSERT_TRUE(s.connectToRemote());
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.count() > 0; }));
    EXPECT_EQ(s.state(), SocketControl::Error);
    s.close();

    s.setRemoteHost("register.example");
    EXPECT_FALSE(s.connectToRemote()); // no name lookups
    s.setRemoteHost("127.0.0.4");
    s.setRemotePort(70000);
    EXPECT_FALSE(s.connectToRemote());
}
