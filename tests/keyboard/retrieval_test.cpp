#include "keyboard/Keyboard.h"
#include "keyboard/KeyboardRetrieval.h"
#include "keyboard_helpers.h"
#include "link/CommsResult.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

uchar fixtureByte(const QByteArray& table, int at) {
    return uchar(table[at]);
}

QVariantList freeKeyRow(KeyboardRig& rig, int size, int screen, int key) {
    const QList<QVariantList> rows = rig.all(
        QStringLiteral("SELECT Xpos, Ypos, Height, Width, DataHeight, DataWidth, SKSN, AttributeIndex, "
                       "RegType FROM FreeKey5800 WHERE RegisterNumber = ? AND KeySize = %1 AND "
                       "KeyBoard = %2 AND Keye = %3")
            .arg(size)
            .arg(screen)
            .arg(key));
    return rows.value(0);
}

// What the fixture's record K holds, read from its bytes as the register keeps them.
QVariantList expectedFreeKey(const sim::Keyboard5800& kb, int k) {
    const QByteArray& b = kb.freeKeys;
    QVariantList row;
    for (int i = 0; i < 6; ++i)
        row << fixtureByte(b, 10 * k + i);
    row << 256 * fixtureByte(b, 10 * k + 6) + fixtureByte(b, 10 * k + 7);
    row << 256 * fixtureByte(b, 10 * k + 8) + fixtureByte(b, 10 * k + 9);
    row << 5800;
    return row;
}

QString text(const QVariantList& row) {
    QStringList out;
    for (const QVariant& v : row)
        out << (v.isNull() ? QStringLiteral("Null") : v.toString());
    return out.join(u',');
}

QString text(const QList<QVariantList>& rows) {
    QVariantList all;
    for (const QVariantList& r : rows)
        all += r;
    return text(all);
}

} // namespace

class KeyboardRetrieval : public testing::TestWithParam<int> {};

// A whole keyboard in packets of 990 characters, which cut key records, names and attribute records
// anywhere: every unit becomes its row.
TEST_P(KeyboardRetrieval, WholeKeyboardIntoItsTables) {
    const sim::Keyboard5800 kb = sim::wholeKeyboard5800();
    KeyboardRig rig(GetParam(), 5800, kb);
    ASSERT_TRUE(rig.retrieveSection()) << CommsResultWindow::instance().text().toStdString();

    EXPECT_EQ(rig.rows("FreeKey5800"), 3564);
    EXPECT_EQ(rig.rows("KeySize5800"), 24);
    EXPECT_EQ(rig.rows("KeyboardName5800"), 22);
    EXPECT_EQ(rig.rows("KeyAttribute5800"), 569);
    EXPECT_EQ(rig.rows("DirectKey5800"), 24);
    EXPECT_GT(rig.rows("fds"), 0); // the directory read again
    // Record 39 at byte 390, record 49 split over the first two packets, 1782 the first of key size 1.
    EXPECT_EQ(text(freeKeyRow(rig, 0, 0, 39)), text(expectedFreeKey(kb, 39)));
    EXPECT_EQ(text(freeKeyRow(rig, 0, 0, 49)), text(expectedFreeKey(kb, 49)));
    EXPECT_EQ(text(freeKeyRow(rig, 1, 0, 0)), text(expectedFreeKey(kb, 1782)));
    EXPECT_EQ(text(freeKeyRow(rig, 1, 21, 80)), text(expectedFreeKey(kb, 3563)));
    EXPECT_EQ(
        rig.all("SELECT Data FROM KeySize5800 WHERE RegisterNumber = ? AND Address = 23").value(0).value(0),
        uchar(kb.keySizes[23]));
    EXPECT_EQ(rig.all("SELECT Description FROM KeyboardName5800 WHERE RegisterNumber = ? AND KeyBoard = 21")
                  .value(0)
                  .value(0)
                  .toString(),
              QStringLiteral("SCREEN 22"));
    EXPECT_EQ(text(rig.all("SELECT Attribute, KeyName FROM KeyAttribute5800 WHERE RegisterNumber = ? AND "
                           "AttributeIndex = 568")
                       .value(0)),
              QStringLiteral("168,ATTR 568"));
    // Key 1 stands in both blocks; key 2 holds departments, key 3 nothing.
    EXPECT_EQ(
        text(rig.all("SELECT BlockNumber, KeyPosition, RowType, CodeLevel1, CodeLevel2, CodeLevel3 FROM "
                     "DirectKey5800 WHERE RegisterNumber = ? AND KeyPosition <= 3 ORDER BY BlockNumber, "
                     "KeyPosition")),
        QStringLiteral("0,1,1,1,1,Null,0,2,0,2,2,Null,0,3,-1,Null,Null,Null,"
                       "1,1,1,1001,1001,Null,1,2,0,2,2,Null,1,3,-1,Null,Null,Null"));
    const QByteArray twenty = GetParam() == runstate::commsMws ? "/20-00/" : "/21-00/";
    EXPECT_EQ(rig.reg().jobs, (QList<QByteArray>{"/90-00/", twenty + "C3/", twenty + "CC/", twenty + "CD/",
                                                 twenty + "CE/", "/20-00/B3/"}));
}

