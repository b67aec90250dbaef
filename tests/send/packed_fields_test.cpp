// Settings packed into the bits of one byte or word: each value that fills its bits goes out in them,
// a value one more is never sent, since it would set the setting beside it or be cut.
// The record that holds it is left out by name and the others go.
#include "link/LinkFaults.h"
#include "runstate/LinkFlags.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

enum class Sender { eans, tcpConfig, departments };

struct Case {
    const char* name;
    Sender sender;
    int regtype;
    const char* column;
    int value;
    QByteArray sent; // the packed byte or word as it reaches the register; empty: left out
};

// A record of file 0Fh: its record number, then its content from this hex digit.
constexpr int gamingFlagsAt = 2 + 12, pointsDisplayAt = 2 + 44, registerFlagsAt = 2 + 52;

struct Outcome {
    bool result = false;
    QStringList leftOut;
    QList<QByteArray> records; // of the file the packed value goes to
};

// The value in the one row that carries it, beside a row that fits: a 13-digit EAN beside PLU 123 on a
// 370, department 7 beside department 8, the register's TCP/IP settings (14 records).
Outcome sendWith(SendRig& rig, const Case& c) {
    runstate::lastLinkError = untouched;
    Outcome out;
    switch (c.sender) {
    case Sender::eans: {
        rig.file(0x11, 3, {10, 0, 3, 12});
        rig.file(0x31, 7, {9, 0, 3, 12});
        for (const char* code : {"123", "4006381333931"}) {
            QVariantMap row = coffeeProduct();
            row.insert({{"Code", code}, {"Modified", -1}, {"Delete", 0}});
            if (qstrcmp(code, "123") != 0) row.insert(c.column, c.value);
            insertRow(rig.db(), "tblPluRetail", row);
        }
        out.result = sending::sendPLUFile(rig.ct(), false, false);
        EXPECT_EQ(rig.reg().files[0x11].records.size(), 1); // the PLU goes either way
        out.records = rig.reg().files[0x31].records;
        break;
    }
    case Sender::departments:
        rig.reg().addFile(1, 1, {5, 0, 3, 5}, 0);
        rig.fdsRow(1, 1, {5, 0, 3, 5}, 50);
        for (int number : {7, 8}) {
            QVariantMap row{{"DeptNum", number}, {"Group", 3}, {"Price", 1}, {"DEPTDescription", "SALAD"}};
            if (number == 7) row.insert(c.column, c.value);
            insertRow(rig.db(), "tblDepartments", row);
        }
        out.result = sending::sendDEPTFile(rig.ct(), false);
        out.records = rig.reg().files[1].records;
        break;
    case Sender::tcpConfig:
        rig.reg().addFile(0x0F, 1, {30}, 0);
        rig.fdsRow(0x0F, 1, {30}, 14);
        insertRow(rig.db(), "tblTcpConfig", {{"RegisterNumber", rig.regno()}, {c.column, c.value}});
        out.result = sending::SendTcpConfig(rig.ct(), false);
        out.records = rig.reg().files[0x0F].records;
        break;
    }
    out.leftOut = sending::lastLeftOut();
    return out;
}

// Where the packed value stands in its record, and the record's name when it is left out.
QByteArray packedOf(const Case& c, const QByteArray& record) {
    switch (c.sender) {
    case Sender::eans:
        return record.mid(14 + 8, 2); // the program byte, after department, base quantity, KP and print
    case Sender::departments:
        return record.mid(2 + 8, 2); // the last byte of field 1: SICS beside the minus flag
    case Sender::tcpConfig: {
        const QByteArray column = c.column;
        const int at = column == "GamingPointsTab" || column == "GamingCardDigitsToDisplay" ? pointsDisplayAt
                       : column == "GamingPosnEqualSign"                                    ? registerFlagsAt
                                                                                            : gamingFlagsAt;
        return record.mid(at, 4);
    }
    }
    return {};
}

QString leftOutName(const Case& c) {
    switch (c.sender) {
    case Sender::eans:
        return "PLU 4006381333931";
    case Sender::departments:
        return "Dept 7";
    case Sender::tcpConfig:
        return "Record 2";
    }
    return {};
}

