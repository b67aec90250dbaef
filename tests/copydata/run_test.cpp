/*
 * Runs whole copies through runCopy on a fixture database and checks what they leave behind: the
 * target's rows and marks, the log lines, the messages and the result. CopyCase builds the request
 * and the type table for one run, and calling it starts the copy. The user's answers are queued in
 * f.prompts beforehand, because a question without one counts as cancelled. The tests with a
 * FailingDisk limit or refuse writes in the middle of a run, to show which writes stand or fall
 * together.
 */
#include "copydata/CopyRun.h"

#include "copydata_helpers.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "registers/RegSelect.h"
#include "runstate/comms_t.h"
#include "support/FailingDisk.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace copydata;

namespace {

// The form's state for a source with these ticks.
struct CopyCase {
    // Held by reference: the fixture has to be declared before the case and outlive it.
    CopyFixture& f;
    CopyRunRequest request;
    RegTypeTable types;

    CopyCase(CopyFixture& f, const QString& source, int type, const QList<int>& ticks,
             const QStringList& targets)
        : f(f), types(RegTypeTable::load(f.db())) {
        request.sourceRegno = source;
        request.sourceRegtype = type;
        request.targets = targets;
        // Has to come before the ticks, because picking a source clears the exclusions that ticks
        // have added.
        types.pickSource(type);
        for (int t : ticks) {
            // Each tick goes into the request and into the type table, as runCopy is given both.
            // Set in only one of them, the things to copy and the types allowed for them would
            // disagree.
            request.ticked[size_t(t)] = true;
            types.tick(t, type);
        }
    }
    CopyRunResult operator()() {
        // New for each call, so resets counts those of the latest run only.
        RecordedProgress progress;
        const CopyRunResult result = runCopy(request, types, progress);
        resets = progress.resets;
        return result;
    }
    int resets = 0;
};

// Keeps only the lines that begin with "Copy: ", so other entries in the log do not disturb the
// comparisons. The order of the log is kept, and the tests rely on it.
QStringList copyLines(const QString& log) {
    QStringList lines;
    for (const QString& l : log.split(QStringLiteral("\r\n")))
        if (l.startsWith(QStringLiteral("Copy: "))) lines << l;
    return lines;
}

// Gives both marks as one text, the tick first: "0|-1" means not ticked but holding copied keys,
// as -1 is the stored form of true. A register that does not exist gives an empty string.
QString flags(CopyFixture& f, const QString& regno) {
    return f
        .rows("SELECT RegisterTicked, RegisterKbdCopied FROM RegisterParameters WHERE RegisterNumber = ?",
              {regno})
        .value(0);
}

// Begins with two spaces because it is appended directly to the closing sentence of the message.
const QString logDetails =
    QStringLiteral("  The Log File (PalquinLog.txt), contains details of the copy operation.");

} // namespace

TEST(CopyRun, CopiesEveryTickedThingToEveryTargetAndLogsEachOne) {
    CopyFixture f;
    // Ticked beforehand, so that the 0 found after the run shows that the run cleared it.
    f.exec("UPDATE RegisterParameters SET RegisterTicked = -1 WHERE RegisterNumber = ?", {reg::r871});
    CopyCase run(f, reg::r870, 870, {thingFreeKeys, thingSrvParameters, thingLogo}, {reg::r871, reg::r871b});
    // Answers the warning that comes before the copy; without it the run would end as cancelled.
    f.prompts.answerMsg(platform::vbOK);
    const CopyRunResult result = run();
    EXPECT_EQ(result.end, CopyRunEnd::Ran);
    EXPECT_FALSE(result.errors);
    // Target by target, and within a target in the order of the things: two targets with three
    // things each give six lines.
    EXPECT_EQ(copyLines(f.commsLog()), (QStringList{
                                           "Copy: Free & Direct Keys - ECR 000011 to 000012",
                                           "Copy: Service Parameters - ECR 000011 to 000012",
                                           "Copy: Logo - ECR 000011 to 000012",
                                           "Copy: Free & Direct Keys - ECR 000011 to 10.0.0.5",
                                           "Copy: Service Parameters - ECR 000011 to 10.0.0.5",
                                           "Copy: Logo - ECR 000011 to 10.0.0.5",
                                       }));
    for (const QString& t : {reg::r871, reg::r871b}) {
        EXPECT_EQ(flags(f, t), "0|-1") << t.toStdString();
        EXPECT_EQ(f.rows("SELECT LogoText FROM tblLogoText WHERE RegisterNumber = ? ORDER BY LogoLine", {t}),
                  (QStringList{"r000011-logo1", "r000011-logo2"}));
        // The source is an 870, yet the copied keys are stored under the target's own type, 871.
        EXPECT_EQ(f.count("FreeKey", "RegisterNumber = ? AND RegType = 871", {t}), 3);
    }
    EXPECT_EQ(f.rows("SELECT DISTINCT FuncText FROM FuncText WHERE RegisterNumber = ?", {reg::r871}),
              QStringList{"r000012-F"}); // not ticked: the target's own
    EXPECT_EQ(f.messageTitles(), (QStringList{"Copy Keyboard Data Warning", "Copy Keyboard Data"}));
    EXPECT_EQ(f.prompts.lastMessage(), "Copy completed." + logDetails);
    EXPECT_EQ(f.prompts.messages().last().style, platform::vbInformation);
    EXPECT_EQ(registers::selectedRegisters.size(), 2);
    // The current register is left at the last target of the run.
    EXPECT_EQ(runstate::TlCt.regno, reg::r871b);
    // The progress is reset once for the run, not once per target.
    EXPECT_EQ(run.resets, 1);
    EXPECT_FALSE(database::logComms);
    // No transaction may stay open, or later writes would become part of it.
    EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);
}