INSTANTIATE_TEST_SUITE_P(Transports, KeyboardRetrieval, testing::ValuesIn(wireTransports),
                         [](const auto& info) { return std::string(transportName(info.param)); });

// A failed request ends the retrieval: no later file is asked for, and the Retrieve run's rollback
// gives back the register's old keyboard and directory rows.
TEST(KeyboardRetrievalFailure, OldRowsComeBack) {
    struct Case {
        const char* name;
        QByteArray job;
        enum { refuse, dropLine, stop, badLevel } fault;
        QString reason;
    } cases[] = {
        {"EOT on the key sizes", "/21-00/CC/", Case::refuse, {}},
        {"line dropped in the attributes", "/21-00/CE/", Case::dropLine, {}},
        {"Stop", "/21-00/CE/", Case::stop, QStringLiteral("User Aborted")},
        {"a level of letters", "/20-00/B3/", Case::badLevel, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Keyboard5800 kb = sim::wholeKeyboard5800();
        KeyboardRig rig(runstate::commsSerial, 5800, kb);
        ASSERT_TRUE(rig.retrieveSection()); // the old keyboard
        if (c.fault == Case::badLevel) {
            kb.directKeys[1][4] = sim::directKeyRecord(5, {"00AB12"});
            sim::installKeyboard5800(rig.reg(), kb);
        }
        rig.db().Execute("UPDATE KeyAttribute5800 SET KeyName = 'OLD' WHERE RegisterNumber = ?",
                         {rig.regno()});
        const QList<QVariantList> before = rig.everything();
        rig.reg().jobs.clear();
        if (c.fault == Case::dropLine) dropLineOnJob(rig, c.job, 3);
        rig.reg().onJob = c.fault == Case::refuse || c.fault == Case::stop
                              ? std::function([&](const QByteArray& job) {
                                    if (job == c.job && c.fault == Case::stop) runstate::bStopComms = true;
                                    return sim::SimJobVerdict{job == c.job && c.fault == Case::refuse};
                                })
                              : rig.reg().onJob;

        EXPECT_FALSE(rig.retrieveSection());
        EXPECT_EQ(rig.everything(), before);
        EXPECT_EQ(rig.reg().jobs.last(), c.job); // nothing asked for after the failed request
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(CommsResultWindow::instance().text().contains(c.reason));
        }
        runstate::bStopComms = false;
    }
}

// A register that sends one key size twice: the table's key refuses the second, and the request fails.
TEST(KeyboardRetrievalFailure, RepeatedUnitFailsTheRequest) {
    KeyboardRig rig(runstate::commsSerial);
    rig.reg().answerOverride = [&rig](const QByteArray& job) -> std::optional<QList<QByteArray>> {
        if (job != "/21-00/CC/") return std::nullopt;
        const QList<QByteArray> p = rig.reg().ramPacketsOf(0xCC);
        return QList<QByteArray>{rig.reg().ramHeaderOf(0xCC), p[0], p[0]};
    };
    EXPECT_FALSE(rig.retrieveSection());
    EXPECT_EQ(runstate::lastLinkError, 50);
    EXPECT_EQ(rig.rows("KeySize5800"), 0);
    EXPECT_EQ(rig.reg().jobs.last(), QByteArray("/21-00/CC/"));
}

