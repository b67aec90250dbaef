/*
 * Runs the copy operations against a freshly seeded CopyFixture and compares the target register's
 * rows with the source's. A test makes the fixture, names the destination with target(), runs the
 * copy with a RecordedProgress and then queries the tables. That order matters, because the
 * fixture's constructor clears the destination held in runstate::TlCt. Tests that loop over cases
 * make a new fixture for each, so no case sees rows left by another. Besides plain copies they
 * cover rollback after a refused insert, fitting tables and menus to the source's shape, and the
 * status lines shown.
 */
#include "copydata/CopyOperations.h"

#include "copydata_helpers.h"
#include "database/Session.h"
#include "link/LinkTiming.h"
#include "runstate/comms_t.h"

#include <QDateTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace copydata;

namespace {

// Most of the copies take just a source and find their destination in this global state;
// CopyCondiments and CopyPluMenus are also given both registers as arguments.
void target(const QString& regno, int type) {
    runstate::TlCt.regno = regno;
    runstate::TlCt.regtype = int16_t(type);
}

// One table written by one operation. An operation that fills several tables has an entry for
// each, so it runs again, on a new fixture, for every one of them.
struct StraightCopy {
    const char* name;
    std::function<bool(const QString&, CopyProgress&)> copy;
    QString table;
    QString columns; // compared between source and target, after RegisterNumber and RegType
    QString order;
    bool keepsDate;
};

// Just the logo keeps its DateUpdated; for the other entries the test expects Null in the target.
QList<StraightCopy> straightCopies() {
    return {
        {"free keys", CopyFreeKeys, "FreeKey", "KeyNumber, KeyValue", "KeyNumber", false},
        {"direct keys", CopyFreeKeys, "DirectKey",
         "KeyNumber, IsPreset, CodeLevel1, CodeLevel2, CodeLevel3, CodeLevel9, CodeLevel10", "KeyNumber",
         false},
        {"auto keys", CopyAutoKeys, "tblAutoKey", "KeyNumber, SKSN1, SKSN25, Layout1, Layout25", "KeyNumber",
         false},
        {"touch free keys", CopyTouchScreen, "FreeKey5800",
         "KeySize, KeyBoard, Keye, Xpos, Ypos, Height, Width, DataHeight, DataWidth, SKSN, AttributeIndex",
         "Keye", false},
        {"touch direct keys", CopyTouchScreen, "DirectKey5800",
         "BlockNumber, KeyPosition, RowType, CodeLevel1, CodeLevel10", "KeyPosition", false},
        {"key attributes", CopyTouchScreen, "KeyAttribute5800", "AttributeIndex, Attribute, Keyname",
         "AttributeIndex", false},
        {"keyboard names", CopyTouchScreen, "KeyboardName5800", "KeyBoard, Description", "KeyBoard", false},
        {"key sizes", CopyTouchScreen, "KeySize5800", "Address, Data", "Address", false},
        {"SRV parameters", CopySrvParameters, "SRVparameter", "SRVjob, SRVvalue", "SRVjob", false},
        {"function texts", CopyFunctionText, "FuncText", "FuncNo, FuncText, FuncTextOrg", "FuncNo", false},
        {"logo", CopyLogo, "tblLogoText", "LogoLine, LogoText", "LogoLine", true},
    };
}

} // namespace