// Each thing is copied in its own transaction: a failed one keeps the target's rows of it, writes its
// " - Failed" line, and the run goes on with the next thing and the next target.
TEST(CopyRun, AFailedThingWritesItsFailedLineAndTheRunGoesOn) {
    struct Case {
        const char* name;
        const char* failingTable;
        const char* also;
        QStringList lines;
        const char* flags; // RegisterTicked|RegisterKbdCopied of the first target
    };
    const Case cases[] = {
        {"the logo fails at its last row",
         "tblLogoText",
         "NEW.LogoLine = 2",
         {"Copy: Free & Direct Keys - ECR 000011 to 000012", "Copy: Logo - ECR 000011 to 000012 - Failed",
          "Copy: Free & Direct Keys - ECR 000011 to 10.0.0.5", "Copy: Logo - ECR 000011 to 10.0.0.5"},
         "0|-1"},
        {"the free keys fail",
         "FreeKey",
         "",
         {"Copy: Free & Direct Keys - ECR 000011 to 000012 - Failed", "Copy: Logo - ECR 000011 to 000012",
          "Copy: Free & Direct Keys - ECR 000011 to 10.0.0.5", "Copy: Logo - ECR 000011 to 10.0.0.5"},
         "0|-1"}, // marked all the same: its next Send takes its own free keys with the direct keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyFixture f;
        const QString table = QString::fromLatin1(c.failingTable);
        const QString ownRows = "SELECT * FROM " + table + " WHERE RegisterNumber = ?";
        // Taken before the run, to show that the target's old rows come back and not just that the
        // new ones are missing.
        const QStringList before = f.rows(ownRows, {reg::r871});
        // Set for one target's register number, so the same table still accepts the rows of the
        // other target.
        f.failInsertOf(table, reg::r871, QString::fromLatin1(c.also));
        CopyCase run(f, reg::r870, 870, {thingFreeKeys, thingLogo}, {reg::r871, reg::r871b});
        f.prompts.answerMsg(platform::vbOK);
        const CopyRunResult result = run();
        EXPECT_TRUE(result.errors);
        EXPECT_EQ(f.rows(ownRows, {reg::r871}), before);
        EXPECT_EQ(copyLines(f.commsLog()), c.lines);
        EXPECT_EQ(flags(f, reg::r871), QString::fromLatin1(c.flags));
        EXPECT_EQ(flags(f, reg::r871b), "0|-1");
        EXPECT_EQ(f.prompts.lastMessage(), "Copy completed, but there were some errors." + logDetails);
        EXPECT_EQ(f.prompts.messages().last().style, platform::vbExclamation);
        EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);
    }
}

