/*
 * Checks two calculations on register transfers: how many packets an upload is expected to take
 * for a kind of data, a model and a transport, and how the head of a received packet is read.
 * Heads come as hex text or, on the socket transport, as raw bytes. Their layout also depends on
 * the model and on whether the scan file is a RAM area, which has a negative number.
 */
#include "linkutil/TlMiscPackets.h"

#include <gtest/gtest.h>

using namespace linkutil;

namespace {
// Sets just the three fields these functions are tested on; the rest of the session keeps its
// defaults.
runstate::comms_t session(int16_t regtype, int32_t commsType = 0, int16_t scanFile = 1) {
    runstate::comms_t ct;
    ct.regtype = regtype;
    ct.commsType = commsType;
    ct.scanFile = scanFile;
    return ct;
}
} // namespace

TEST(GetPacketsToUpload, CountsByKindAndModel) {
    // The name is matched without regard to case. The transport matters for some pairs only:
    // FunctionText on a 360 takes 3 packets over type 2 and 30 over type 0, but on an 870 it takes
    // 30 over type 2 too. A kind the model does not have counts 0.
    const QList<std::tuple<const char*, int16_t, int32_t, int16_t>> cases = {
        {"AllRam", 370, 0, 3800},
        {"allram", 370, 0, 3800},
        {"ALLRAM", 370, 0, 3800},
        {"fds", 890, 0, 60},
        {"FDS", 240, 0, 10},
        {"fds", 244, 0, 15},
        {"fds", 254, 0, 15},
        {"AllRam", 380, 0, 3000},
        {"AllRam", 380, 1, 3000},
        {"AllRam", 380, 2, 248},
        {"FunctionText", 360, 2, 3},
        {"FunctionText", 360, 0, 30},
        {"FunctionText", 870, 2, 30},
        {"PLUMenuPresets", 892, 0, 18},
        {"RomVersion", 892, 0, 3},
        {"fds", 892, 0, 0},
        {"TCPConfigData", 370, 0, 0},
        {"SRVparameters", 107, 0, 2},
        {"CondimentTables", 5800, 0, 36},
        {"Logo", 130, 0, 2},
        {"AutoKeys", 350, 0, 500},
        {"FreeKey", 5899, 0, 0},
        {"DirectKey", 872, 0, 156},
    };
    for (const auto& [who, type, transport, count] : cases) {
        SCOPED_TRACE(std::string(who) + " " + std::to_string(type));
        EXPECT_EQ(GetPacketsToUpload(QString::fromLatin1(who), session(type, transport)), count);
    }
}

TEST(GetNrecs, ReadsTheHeadOnEveryTransport) {
    int32_t nrecs = 0;
    int16_t base = 0;
    int32_t address = 0;

    auto ct = session(370, 0, 5);
    // 0012 is hex for address 18 and 03 gives three records. The base counts from 1, so 9 is the
    // first character after the eight of the head.
    ASSERT_TRUE(getNrecs(ct, "00120300" + QByteArray(6 * 3, 'A'), nrecs, base, address));
    EXPECT_EQ(address, 18);
    EXPECT_EQ(nrecs, 3);
    EXPECT_EQ(base, 9);

    ct = session(890, 0, -2);
    // Cleared before each call, so a value left by the last one cannot pass for a result.
    base = 0;
    // This model's head has ten characters: 1000 is address 4096, 0102 is 258 records, and the
    // data starts at character 11.
    ASSERT_TRUE(getNrecs(ct, "1000010200" + QByteArray(20, '0'), nrecs, base, address));
    EXPECT_EQ(address, 4096);
    EXPECT_EQ(nrecs, 258);
    EXPECT_EQ(base, 11);

    ct = session(370, 0, -1);
    base = 0;
    ASSERT_TRUE(getNrecs(ct, "00010400", nrecs, base, address));
    EXPECT_EQ(nrecs, 4);
    EXPECT_EQ(base, 9);

    ct = session(5800, 2, 1);
    base = 0;
    // Four raw bytes hold the same head: 00 12 is 18 and 01 02 is 258. The base is still 9, as if
    // the head were eight hex digits.
    ASSERT_TRUE(getNrecs(ct, QByteArray("\x00\x12\x01\x02", 4), nrecs, base, address));
    EXPECT_EQ(address, 18);
    EXPECT_EQ(nrecs, 258);
    EXPECT_EQ(base, 9);
}

TEST(GetNrecs, RefusesHeadsThatDoNotFitThePacket) {
    int32_t nrecs = 0;
    int16_t base = 0;
    int32_t address = 0;
    QString reason;

    auto ct = session(370);
    EXPECT_FALSE(getNrecs(ct, "0012", nrecs, base, address, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(getNrecs(ct, "00G20300", nrecs, base, address));
    EXPECT_FALSE(getNrecs(ct, "00ab0300", nrecs, base, address)); // register hex is upper case
    // Three records of width 6 need 18 characters after the head; 12 are refused and 18 accepted.
    ct.recordWidth = 6;
    EXPECT_FALSE(getNrecs(ct, "00120300" + QByteArray(6 * 2, 'A'), nrecs, base, address, &reason));
    EXPECT_TRUE(getNrecs(ct, "00120300" + QByteArray(6 * 3, 'A'), nrecs, base, address));

    // A RAM area of a model outside both lists has no known record position.
    ct = session(892, 0, -1);
    base = 0;
    EXPECT_FALSE(getNrecs(ct, "0000010000", nrecs, base, address, &reason));

    // Socket: a count of 0xFFFF records of 4 hex digits cannot come in 6 bytes.
    ct = session(5800, 2, 1);
    ct.recordWidth = 4;
    EXPECT_FALSE(getNrecs(ct, QByteArray("\x00\x00\xFF\xFF\x01\x02", 6), nrecs, base, address));
    // Three bytes are too few for the four-byte head.
    EXPECT_FALSE(getNrecs(ct, QByteArray("\x00\x00\x01", 3), nrecs, base, address));
}