// Each entry is copied to two kinds of target: one numbered by an address and one given as a short
// number. The target already holds rows of its own from the fixture, so equality with the source
// also shows that those were replaced and not added to.
TEST(CopyOperations, RowsArriveUnderTheTargetsNumberAndTypeAndOtherwiseAsTheSources) {
    // The pause after keyboard names and key sizes is set to nothing here, as the loop would
    // otherwise wait through it for each touch screen entry.
    const comms::ScopedLinkTiming quick({.keyboardCopyPauseMs = 0});
    for (const StraightCopy& c : straightCopies()) {
        for (const auto& [to, type] : QList<QPair<QString, int>>{{reg::r871b, 871}, {"15", 5801}}) {
            CopyFixture f;
            const QString stored =
                to == reg::r871b ? to : reg::r5801; // an address unchanged, a number as six digits
            target(to, type);
            RecordedProgress progress;
            ASSERT_TRUE(c.copy(reg::r5800, progress)) << c.name;
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE RegisterNumber = ? ORDER BY %3")
                                    .arg(c.columns, c.table, c.order);
            // RegisterNumber and RegType are left out of the compared columns because they are
            // meant to differ.
            EXPECT_EQ(f.rows(sql, {stored}), f.rows(sql, {reg::r5800})) << c.name;
            // Counting with the new type as well catches rows that arrived under the right number
            // but kept the source's 5800.
            EXPECT_EQ(f.count(c.table, "RegisterNumber = ? AND RegType = ?", {stored, type}),
                      f.count(c.table, "RegisterNumber = ?", {reg::r5800}))
                << c.name;
            // DISTINCT folds the rows into one line when all agree, so a single stray date would
            // add a second line and fail the comparison.
            const QString dates =
                QStringLiteral("SELECT DISTINCT DateUpdated FROM %1 WHERE RegisterNumber = ?").arg(c.table);
            EXPECT_EQ(f.rows(dates, {stored}),
                      c.keepsDate ? QStringList{"date-r000014"} : QStringList{"<null>"})
                << c.name;
            // The padding to six digits applies to the stored rows alone: TlCt still holds "15"
            // after the copy.
            EXPECT_EQ(runstate::TlCt.regno, to) << c.name;
        }
    }
}

// A trigger refuses one late row, after other rows have been replaced, and each table of the
// operation must then read exactly as before. This holds only if deletes and inserts of all its
// tables share one transaction that is rolled back.
TEST(CopyOperations, AFailureAtTheLastRowLeavesTheTargetAsItWas) {
    const comms::ScopedLinkTiming quick({.keyboardCopyPauseMs = 0});
    struct Case {
        const char* name;
        std::function<bool(const QString&, CopyProgress&)> copy;
        QString failingTable;
        QString lastRow;
        QStringList tables; // all that the operation replaces
    };
    // The touch screen's condition "1" is true for any row, which suits KeySize5800 because it is
    // the last table copied and has one row. For condiments the refused row is a filler: the
    // source's table 2 has slot 1 alone and is filled up to slot 20.
    const QList<Case> cases = {
        {"free keys", CopyFreeKeys, "DirectKey", "NEW.KeyNumber = 2", {"FreeKey", "DirectKey"}},
        {"touch screen",
         CopyTouchScreen,
         "KeySize5800",
         "1",
         {"FreeKey5800", "DirectKey5800", "KeyAttribute5800", "KeyboardName5800", "KeySize5800"}},
        {"logo", CopyLogo, "tblLogoText", "NEW.LogoLine = 2", {"tblLogoText"}},
        {"condiments",
         [](const QString& s, CopyProgress& p) { return CopyCondiments(s, 5800, reg::r5801, 5801, p); },
         "CondimentTables",
         "NEW.CondoTable = 2 AND NEW.CondoPluSeq = 20",
         {"CondimentTables"}},
    };
    for (const Case& c : cases) {
        CopyFixture f;
        QMap<QString, QStringList> before;
        // The snapshot is taken before the copy. ORDER BY 3, 4 sorts by column position because
        // the key columns have different names in each table.
        for (const QString& t : c.tables)
            before[t] =
                f.rows(QStringLiteral("SELECT * FROM %1 WHERE RegisterNumber = ? ORDER BY 3, 4").arg(t),
                       {reg::r5801});
        // This has to follow the fixture's constructor, which itself inserts rows for the same
        // register.
        f.failInsertOf(c.failingTable, reg::r5801, c.lastRow);
        target(reg::r5801, 5801);
        RecordedProgress progress;
        EXPECT_FALSE(c.copy(reg::r5800, progress)) << c.name;
        for (const QString& t : c.tables)
            EXPECT_EQ(f.rows(QStringLiteral("SELECT * FROM %1 WHERE RegisterNumber = ? ORDER BY 3, 4").arg(t),
                             {reg::r5801}),
                      before[t])
                << c.name << " " << t.toStdString();
        // A level of 0 means that the failed copy left no transaction open.
        EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0) << c.name;
    }
}