// Bytes before the first whole unit and the bytes of a last unit cut short give no row; an empty
// key-size table is a table all the same.
TEST(KeyboardRetrievalEdges, OnlyWholeUnitsBecomeRows) {
    sim::Keyboard5800 kb = sim::wholeKeyboard5800();
    kb.freeKeys = kb.freeKeys.left(35); // records 0 to 2 and half of record 3
    kb.keySizes.clear();
    kb.keyAttributes.replace(1, 17, "ABCDEFGHIJKLMNOPQ"); // a key name of all 17 bytes
    kb.keyAttributes.replace(18 + 1, 17, QByteArray("AB\0CD\0\0\0\0\0\0\0\0\0\0\0\0", 17));
    kb.screenNames.replace(0, 17, QByteArray("AB\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 17));
    KeyboardRig rig(runstate::commsSerial, 5800, kb);
    rig.reg().answerOverride = [&rig, old = rig.reg().answerOverride](const QByteArray& job) {
        if (job != "/21-00/C3/") return old(job);
        // The first packet starts at byte 5: record 0 has no start.
        QByteArray p = rig.reg().ramPacketsOf(0xC3)[0];
        const QByteArray bytes = p.mid(10 + 10);
        p = sim::hexWord(5) + sim::hexWord(int(bytes.size() / 2)) + "01" + bytes;
        return std::optional(QList<QByteArray>{rig.reg().ramHeaderOf(0xC3), p});
    };
    ASSERT_TRUE(rig.retrieveSection());
    EXPECT_EQ(text(rig.all("SELECT Keye FROM FreeKey5800 WHERE RegisterNumber = ? ORDER BY Keye")),
              QStringLiteral("1,2"));
    EXPECT_EQ(text(freeKeyRow(rig, 0, 0, 2)), text(expectedFreeKey(kb, 2)));
    EXPECT_EQ(rig.rows("KeySize5800"), 0);
    EXPECT_EQ(rig.all("SELECT KeyName FROM KeyAttribute5800 WHERE RegisterNumber = ? AND AttributeIndex = 0")
                  .value(0)
                  .value(0),
              QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    // A key name ends at its first NUL byte on every transport, as the register reads it.
    EXPECT_EQ(rig.all("SELECT KeyName FROM KeyAttribute5800 WHERE RegisterNumber = ? AND AttributeIndex = 1")
                  .value(0)
                  .value(0),
              QStringLiteral("AB"));
    EXPECT_EQ(rig.all("SELECT Description FROM KeyboardName5800 WHERE RegisterNumber = ? AND KeyBoard = 0")
                  .value(0)
                  .value(0),
              QStringLiteral("AB"));
}

// The progress bar is sized for the keyboard the register should hold, and the directory's share set
// to 55 steps once it is read.
TEST(KeyboardRetrievalProgress, BarSizedForTheKeyboard) {
    for (auto [type, tcp, maximum] :
         {std::tuple{5800, true, 5644}, {5800, false, 5642}, {5801, false, 5686}}) {
        KeyboardRig rig(runstate::commsSerial, type);
        rig.ct().hasTcpConfig = tcp;
        double atStart = 0;
        rig.reg().onJob = [&](const QByteArray& job) {
            if (job == "/90-00/") atStart = runstate::activeProgressBar().maximum();
            return sim::SimJobVerdict{};
        };
        ASSERT_TRUE(rig.retrieveSection());
        EXPECT_EQ(atStart, maximum) << type;
        EXPECT_FALSE(runstate::stepOverallProgress);
    }
}

// The keyboard files of a KV-5899: decoded and counted, nothing stored; the direct keys kept in the
// direct-key editor's matrix as far as it reaches.
TEST(KeyboardRetrievalFiles, KeyboardFilesFillTheMatrixOnly) {
    KeyboardRig rig(runstate::commsFile, 5899);
    rig.writeKeyboardFiles();
    keyboard::directKeyMatrix.clear();
    keyboard::directKeyMatrix.resize(2);
    ASSERT_TRUE(keyboard::GetFreeKeyTable5800(rig.ct(), false));
    EXPECT_EQ(rig.rows("FreeKey5800") + rig.rows("KeyAttribute5800") + rig.rows("DirectKey5800"), 0);
    EXPECT_EQ(keyboard::directKeyMatrix[0][1].levelValue[0].toInt(), 1001);
    EXPECT_EQ(keyboard::directKeyMatrix[0][1].levelKind, 1);
    EXPECT_EQ(keyboard::directKeyMatrix[1][0].levelKind, 0);
    EXPECT_TRUE(keyboard::directKeyMatrix[1][0].levelValue[2].isNull());
    keyboard::directKeyMatrix.clear();
}

TEST(KeyboardRetrievalFiles, MissingFileIsNoAnswer) {
    KeyboardRig rig(runstate::commsFile, 5899);
    rig.writeKeyboardFiles();
    QFile::remove(QStringLiteral("Kdn00.kb"));
    EXPECT_FALSE(keyboard::GetFreeKeyTable5800(rig.ct(), false));
}