// The records of the file when every one fits: the EAN, both departments, all 14 settings records.
int recordsWhenAllFit(const Case& c) {
    return c.sender == Sender::tcpConfig ? 14 : c.sender == Sender::departments ? 2 : 1;
}

} // namespace

TEST(PackedFields, AValueTooBigForItsBitsLeavesItsRecordOutByName) {
    const Case cases[] = {
        // An EAN keeps its non-accessed-record setting in bits 0-1, below Program3to4 (bits 3-4).
        {"EAN non-accessed record 3", Sender::eans, 370, "ProgramNonAccessedRecord", 3, "83"},
        {"EAN non-accessed record 4", Sender::eans, 370, "ProgramNonAccessedRecord", 4, {}},
        {"EAN non-accessed record 8, which would be Program3to4 1",
         Sender::eans,
         370,
         "ProgramNonAccessedRecord",
         8,
         {}},
        // The TCP/IP settings' numbers have four bits each.
        {"points decimals 15", Sender::tcpConfig, 370, "GamingPointsTab", 15, "000F"},
        {"points decimals 16, which would be the accrue rounding",
         Sender::tcpConfig,
         370,
         "GamingPointsTab",
         16,
         {}},
        {"card digits 15, the top of the word", Sender::tcpConfig, 370, "GamingCardDigitsToDisplay", 15,
         "F000"},
        {"card digits 16", Sender::tcpConfig, 370, "GamingCardDigitsToDisplay", 16, {}},
        {"member price level 15", Sender::tcpConfig, 370, "GamingMemberPriceLevel", 15, "000F"},
        {"member price level 16, which would be voids redeem",
         Sender::tcpConfig,
         370,
         "GamingMemberPriceLevel",
         16,
         {}},
        {"equal sign position 15", Sender::tcpConfig, 370, "GamingPosnEqualSign", 15, "00F0"},
        {"equal sign position 16", Sender::tcpConfig, 370, "GamingPosnEqualSign", 16, {}},
        // The department type has two bits of the status byte (bits 4-5); the 107 and 160 keep only
        // the SICS flag of it, in bit 0 of the byte whose bit 1 is the minus flag.
        {"107 SICS 1", Sender::departments, 107, "ProgramSICS", 1, "01"},
        {"160 type 3, the top of its bits, a normal department there", Sender::departments, 160,
         "ProgramSICS", 3, "00"},
        {"160 type 4, which would be the clerk report flag", Sender::departments, 160, "ProgramSICS", 4, {}},
        // A negative value would set every bit above its own.
        {"EAN non-accessed record -1", Sender::eans, 370, "ProgramNonAccessedRecord", -1, {}},
        {"points decimals -1", Sender::tcpConfig, 370, "GamingPointsTab", -1, {}},
        {"107 department type -1", Sender::departments, 107, "ProgramSICS", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, c.regtype);
        const Outcome out = sendWith(rig, c);
        const bool fits = !c.sent.isEmpty();
        EXPECT_EQ(out.result, fits);
        if (fits) {
            EXPECT_EQ(runstate::lastLinkError, untouched);
            EXPECT_TRUE(out.leftOut.isEmpty());
            EXPECT_EQ(out.records.size(), recordsWhenAllFit(c));
            const QByteArray carrying = out.records.value(c.sender == Sender::tcpConfig ? 1 : 0);
            EXPECT_EQ(packedOf(c, carrying), c.sent) << carrying.constData();
            continue;
        }
        EXPECT_EQ(runstate::lastLinkError, errValueDoesNotFit);
        EXPECT_EQ(out.leftOut, QStringList{leftOutName(c)});
        // The others went, and the transfer was ended.
        EXPECT_EQ(out.records.size(), recordsWhenAllFit(c) - 1);
        if (c.sender == Sender::tcpConfig) {
            for (const QByteArray& record : out.records)
                EXPECT_NE(record.left(2), "02");
        }
        if (c.sender == Sender::departments) {
            EXPECT_TRUE(out.records.value(0).startsWith("08"));
        }
        EXPECT_TRUE(!rig.reg().sends.isEmpty() && rig.reg().sends.last().ended);
    }
}