// An empty source is a success, not an error: the target's two seeded rows go and nothing takes
// their place. No status was recorded, so start() was never called.
TEST(CopyOperations, ASourceWithoutRowsEmptiesTheTargetsTableAndTouchesNoProgress) {
    CopyFixture f;
    f.exec("DELETE FROM SRVparameter WHERE RegisterNumber = ?", {reg::r870});
    target(reg::r871, 871);
    RecordedProgress progress;
    EXPECT_TRUE(CopySrvParameters(reg::r870, progress));
    EXPECT_EQ(f.count("SRVparameter", "RegisterNumber = ?", {reg::r871}), 0);
    EXPECT_TRUE(progress.statuses.isEmpty());
}

TEST(CopyOperations, TheTouchScreenShowsEachTableAndKeepsRowTypes) {
    CopyFixture f;
    const comms::ScopedLinkTiming quick({.keyboardCopyPauseMs = 0});
    target(reg::r5801, 5801);
    RecordedProgress progress;
    ASSERT_TRUE(CopyTouchScreen(reg::r5800, progress));
    // The exact order is checked, as the list grows by one entry at each start().
    EXPECT_EQ(progress.statuses,
              (QStringList{"Copying Free Keys to ECR 000015", "Copying Direct Keys to ECR 000015",
                           "Copying Key Attributes to ECR 000015", "Copying Keyboard Names to ECR 000015",
                           "Copying Key Sizes to ECR 000015"}));
    // The maxima are the source's row counts per table, in the order of the statuses above.
    EXPECT_EQ(progress.maxima, (QList<int>{2, 2, 3, 1, 1}));
    // start() sets cleared back to false, so true here means that the status was cleared after the
    // last table began.
    EXPECT_TRUE(progress.cleared);
    EXPECT_EQ(f.rows("SELECT RowType FROM DirectKey5800 WHERE RegisterNumber = ? ORDER BY KeyPosition",
                     {reg::r5801}),
              (QStringList{"0", "1"}));
}

// The register takes the keyboard names and key sizes with a pause after each: their status line stands
// through it and is cleared after it.
TEST(CopyOperations, TheTouchScreenPausesAfterTheNamesAndKeySizesWithTheirStatusShown) {
    CopyFixture f;
    // The pause must be longer than zero here, to give the timer below time to fire while the copy
    // waits.
    const comms::ScopedLinkTiming brief({.keyboardCopyPauseMs = 30});
    target(reg::r5801, 5801);
    RecordedProgress progress;
    QStringList shownInPauses; // what the status line shows while the copy lets events through
    QTimer watch;
    // The timer can fire only while events are processed, so it samples the status line during the
    // pauses. Repeats of the same text are folded into one entry. Events let through during the
    // first three tables, or after a status was cleared, would add an entry and break the
    // comparison below.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString shown =
            progress.cleared ? QString() : progress.statuses.value(progress.statuses.size() - 1);
        if (shownInPauses.isEmpty() || shownInPauses.last() != shown) shownInPauses << shown;
    });
    watch.start(0);
    ASSERT_TRUE(CopyTouchScreen(reg::r5800, progress));
    EXPECT_EQ(shownInPauses,
              (QStringList{"Copying Keyboard Names to ECR 000015", "Copying Key Sizes to ECR 000015"}));
    EXPECT_TRUE(progress.cleared);
}