// A target without the PLU file entry skips the condiment tables and PLU menus alone, each with its
// message and line; that alone is no error of the run.
TEST(CopyRun, ATargetWithoutAPluFileSkipsOnlyTheCondimentsAndMenus) {
    CopyFixture f;
    const QString autoKeys = "SELECT SKSN1 FROM tblAutoKey WHERE RegisterNumber = ? ORDER BY KeyNumber";
    // The auto keys do not need the PLU file entry, so they show that the rest of the run goes on.
    CopyCase noFds(f, reg::r390, 390, {thingAutoKeys, thingCondiments, thingPluMenus}, {reg::r391});
    f.prompts.answerMsg(platform::vbOK);
    // Two lines of this run end in "Failed [No FDS]", but a skipped thing does not count as an
    // error.
    EXPECT_FALSE(noFds().errors);
    EXPECT_EQ(f.rows(autoKeys, {reg::r391}), f.rows(autoKeys, {reg::r390}));
    // The two skip messages come between the opening warning and the closing message, hence the
    // indexes 1 and 2 below.
    EXPECT_EQ(f.messageTitles(), (QStringList{"Copy Keyboard Data Warning", "Copy Data Error",
                                              "Copy Data Error", "Copy Keyboard Data"}));
    EXPECT_EQ(f.prompts.messages()[1].prompt,
              "Palquin requires FDS Data for the target register before copying the Condiment Tables.");
    EXPECT_EQ(f.prompts.messages()[2].prompt,
              "Palquin requires FDS Data for the target register before copying the PLU Menu Presets.");
    EXPECT_EQ(copyLines(f.commsLog()), (QStringList{
                                           "Copy: Auto Keys - ECR 000003 to 000004",
                                           "Copy: Condiment Tables - ECR 000003 to 000004 - Failed [No FDS]",
                                           "Copy: PLU Menu Presets - ECR 000003 to 000004 - Failed [No FDS]",
                                       }));
    EXPECT_EQ(f.prompts.lastMessage(), "Copy completed." + logDetails);
}

// Targets outside the source's family, the source itself and a register gone from the list are not
// written to: their lines fail and the final message reports errors. Their grid ticks are cleared as
// the others are.
TEST(CopyRun, TargetsThatCannotTakeTheThingsAreLeftAlone) {
    CopyFixture f;
    const QString ticks = "SELECT RegisterNumber, RegisterTicked FROM RegisterParameters WHERE "
                          "RegisterNumber IN (?, ?, ?) ORDER BY 1";
    // Ticks every register, so that the zeros below can only come from the run, for the refused
    // targets as well.
    f.exec("UPDATE RegisterParameters SET RegisterTicked = -1");
    // One target for each reason: 370 is in the family but excluded by the free keys of a 371,
    // 000002 is the source itself, 999999 does not exist, and 391 is allowed and gets the copy.
    CopyCase others(f, reg::r371, 371, {thingFreeKeys}, {reg::r370, reg::r371, "999999", reg::r391});
    f.prompts.answerMsg(platform::vbOK);
    EXPECT_TRUE(others().errors);
    EXPECT_EQ(f.count("FreeKey", "RegisterNumber = ? AND KeyValue = 101 AND RegType = 371", {reg::r370}), 0);
    EXPECT_EQ(copyLines(f.commsLog()), (QStringList{
                                           "Copy: Free & Direct Keys - ECR 000002 to 000001 - Failed",
                                           "Copy: Free & Direct Keys - ECR 000002 to 000002 - Failed",
                                           "Copy: Free & Direct Keys - ECR 000002 to 999999 - Failed",
                                           "Copy: Free & Direct Keys - ECR 000002 to 000004",
                                       }));
    EXPECT_EQ(f.rows(ticks, {reg::r370, reg::r371, reg::r391}),
              (QStringList{"000001|0", "000002|0", "000004|0"}));
    EXPECT_EQ(f.prompts.lastMessage(), "Copy completed, but there were some errors." + logDetails);
}

namespace {

// The working database on a disk that can fill up: opened after the disk, so that it writes through it.
struct CopyOnAFillingDisk {
    // Members are destroyed in reverse order, so the fixture with its database is gone before the
    // disk it writes through.
    FailingDisk disk;
    CopyFixture f;
};

// The target's free and direct keys and the mark that it holds copied keys.
QStringList keyboardOf(CopyFixture& f, const QString& regno) {
    // Puts the keys and the mark into one list, so a single comparison tells whether they changed
    // together. The order by key number makes two readings comparable.
    return f.rows("SELECT * FROM FreeKey WHERE RegisterNumber = ? ORDER BY KeyNumber", {regno}) +
           f.rows("SELECT * FROM DirectKey WHERE RegisterNumber = ? ORDER BY KeyNumber", {regno}) +
           f.rows("SELECT RegisterKbdCopied FROM RegisterParameters WHERE RegisterNumber = ?", {regno});
}

// Read apart from the keyboard, since the tick is cleared by a separate write and may differ from
// the rest.
QString tickedMark(CopyFixture& f, const QString& regno) {
    return f.value("SELECT RegisterTicked FROM RegisterParameters WHERE RegisterNumber = ?", {regno})
        .toString();
}

} // namespace

