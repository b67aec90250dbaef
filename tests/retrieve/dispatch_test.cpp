// The receive dispatcher's table and the two counting handlers, fed packets directly.
#include "link/LinkFaults.h"
#include "retrieve/CountHandlers.h"
#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"

#include <gtest/gtest.h>

using namespace retrieve;
using comms::HandlerId;
using comms::HandlerVerdict;

namespace {

// The value cast from 7 is a marker: a test sees it come back when the dispatcher really called
// this handler, and sees goOn instead where the registration had no effect.
HandlerVerdict stopAlways(comms::comms_t&, int32_t, const QByteArray&) {
    return HandlerVerdict(7);
}

// A file 11h of records of one 2-byte label and one 3-byte field, in the keyboard-file form (hex
// text, no directory row written).
QList<QByteArray> transfer(const QList<int>& recordsPerPacket) {
    // The header stays the same whatever recordsPerPacket holds; the argument shapes only the data
    // packets behind it.
    QList<QByteArray> packets{"/HDR1/11000019000000010102"
                              "03"};
    int address = 1;
    for (int n : recordsPerPacket) {
        // Each data packet leads with a four-digit hex address, a two-digit hex record count and
        // "00". For {10, 10, 5} the leads are "00010A00", "000B0A00" and "00150500".
        QByteArray p = QByteArray::number(address, 16).rightJustified(4, '0').toUpper() +
                       QByteArray::number(n, 16).rightJustified(2, '0').toUpper() + "00";
        for (int i = 0; i < n; ++i)
            p += "0001"
                 "000000";
        packets << p;
        // Addresses count records, not bytes, so the next packet starts right after the last
        // record of this one.
        address += n;
    }
    return packets;
}

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler table and lastLinkError are shared by the whole program, so both are set up
        // again before each test.
        installRetrievalHandlers();
        ct.commsType = comms::commsFile;
        ct.regno = QStringLiteral("000001");
        ct.regtype = 370;
        comms::lastLinkError = 0;
    }
    comms::comms_t ct;
};

} // namespace

TEST_F(Dispatch, NumbersOutsideTheTableAndEmptyEntries) {
    for (int16_t number : {int16_t(-1), int16_t(47), int16_t(1000)})
        EXPECT_EQ(handler_dispatch(ct, HandlerId(number), 0, "/HDR1/"), HandlerVerdict::stopTransfer)
            << number;
    // A number outside the table stops the transfer without recording an error, unlike the empty
    // entry below, which sets errNoRecordHandler.
    EXPECT_EQ(comms::lastLinkError, 0);
    EXPECT_EQ(handler_dispatch(ct, HandlerId::acceptEveryPacket, 0, "anything"), HandlerVerdict::goOn);
    EXPECT_EQ(handler_dispatch(ct, HandlerId::acceptEveryPacket, 5, {}), HandlerVerdict::goOn);

    // Registrations outlive the test, so the installed handler is kept here and put back once the
    // empty and replaced entries have been tried.
    const RecordHandler before = recordHandler(HandlerId::is_handler);
    registerRecordHandler(HandlerId::is_handler, nullptr);
    EXPECT_EQ(handler_dispatch(ct, HandlerId::is_handler, 0, "/HDR1/"),
              HandlerVerdict::stopTransfer); // sales not installed: the transfer stops
    EXPECT_EQ(comms::lastLinkError, comms::errNoRecordHandler);
    registerRecordHandler(HandlerId::is_handler, stopAlways);
    EXPECT_EQ(handler_dispatch(ct, HandlerId::is_handler, 3, {}),
              HandlerVerdict(7)); // a handler's result passes unchanged
    registerRecordHandler(HandlerId::is_handler, before);
    registerRecordHandler(HandlerId::acceptEveryPacket, stopAlways); // entry 0 is fixed
    EXPECT_EQ(handler_dispatch(ct, HandlerId::acceptEveryPacket, 0, {}), HandlerVerdict::goOn);
}

TEST_F(Dispatch, CountingHandlersOfThreePackets) {
    const QList<QByteArray> packets = transfer({10, 10, 5});
    // recordTotal may already hold a count from earlier work, so only its growth is checked; the
    // preset handler's count sits in ct and is cleared first.
    const int32_t before = recordTotal;
    for (qsizetype i = 0; i < packets.size(); ++i)
        ASSERT_EQ(handler_dispatch(ct, HandlerId::count_handler, int32_t(i), packets[i]),
                  HandlerVerdict::goOn)
            << i;
    EXPECT_EQ(recordTotal - before, 25);

    ct.recordCount = 0;
    for (qsizetype i = 0; i < packets.size(); ++i)
        ASSERT_EQ(handler_dispatch(ct, HandlerId::presetTable_handler, int32_t(i), packets[i]),
                  HandlerVerdict::goOn)
            << i;
    EXPECT_EQ(ct.recordCount, 25);
}

TEST_F(Dispatch, APacketThatDoesNotHoldItsRecordsStops) {
    QList<QByteArray> packets = transfer({3});
    // Three records make 8 + 3 * 10 = 38 characters; 34 remain while the lead still announces
    // three records.
    packets[1].chop(4);
    EXPECT_EQ(handler_dispatch(ct, HandlerId::presetTable_handler, 0, packets[0]), HandlerVerdict::goOn);
    EXPECT_EQ(handler_dispatch(ct, HandlerId::presetTable_handler, 1, packets[1]),
              HandlerVerdict::stopTransfer);
    EXPECT_NE(comms::lastLinkError, 0);
    EXPECT_EQ(handler_dispatch(ct, HandlerId::count_handler, 0, "/HDR1/11"),
              HandlerVerdict::stopTransfer); // a header the layout cannot hold
}