namespace {

// The description goes into the first listed slot and the others get Null, so a test can tell
// where a filler's description came from. An empty list adds nothing.
void condimentRows(CopyFixture& f, const QString& regno, int table, const QList<int>& slotList,
                   const QVariant& code, const QString& desc) {
    for (int s : slotList)
        f.exec("INSERT INTO CondimentTables (RegisterNumber, RegType, CondoTable, CondoLink, CondoDesc, "
               "CondoPluSeq, "
               "CondoPluNum) VALUES (?, 870, ?, 4, ?, ?, ?)",
               {regno, table, s == slotList.first() ? QVariant(desc) : QVariant(), s, code});
}

// Both ends are included: range(5, 20) has 16 entries. It is empty when from is greater than to.
QList<int> range(int from, int to) {
    QList<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

} // namespace

// Slots after the source's last one are filled up to S, slots above S and tables above T are
// dropped, and gaps before the last source slot are left alone.
TEST(CopyOperations, CondimentTablesAreCutAndFilledToTheSourcesShape) {
    CopyFixture f; // the 870's directory: S = 20, T = 10
    // The fixture's own condiments of the source are removed so that the counts below depend on
    // the rows added here alone.
    f.exec("DELETE FROM CondimentTables WHERE RegisterNumber = ?", {reg::r870});
    condimentRows(f, reg::r870, 1, range(1, 5), "00000000000031", "five");
    condimentRows(f, reg::r870, 3, range(1, 25), "00000000000032", "twenty-five");
    condimentRows(f, reg::r870, 7, {1, 2, 5}, QVariant(), "gaps");
    condimentRows(f, reg::r870, 10, {1}, " 00000000000033 ", "single"); // a code read as a number: trimmed
    condimentRows(f, reg::r870, 11, {1}, "00000000000034", "beyond");
    target(reg::r871, 871);
    RecordedProgress progress;
    ASSERT_TRUE(CopyCondiments(reg::r870, 870, reg::r871, 871, progress));

    const auto slotsOf = [&](int table) {
        return f.rows("SELECT CondoPluSeq FROM CondimentTables WHERE RegisterNumber = ? AND CondoTable = ? "
                      "ORDER BY CondoPluSeq",
                      {reg::r871, table});
    };
    // rows() returns texts, so the expected slot numbers are turned into texts as well.
    const auto asText = [](const QList<int>& l) {
        QStringList s;
        for (int i : l)
            s << QString::number(i);
        return s;
    };
    EXPECT_EQ(slotsOf(1), asText(range(1, 20)));
    EXPECT_EQ(slotsOf(3), asText(range(1, 20)));                    // 21 to 25 dropped
    EXPECT_EQ(slotsOf(7), asText(QList<int>{1, 2} + range(5, 20))); // 3 and 4 stay missing
    // Tables 1, 3 and 10 have 20 rows each. Table 7 has its slots 1, 2 and 5 plus the fillers 6 to
    // 20, which makes 18, and the total is 78.
    EXPECT_EQ(f.count("CondimentTables", "RegisterNumber = ?", {reg::r871}), 20 + 20 + 18 + 20);
    // Table 2 is missing from the list although the fixture had given the target one, so the old
    // rows were removed.
    EXPECT_EQ(f.rows("SELECT DISTINCT CondoTable FROM CondimentTables WHERE RegisterNumber = ? ORDER BY 1",
                     {reg::r871}),
              (QStringList{"1", "3", "7", "10"})); // no tables made up, none above T
    // Slots 6 to 20 of table 1 are fillers, and each must carry the empty slot code.
    EXPECT_EQ(
        f.rows("SELECT DISTINCT CondoPluNum FROM CondimentTables WHERE RegisterNumber = ? AND CondoTable = 1 "
               "AND CondoPluSeq > 5",
               {reg::r871}),
        QStringList{emptySlot});
    EXPECT_EQ(
        f.rows("SELECT DISTINCT CondoPluNum FROM CondimentTables WHERE RegisterNumber = ? AND CondoTable = 7 "
               "AND CondoPluSeq <= 5",
               {reg::r871}),
        QStringList{"0"}); // a Null code
    // In SQL, joining text with Null gives Null, so a filler without a description would appear as
    // a second, "<null>" line.
    EXPECT_EQ(
        f.rows(
            "SELECT DISTINCT CondoDesc || '/' || RegType FROM CondimentTables WHERE RegisterNumber = ? AND "
            "CondoTable = 10",
            {reg::r871}),
        QStringList{"single/871"}); // the one row's description on every filler
    EXPECT_EQ(
        f.rows("SELECT CondoPluNum FROM CondimentTables WHERE RegisterNumber = ? AND CondoTable = 10 AND "
               "CondoPluSeq = 1",
               {reg::r871}),
        QStringList{"00000000000033"});
    EXPECT_EQ(progress.statuses, QStringList{"Copying Condiments to ECR 000012"});
}

// A table or menu whose source fills every slot arrives with every slot's code, the last slot's
// included, and no filler after it.
TEST(CopyOperations, ATableOrMenuThatFillsEverySlotKeepsTheCodeOfItsLastSlot) {
    // Condiments and PLU menus share this check; they differ in their table and column names and
    // in the call.
    struct Case {
        const char* name;
        QString table;
        QString block;
        QString seq;
        QString code;
        std::function<bool(CopyProgress&)> copy;
    };
    const Case cases[] = {
        {"condiment table", "CondimentTables", "CondoTable", "CondoPluSeq", "CondoPluNum",
         [](CopyProgress& p) { return CopyCondiments(reg::r870, 870, reg::r871, 871, p); }},
        {"PLU menu", "PluMenuPreset", "MenuNumber", "MenuPluSeq", "MenuPluNum",
         [](CopyProgress& p) { return CopyPluMenus(reg::r870, 870, reg::r871, 871, p); }},
    };
    // This must equal the S that the fixture gives the 870. With a smaller number the copy would
    // add fillers, with a larger one it would drop rows.
    constexpr int slotCount = 20; // the 870's directory
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        f.exec(QStringLiteral("DELETE FROM %1 WHERE RegisterNumber = ?").arg(c.table), {reg::r870});
        QStringList codes;
        for (int s = 1; s <= slotCount; ++s) {
            // Each slot gets a code of its own, from 00000000000101 for slot 1 to 00000000000120
            // for slot 20, so a lost, shifted or overwritten code is noticed.
            codes << QStringLiteral("000000000001%1").arg(s, 2, 10, QLatin1Char('0'));
            f.exec(QStringLiteral(
                       "INSERT INTO %1 (RegisterNumber, RegType, %2, %3, %4) VALUES (?, 870, 2, ?, ?)")
                       .arg(c.table, c.block, c.seq, c.code),
                   {reg::r870, s, codes.last()});
        }
        target(reg::r871, 871);
        RecordedProgress progress;
        ASSERT_TRUE(c.copy(progress));
        // The query covers the whole target register, so leftover rows of its own or an extra
        // filler would lengthen the list.
        EXPECT_EQ(f.rows(QStringLiteral("SELECT %1 FROM %2 WHERE RegisterNumber = ? ORDER BY %3, %4")
                             .arg(c.code, c.table, c.block, c.seq),
                         {reg::r871}),
                  codes);
        // The first arg() fills %1 to %3 and the second the remaining %4. The last slot is checked
        // by itself because a filler written one slot too early would replace its code.
        EXPECT_EQ(f.value(QStringLiteral("SELECT %1 FROM %2 WHERE RegisterNumber = ? AND %3 = %4")
                              .arg(c.code, c.table, c.seq)
                              .arg(slotCount),
                          {reg::r871}),
                  QVariant(QStringLiteral("00000000000120")));
    }
}