// The free and direct keys commit with the mark that the target holds copied keys, wherever the disk
// fills: at every amount of room the target has the copy and its mark or neither, and its line says
// which. The grid's tick is cleared by a write of its own, a refusal of which the closing message counts
// and a line names.
TEST(CopyRun, OnAFillingDiskTheKeysAndTheirMarkAreCopiedTogetherOrNotAtAll) {
    // The same start for the reference run and for each amount of room, so that their results can
    // be compared.
    const auto arrange = [](CopyFixture& f) {
        f.exec("UPDATE RegisterParameters SET RegisterTicked = -1 WHERE RegisterNumber = ?", {reg::r871});
        f.prompts.answerMsg(platform::vbOK);
        return CopyCase(f, reg::r870, 870, {thingFreeKeys}, {reg::r871});
    };
    QStringList before;
    QStringList copied;
    qint64 pageSize = 0;
    {
        // Reference run with no limit on the disk. It supplies the two states that the target may
        // be in later, before and copied, and the page size for the steps.
        CopyFixture f;
        before = keyboardOf(f, reg::r871);
        pageSize = f.value("PRAGMA page_size").toLongLong();
        CopyCase run = arrange(f);
        ASSERT_FALSE(run().errors);
        copied = keyboardOf(f, reg::r871);
        // If both states were equal, the loop could not tell a copy that was undone from one that
        // went through.
        ASSERT_NE(copied, before);
    }
    const QString line = "Copy: Free & Direct Keys - ECR 000011 to 000012";
    const QString refusedTick = "Copy: Clear Select Tick - ECR 000012 - Failed [The query cannot be "
                                "completed: there is not enough space.]";
    const QString withErrors = "Copy completed, but there were some errors." + logDetails;
    // The engine writes a page and its frame header at a time: several amounts land within each.
    const qint64 step = pageSize / 4;
    // Counts the runs in which the keys were committed but the tick was refused.
    int amountsBetweenTheCommitAndTheTick = 0;
    bool copiedWhole = false;
    // Starts with no room and ends at the first amount that lets everything through. The upper
    // bound stops the loop if that never happens: with pages of 4096 bytes the step is 1024, which
    // makes at most 4000 rounds.
    for (qint64 room = 0; !copiedWhole && room < 1000 * pageSize; room += step) {
        SCOPED_TRACE(QStringLiteral("room for %1 bytes").arg(room).toStdString());
        CopyOnAFillingDisk d;
        CopyFixture& f = d.f;
        CopyCase run = arrange(f);
        // Limited only now, because loading the types and setting the tick in arrange must not use
        // up the room or fail.
        d.disk.roomFor(room, QStringLiteral("Palquin.mdb"));
        const bool errors = run().errors;
        // Lifted before the checks, so that they read the result without the limit.
        d.disk.heal();
        const QStringList lines = copyLines(f.commsLog());
        EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);
        // The first line decides which state to expect. With an empty log value(0) gives an empty
        // string, which leads to the other branch and fails there.
        if (lines.value(0) == line + " - Failed") {
            // Where the keys find no room, the tick's write is refused too, so two lines are
            // expected and the tick stays at -1.
            EXPECT_EQ(lines, (QStringList{line + " - Failed", refusedTick}));
            EXPECT_EQ(keyboardOf(f, reg::r871), before);
            EXPECT_EQ(tickedMark(f, reg::r871), "-1");
            EXPECT_TRUE(errors);
            EXPECT_EQ(f.prompts.lastMessage(), withErrors);
        } else {
            EXPECT_EQ(keyboardOf(f, reg::r871), copied);
            // Taken from the database and not from the log, so that the lines, the result and the
            // closing message are each checked against what was really stored.
            copiedWhole = tickedMark(f, reg::r871) == "0";
            if (!copiedWhole) ++amountsBetweenTheCommitAndTheTick;
            const QStringList expected = copiedWhole ? QStringList{line} : QStringList{line, refusedTick};
            ASSERT_EQ(lines, expected);
            EXPECT_EQ(errors, !copiedWhole);
            EXPECT_EQ(f.prompts.lastMessage(), copiedWhole ? "Copy completed." + logDetails : withErrors);
        }
        if (HasFailure()) return; // one amount's faults are enough to read
    }
    EXPECT_TRUE(copiedWhole) << "the copy went through once the disk had room";
    // Without a run that stopped between the two writes, the loop would have passed without
    // testing that state.
    EXPECT_GT(amountsBetweenTheCommitAndTheTick, 0) << "the steps are small enough to land between writes";
}

