/*
 * Sends and flushes over a real loopback connection, with a local server as the far end. One
 * socket serves both TCP transports in turn, so each pass has to leave no input behind for the
 * next.
 */
#include "link/LinkOutput.h"
#include "platform/socket/SocketControl.h"
#include "runstate/comms_t.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

// On the TCP/IP transports: a failed socket sends nothing; the input is discarded before a send
// on the socket protocol only, and the record's own receive buffer is left alone.
TEST(LinkOutput, SocketTransportsSendUnlessFailedAndOnlyTheSocketProtocolDiscardsInput) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress("127.0.0.5"), 0));
    platform::SocketControl socket;
    socket.setRemoteHost("127.0.0.5");
    socket.setRemotePort(server.serverPort());
    ASSERT_TRUE(socket.connectToRemote());
    // Waiting here runs the event loop, which both ends need because they live in the same thread.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return socket.state() == platform::SocketControl::Connected && server.hasPendingConnections();
    }));
    QTcpSocket* peer = server.nextPendingConnection();

    runstate::comms_t ct;
    ct.Winsock = &socket;
    ct.rxBuffer = "kept";
    for (int transport : {runstate::commsWeb, runstate::commsMws}) {
        ct.commsType = transport;
        ct.socketError = true;
        comms::sendDataToLink(ct, "lost");
        ct.socketError = false;
        comms::sendDataToLink(ct, "sent");
        // Had the first text gone out, it would have arrived ahead of the second, and the read
        // below would not be exactly "sent".
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 4; })) << transport;
        EXPECT_EQ(peer->readAll(), "sent") << transport;

        peer->write("waiting");
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.bytesReceived() == 7; })) << transport;
        comms::flushInputBuffer(ct);
        // The web transport keeps the seven bytes of "waiting". They are then taken out by hand,
        // or the next pass would wait for 7 and find 14.
        EXPECT_EQ(socket.bytesReceived(), transport == runstate::commsWeb ? 7 : 0) << transport;
        (void)socket.getData();
    }
    EXPECT_EQ(ct.rxBuffer, "kept");
    socket.close();
}