// Source and target have different shapes here, and the source's must win: menu 1 ends at slot 10
// although the 5800 has 20, and menu 30 arrives although the 5800's T is 10.
TEST(CopyOperations, PluMenusTakeTheSourcesShapeAndKeepTheirContents) {
    CopyFixture f; // the 890's directory: S = 10, T = 30
    f.exec(
        "INSERT INTO PluMenuPreset (RegisterNumber, RegType, MenuNumber, MenuDesc, MenuPluSeq, MenuPluNum) "
        "VALUES (?, 890, 30, 'last', 3, NULL)",
        {reg::r890});
    f.exec(
        "INSERT INTO PluMenuPreset (RegisterNumber, RegType, MenuNumber, MenuDesc, MenuPluSeq, MenuPluNum) "
        "VALUES (?, 890, 31, 'beyond', 1, 'x')",
        {reg::r890});
    target(reg::r5800, 5800);
    RecordedProgress progress;
    ASSERT_TRUE(CopyPluMenus(reg::r890, 890, reg::r5800, 5800, progress));
    // Slot 3 is the first filler of menu 1. A Null code in the copy would make the whole joined
    // text Null, so "30:3::last" shows that it arrived as an empty text, unlike a condiment's Null
    // code, which becomes "0".
    EXPECT_EQ(f.rows("SELECT MenuNumber || ':' || MenuPluSeq || ':' || MenuPluNum || ':' || MenuDesc FROM "
                     "PluMenuPreset "
                     "WHERE RegisterNumber = ? AND MenuPluSeq <= 3 ORDER BY MenuNumber, MenuPluSeq",
                     {reg::r5800}),
              (QStringList{"1:1:FC002:r000013-M1", "1:2:00000000000007:r000013-M1",
                           "1:3:" + emptySlot + ":r000013-M1", "30:3::last"}));
    EXPECT_EQ(f.count("PluMenuPreset", "RegisterNumber = ? AND MenuNumber = 1", {reg::r5800}), 10);
    // Menu 30 starts at slot 3, so it holds slots 3 to 10, which is 8 rows; slots 1 and 2 stay
    // missing.
    EXPECT_EQ(f.count("PluMenuPreset", "RegisterNumber = ? AND MenuNumber = 30", {reg::r5800}), 8);
    EXPECT_EQ(f.count("PluMenuPreset", "RegisterNumber = ? AND MenuNumber = 31", {reg::r5800}), 0);
    EXPECT_EQ(f.count("PluMenuPreset", "RegisterNumber = ? AND RegType <> 5800", {reg::r5800}), 0);
    EXPECT_EQ(progress.statuses, QStringList{"PLU Menus to ECR 000014"});
    EXPECT_TRUE(progress.cleared);
}