// Everything copied and marked, but the grid's tick refused: the closing message points to the log, and
// the log names the step that failed.
TEST(CopyRun, ARefusedTickIsNamedInTheLog) {
    CopyOnAFillingDisk d;
    CopyFixture& f = d.f;
    f.exec("UPDATE RegisterParameters SET RegisterTicked = -1 WHERE RegisterNumber = ?", {reg::r871});
    CopyCase run(f, reg::r870, 870, {thingFreeKeys}, {reg::r871});
    f.prompts.answerMsg(platform::vbOK);
    // Tied to the text of the statement that clears the tick, so the keys and their mark are
    // committed before it. It has to follow the setup above, whose UPDATE contains the same words.
    d.disk.failWritesFrom(QStringLiteral("SET RegisterTicked"), SQLITE_FULL, QStringLiteral("Palquin.mdb"));
    EXPECT_TRUE(run().errors);
    d.disk.heal();
    EXPECT_EQ(copyLines(f.commsLog()), (QStringList{
                                           "Copy: Free & Direct Keys - ECR 000011 to 000012",
                                           "Copy: Clear Select Tick - ECR 000012 - Failed [The query cannot "
                                           "be completed: there is not enough space.]",
                                       }));
    // The tick is still set, but the register is marked as holding copied keys.
    EXPECT_EQ(flags(f, reg::r871), "-1|-1");
    EXPECT_EQ(f.prompts.lastMessage(), "Copy completed, but there were some errors." + logDetails);
}

TEST(CopyRun, NothingMarkedOrCancelledWritesNothing) {
    CopyFixture f;
    CopyCase none(f, reg::r870, 870, {thingFreeKeys}, {});
    EXPECT_EQ(none().end, CopyRunEnd::NoTarget);
    EXPECT_EQ(f.prompts.lastMessage(), "It helps to select at least one register before pressing Copy!");
    // The list is not left empty: it holds one entry with an empty register number.
    ASSERT_EQ(registers::selectedRegisters.size(), 1);
    EXPECT_TRUE(registers::selectedRegisters[0].regno.isEmpty());

    // No answer is queued, so the question is answered with Cancel.
    CopyCase cancelled(f, reg::r870, 870, {thingFreeKeys}, {reg::r871});
    EXPECT_EQ(cancelled().end, CopyRunEnd::Cancelled); // Cancel is the default answer
    EXPECT_EQ(
        f.count("FreeKey", "RegisterNumber = ? AND KeyValue = 101 AND DateUpdated IS NULL", {reg::r871}), 0);
    // Neither of the two runs may even create the log file.
    EXPECT_FALSE(QFile::exists(f.dir.file("PalquinLog.Txt")));
}

TEST(CopyRun, ASourceWithoutTheShapeOfItsTablesIsRefusedBeforeTheQuestion) {
    CopyFixture f;
    // As a source, 391 lacks the file entry that gives the condiment tables their shape, so the
    // run ends with the error alone and the warning is not shown.
    CopyCase run(f, reg::r391, 391, {thingCondiments}, {reg::r390});
    EXPECT_EQ(run().end, CopyRunEnd::SourceRefused);
    EXPECT_EQ(f.messageTitles(), QStringList{"Copy Data Error"});
    // Here the entry exists, but a label size of 0 is refused just like a missing entry.
    f.exec("UPDATE fds SET LabelSize = 0 WHERE RegisterNumber = ? AND FileNumber = 17", {reg::r390});
    f.prompts.clear();
    CopyCase zeroLabel(f, reg::r390, 390, {thingPluMenus}, {reg::r391});
    EXPECT_EQ(zeroLabel().end, CopyRunEnd::SourceRefused);
    EXPECT_EQ(f.count("PluMenuPreset", "RegisterNumber = ? AND MenuDesc = 'r000003-M1'", {reg::r391}), 0);
}

TEST(CopyRun, TheSystemIdQuestionComesOnceForAllTargets) {
    CopyFixture f;
    CopyCase run(f, reg::r370, 370, {thingTcpConfig}, {reg::r371, reg::r390});
    // Answers are used in the order they are queued: OK for the warning, Yes for the system ID.
    // There is one Yes for two targets, and the titles below show the question once.
    f.prompts.answerMsg(platform::vbOK);
    f.prompts.answerMsg(platform::vbYes);
    EXPECT_FALSE(run().errors);
    EXPECT_EQ(f.messageTitles(),
              (QStringList{"Copy Keyboard Data Warning", "TCP/IP Copy Settings", "Copy Keyboard Data"}));
    // After Yes both numbers are 0 in each target. As the two rows are equal, the query needs no
    // order.
    EXPECT_EQ(f.rows("SELECT GamingSystemID || '/' || GamingTransIdLow FROM tblTcpConfig WHERE "
                     "RegisterNumber IN (?, ?)",
                     {reg::r371, reg::r390}),
              (QStringList{"0/0", "0/0"}));
}