TEST(CopyOperations, TcpSettingsCopyWithTheSystemIdBlankedOrKeptAndTheTransactionIdsZero) {
    for (const bool blank : {true, false}) {
        CopyFixture f;
        // An old but valid date on the source shows whether the copy wrote its own time or took
        // the source's along.
        f.exec("UPDATE tblTcpConfig SET DateUpdated = '2001-01-01' WHERE RegisterNumber = ?", {reg::r370});
        target(reg::r871b, 871);
        RecordedProgress progress;
        // One second is taken off so that a time stored without its fraction does not read as
        // earlier than the start of the copy.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        ASSERT_TRUE(CopyTcpConfig(reg::r370, blank, progress));
        // The system id becomes 0 or stays 77 with the flag, while the seeded ids 5, 6 and 7 turn
        // to 0 either way. The source's three Nulls end differently: an empty DNS address, port 0,
        // and a TLogSendingEnabled that stays Null.
        EXPECT_EQ(
            f.rows("SELECT GamingSystemID, GamingTransIdLow, GamingTransIdHigh, GamingTransIdCurrent, "
                   "GatewayAddress, DNSServerAddress, GamingServerPort, TLogSendingEnabled FROM tblTcpConfig "
                   "WHERE RegisterNumber = ?",
                   {reg::r871b}),
            QStringList{QString(blank ? "0" : "77") + "|0|0|0|r000001-gw||0|<null>"});
        const QDateTime written =
            f.value("SELECT DateUpdated FROM tblTcpConfig WHERE RegisterNumber = ?", {reg::r871b})
                .toDateTime();
        EXPECT_GE(written, before);
        EXPECT_EQ(progress.statuses, QStringList{"Copying TCP/IP Config to ECR 10.0.0.5"});
    }
}
