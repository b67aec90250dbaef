/*
 * Copies one register's programming to another register inside the working database. Each copy
 * runs in one transaction that deletes the target's rows before writing new ones, so a database
 * error undoes both and returns false. Plain tables are copied by a single SQL statement,
 * condiment tables and PLU menus row by row to a fixed number of slots, and the TCP/IP settings
 * field by field under a rule for each column. The block copies are given their target, while the
 * others take it from runstate::TlCt, which must be set before the call.
 */
#include "copydata/CopyOperations.h"

#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "base/TlMiscNullSafe.h"
#include "database/RegisterOps.h"
#include "database/Session.h"
#include "link/LinkTiming.h"
#include "link/StopRequest.h"
#include "linkutil/TlMiscFds.h"
#include "runstate/comms_t.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

namespace copydata {

namespace {

// Numbering starts at 1 and includes count: "CodeLevel" with 10 gives CodeLevel1 to CodeLevel10,
// which must match the table's column names.
QStringList numbered(const QString& prefix, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i);
    return names;
}

// One table copied as it stands: the columns taken from the source rows besides RegisterNumber and
// RegType, and the status line shown while it is copied (and during the pause after it, for the tables
// of the touch-screen keyboard that the register takes with one).
struct TableCopy {
    QString table;
    // The same list names the INSERT and the SELECT columns, so its order does not matter, but a
    // column left out is not carried over to the target.
    QStringList columns;
    QString status;
    bool writesType = true;
    bool pausesAfter = false;
};

// Rows are stored under the six-digit form, so register 12 has to be looked up and written as
// "000012".
QString targetKey() {
    return base::RNFormat(runstate::TlCt.regno);
}

// The table name is put into the SQL text because a placeholder can stand only for a value. The
// source must be another register than the target, as its rows would otherwise be gone before they
// are read.
void deleteTargetRows(const QString& table) {
    database::dbWorking.Execute(QStringLiteral("DELETE FROM %1 WHERE RegisterNumber = ?").arg(table),
                                {targetKey()});
}

// The source number is bound as given, without RNFormat, so callers must pass it in its stored
// form.
int sourceRowCount(const QString& table, const QString& sourceRegno) {
    return database::dbWorking
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RegisterNumber = ?").arg(table), {sourceRegno})
        .toInt();
}

// Copies the source's rows of one table in one statement.
void copyRows(const TableCopy& t, const QString& sourceRegno, CopyProgress& progress) {
    const int rows = sourceRowCount(t.table, sourceRegno);
    // A source without rows is no error. The target's old rows are already deleted, so its table
    // ends up empty, and neither the progress display nor the pause is started.
    if (rows == 0) return;
    progress.start(rows, t.status + runstate::TlCt.regno);
    const QString columns = t.columns.join(QStringLiteral(", "));
    // The values are bound by position: the target's key, then its type where written, and last
    // the source register for the WHERE clause.
    platform::dao::Params params{targetKey()};
    QString sql;
    if (t.writesType) {
        // The two constants in the SELECT replace the source's own number and type, so the copied
        // rows belong to the target and carry its type. The arg call below fills both places
        // marked %2 with the same columns.
        sql = QStringLiteral("INSERT INTO %1 (RegisterNumber, RegType, %2) SELECT ?, ?, %2 FROM %1 "
                             "WHERE RegisterNumber = ?");
        params << int(runstate::TlCt.regtype);
    } else {
        sql = QStringLiteral(
            "INSERT INTO %1 (RegisterNumber, %2) SELECT ?, %2 FROM %1 WHERE RegisterNumber = ?");
    }
    params << sourceRegno;
    database::dbWorking.Execute(sql.arg(t.table, columns), params);
    // The statement copies all rows at once, so the progress goes from nothing to the full count
    // in a single step.
    progress.step(rows);
    // The wait runs inside the caller's open transaction, so nothing is committed until it is
    // over. Dividing by 1000.0 keeps fractions of a second: 500 ms becomes 0.5.
    if (t.pausesAfter) comms::Wait(comms::linkTiming().keyboardCopyPauseMs / 1000.0);
    progress.clearStatus();
}

// Runs the work in a transaction of its own: committed when it ends, rolled back when it fails.
bool inOwnTransaction(const std::function<void()>& work) {
    platform::dao::Transaction transaction(database::dbWorkspace);
    try {
        // An early return from the work counts as success and is committed; only an exception
        // leads to the rollback.
        work();
        transaction.commit();
        // Only base::RuntimeError becomes false. Any other exception skips the commit and goes on
        // to the caller.
        return true;
    } catch (const base::RuntimeError&) {
        return false;
    }
}

// `marks` writes what says the target holds the copy, in the copy's transaction: the marks and the rows
// commit together or not at all.
bool copyTables(const QList<TableCopy>& tables, const QString& sourceRegno, CopyProgress& progress,
                const std::function<void()>& marks = {}) {
    return inOwnTransaction([&] {
        // Every table is emptied before the first one is filled, and the marks come last, when all
        // rows have been written.
        for (const TableCopy& t : tables)
            deleteTargetRows(t.table);
        for (const TableCopy& t : tables)
            copyRows(t, sourceRegno, progress);
        if (marks) marks();
    });
}

// NullSafeNum gives a number or a trimmed text, and both convert here: " 7 " becomes 7, and Null
// or an empty value becomes 0.
int32_t wholeNumber(const QVariant& v) {
    return int32_t(base::NullSafeNum(v).toLongLong());
}

QString text(const QVariant& v) {
    return base::NullSafeStr(v).toString();
}

// A condiment slot's code read as a number: a numeric code as stored, leading zeros kept and blanks
// trimmed; anything else "0".
QString condimentCode(const QVariant& v) {
    // The text is passed on instead of a converted number, which would turn "0042" into "42".
    return base::isVbNumeric(v) && !v.isNull() ? v.toString().trimmed() : QStringLiteral("0");
}

// The walk shared by the condiment tables and the PLU menus: the source's blocks (a table or a menu)
// in number order, each cut to the slot count and filled up to it with empty slots, blocks numbered
// above the table limit left out.
struct BlockCopy {
    // The caller sets every member before the walk starts; the walk itself knows nothing of what
    // the other columns mean.
    QString table;
    QString blockColumn;
    QString seqColumn;
    QString status;
    int16_t shapeFile;
    // The row to write for a copied source row, and for a filler slot after `last` of the block.
    std::function<platform::dao::Params(const platform::dao::Recordset&)> copied;
    // Must return its values in the same order and number as the row function above, since both
    // feed the one prepared insert.
    std::function<platform::dao::Params(int32_t block, int32_t slot)> filler;
    QString insertSql;
};

void copyBlocks(const BlockCopy& b, const QString& sourceECR, const QString& destECR,
                CopyProgress& progress) {
    database::dbWorking.Execute(QStringLiteral("DELETE FROM %1 WHERE RegisterNumber = ?").arg(b.table),
                                {destECR});
    // The walk depends on this order: a change of block number ends the block before it, and the
    // highest slot of a block comes last.
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE RegisterNumber = ? ORDER BY %2 ASC, %3 ASC")
            .arg(b.table, b.blockColumn, b.seqColumn),
        {sourceECR});
    const int rows = rs.RecordCount();
    if (rows > 0) progress.start(rows, b.status + destECR);
    // The slot and table limits come from the source register's file directory, not from the
    // target's.
    const std::optional<CopyShape> shape = copyShape(sourceECR, b.shapeFile);
    // Thrown as RuntimeError so that the surrounding transaction catches it, restores the deleted
    // target rows and returns false. This happens even when the source has no rows.
    if (!shape)
        throw base::RuntimeError(0, QStringLiteral("No file directory shape for register ") + sourceECR);
    platform::dao::Statement insert = database::dbWorking.Prepare(b.insertSql);
    int32_t block = 0;
    int32_t lastSlot = 0;
    bool blockHasRows = false;
    const auto fillUp = [&] {
        // A block that wrote no row gets no fillers either. Its description was never read, so
        // they would carry the one of an earlier block.
        if (!blockHasRows) return;
        // Filling starts after the last copied slot: with 10 slots and a last row in slot 7, it
        // writes 8, 9 and 10. A gap before that row stays as it was in the source.
        while (lastSlot < shape->slotCount)
            insert.execute(b.filler(block, ++lastSlot));
    };
    int walked = 0;
    for (; !rs.eof(); rs.MoveNext()) {
        const int32_t rowBlock = wholeNumber(rs.value(b.blockColumn));
        if (rowBlock > shape->tables) break; // later rows have higher numbers still
        if (rowBlock != block) {
            // The old block must be filled before the new block's first row is copied, because
            // that copy overwrites the description the fillers use.
            fillUp();
            block = rowBlock;
            lastSlot = 0;
            blockHasRows = false;
        }
        const int32_t seq = wholeNumber(rs.value(b.seqColumn));
        // A row beyond the slot count is left out but still counts as progress. With 10 slots,
        // rows 11 and 12 are skipped and lastSlot stays at 10, so no filler follows.
        if (seq <= shape->slotCount) {
            insert.execute(b.copied(rs));
            lastSlot = seq;
            blockHasRows = true;
        }
        progress.step(++walked);
    }
    // The loop fills a block only when the next one begins, so the last block is filled here, also
    // after the break.
    fillUp();
}

} // namespace

// Needs two directory entries of the source register, the PLU file's and the requested file's;
// without either there is no shape.
std::optional<CopyShape> copyShape(const QString& sourceECR, int16_t file) {
    runstate::FDSEntry plu;
    runstate::FDSEntry f;
    if (!linkutil::getTLFDSEntry(sourceECR, pluFile, plu) || !linkutil::getTLFDSEntry(sourceECR, file, f))
        return std::nullopt;
    // The label size is the divisor below, so zero must not get through.
    if (plu.labelSize <= 0) return std::nullopt;
    // The first field holds a block's PLU codes side by side, so its size over the size of one
    // code gives the slots: 60 over 6 makes 10. The number of records is the highest block number
    // that gets copied.
    return CopyShape{f.fieldSizes[0] / plu.labelSize, int(f.numRecords)};
}

// Both keyboard tables and the mark for the target are written in one transaction, so a failed
// copy leaves the earlier keyboard and its mark in place.
bool CopyFreeKeys(const QString& sourceRegno, CopyProgress& progress) {
    FS_SUB("CopyFreeKeys");
    return copyTables({{QStringLiteral("FreeKey"),
                        {QStringLiteral("KeyNumber"), QStringLiteral("KeyValue")},
                        QStringLiteral("Copying Free Keys to ECR ")},
                       {QStringLiteral("DirectKey"),
                        QStringList{QStringLiteral("KeyNumber")} + numbered(QStringLiteral("CodeLevel"), 10) +
                            QStringList{QStringLiteral("IsPreset")},
                        QStringLiteral("Copying Direct Keys to ECR ")}},
                      sourceRegno, progress,
                      [] { database::MarkKeyboardCopied(runstate::TlCt.regno, true); });
}

// Each row is a key number with 25 SKSN and 25 Layout columns, so the copy names 51 columns
// besides the two that identify the target.
bool CopyAutoKeys(const QString& sourceRegno, CopyProgress& progress) {
    FS_SUB("CopyAutoKeys");
    return copyTables({{QStringLiteral("tblAutoKey"),
                        QStringList{QStringLiteral("KeyNumber")} + numbered(QStringLiteral("SKSN"), 25) +
                            numbered(QStringLiteral("Layout"), 25),
                        QStringLiteral("Copying Auto Keys to ECR ")}},
                      sourceRegno, progress);
}

bool CopyCondiments(const QString& sourceECR, int32_t sourceECRtype, const QString& destECR,
                    int32_t destECRtype, CopyProgress& progress) {
    FS_SUB("CopyCondiments");
    Q_UNUSED(sourceECRtype);
    // The target comes from the parameter instead of runstate::TlCt and is brought into the stored
    // form here, so "12" and "000012" reach the same rows.
    const QString dest = base::RNFormat(destECR);
    // A filler slot carries the table's description and link, as its copied slots do.
    int32_t lastLink = 0;
    // Shared by the two lambdas below: each copied row leaves its link and description here, and
    // the fillers that follow read them. Both lambdas capture by reference, so they may run only
    // while this function does.
    QString lastDesc;
    BlockCopy b;
    b.table = QStringLiteral("CondimentTables");
    b.blockColumn = QStringLiteral("CondoTable");
    b.seqColumn = QStringLiteral("CondoPluSeq");
    b.status = QStringLiteral("Copying Condiments to ECR ");
    b.shapeFile = condimentFile;
    // The seven placeholders follow the order of the values in both lambdas; a column added here
    // has to be added to each of them.
    b.insertSql =
        QStringLiteral("INSERT INTO CondimentTables (RegisterNumber, RegType, CondoTable, CondoLink, "
                       "CondoDesc, CondoPluSeq, CondoPluNum) VALUES (?, ?, ?, ?, ?, ?, ?)");
    b.copied = [&](const platform::dao::Recordset& rs) {
        // Set before the list of values is built, as the list takes the link and description from
        // these variables.
        lastLink = wholeNumber(rs.value(QStringLiteral("CondoLink")));
        lastDesc = text(rs.value(QStringLiteral("CondoDesc")));
        return platform::dao::Params{dest,
                                     destECRtype,
                                     wholeNumber(rs.value(QStringLiteral("CondoTable"))),
                                     lastLink,
                                     lastDesc,
                                     wholeNumber(rs.value(QStringLiteral("CondoPluSeq"))),
                                     condimentCode(rs.value(QStringLiteral("CondoPluNum")))};
    };
    b.filler = [&](int32_t block, int32_t slot) {
        return platform::dao::Params{dest, destECRtype, block, lastLink, lastDesc, slot, emptySlot};
    };
    // The walk deletes and inserts in separate statements, so it needs the transaction around it
    // to take effect as a whole.
    return inOwnTransaction([&] { copyBlocks(b, sourceECR, dest, progress); });
}

bool CopyPluMenus(const QString& sourceECR, int32_t sourceECRtype, const QString& destECR,
                  int32_t destECRtype, CopyProgress& progress) {
    FS_SUB("CopyPluMenus");
    Q_UNUSED(sourceECRtype);
    const QString dest = base::RNFormat(destECR);
    QString lastDesc;
    BlockCopy b;
    b.table = QStringLiteral("PluMenuPreset");
    b.blockColumn = QStringLiteral("MenuNumber");
    b.seqColumn = QStringLiteral("MenuPluSeq");
    b.status = QStringLiteral("PLU Menus to ECR ");
    b.shapeFile = pluMenuFile;
    b.insertSql = QStringLiteral("INSERT INTO PluMenuPreset (RegisterNumber, RegType, MenuNumber, MenuDesc, "
                                 "MenuPluSeq, MenuPluNum) VALUES (?, ?, ?, ?, ?, ?)");
    // Works like the condiment row but without a link column, and the PLU code is taken as text:
    // blanks and letters stay, and only Null is changed, to an empty text.
    b.copied = [&](const platform::dao::Recordset& rs) {
        lastDesc = text(rs.value(QStringLiteral("MenuDesc")));
        return platform::dao::Params{dest,
                                     destECRtype,
                                     wholeNumber(rs.value(QStringLiteral("MenuNumber"))),
                                     lastDesc,
                                     wholeNumber(rs.value(QStringLiteral("MenuPluSeq"))),
                                     text(rs.value(QStringLiteral("MenuPluNum")))};
    };
    b.filler = [&](int32_t block, int32_t slot) {
        return platform::dao::Params{dest, destECRtype, block, lastDesc, slot, emptySlot};
    };
    return inOwnTransaction([&] {
        copyBlocks(b, sourceECR, dest, progress);
        // Reached only when the walk did not throw; after a failure the status line is left as it
        // is.
        progress.clearStatus();
    });
}

bool CopyTouchScreen(const QString& sourceRegno, CopyProgress& progress) {
    FS_SUB("CopyTouchScreen");
    // The names here must agree with the delete list further down. A table added only here would
    // keep the target's old rows beside the copied ones.
    const QList<TableCopy> tables = {
        {QStringLiteral("FreeKey5800"),
         {QStringLiteral("KeySize"), QStringLiteral("KeyBoard"), QStringLiteral("Keye"),
          QStringLiteral("Xpos"), QStringLiteral("Ypos"), QStringLiteral("Height"), QStringLiteral("Width"),
          QStringLiteral("DataHeight"), QStringLiteral("DataWidth"), QStringLiteral("SKSN"),
          QStringLiteral("AttributeIndex")},
         QStringLiteral("Copying Free Keys to ECR ")},
        {QStringLiteral("DirectKey5800"),
         QStringList{QStringLiteral("BlockNumber"), QStringLiteral("KeyPosition"),
                     QStringLiteral("RowType")} +
             numbered(QStringLiteral("CodeLevel"), 10),
         QStringLiteral("Copying Direct Keys to ECR ")},
        {QStringLiteral("KeyAttribute5800"),
         {QStringLiteral("AttributeIndex"), QStringLiteral("Attribute"), QStringLiteral("Keyname")},
         QStringLiteral("Copying Key Attributes to ECR ")},
        {.table = QStringLiteral("KeyboardName5800"),
         .columns = {QStringLiteral("KeyBoard"), QStringLiteral("Description")},
         .status = QStringLiteral("Copying Keyboard Names to ECR "),
         .pausesAfter = true},
        {.table = QStringLiteral("KeySize5800"),
         .columns = {QStringLiteral("Address"), QStringLiteral("Data")},
         .status = QStringLiteral("Copying Key Sizes to ECR "),
         .pausesAfter = true},
    };
    // Deletes through its own list and not through copyTables, so the tables are emptied in
    // another order than they are filled. Both loops share one transaction, which stays open
    // during the pauses.
    return inOwnTransaction([&] {
        for (const char* table :
             {"DirectKey5800", "FreeKey5800", "KeyAttribute5800", "KeyboardName5800", "KeySize5800"})
            deleteTargetRows(QString::fromLatin1(table));
        for (const TableCopy& t : tables)
            copyRows(t, sourceRegno, progress);
    });
}

// The old parameters are removed even when the source has none, in which case the target ends
// without any and the result is still true.
bool CopySrvParameters(const QString& sourceRegno, CopyProgress& progress) {
    FS_SUB("CopySrvParameters");
    return copyTables({{QStringLiteral("SRVparameter"),
                        {QStringLiteral("SRVjob"), QStringLiteral("SRVvalue")},
                        QStringLiteral("SRV Parameters to ECR ")}},
                      sourceRegno, progress);
}

// FuncText is both the table and one of its columns; the current text and FuncTextOrg are copied
// together.
bool CopyFunctionText(const QString& sourceRegno, CopyProgress& progress) {
    FS_SUB("CopyFunctionText");
    return copyTables({{QStringLiteral("FuncText"),
                        {QStringLiteral("FuncNo"), QStringLiteral("FuncText"), QStringLiteral("FuncTextOrg")},
                        QStringLiteral("Function Text to ECR ")}},
                      sourceRegno, progress);
}

// DateUpdated is copied from the source row, so the target's logo keeps the source's date, unlike
// the TCP/IP settings, which get the current time.
bool CopyLogo(const QString& sourceRegno, CopyProgress& progress) {
    FS_SUB("CopyLogo");
    return copyTables(
        {{QStringLiteral("tblLogoText"),
          {QStringLiteral("LogoLine"), QStringLiteral("LogoText"), QStringLiteral("DateUpdated")},
          QStringLiteral("Logo to ECR ")}},
        sourceRegno, progress);
}

namespace {

// How a field of the TCP/IP settings reaches the target's row.
enum class TcpWrite { Target, SystemId, Number, Text, Stored, Zero, Now };

// The name serves twice, as the column read from the source row and as the column written to the
// target.
struct TcpField {
    const char* name;
    TcpWrite how;
};

// The order of this list fixes the order of the column names, the placeholders and the values in
// CopyTcpConfig. A column of the table that is not listed is not written.
const QList<TcpField>& tcpFields() {
    using W = TcpWrite;
    // Built on the first call and shared afterwards, so the loop over the rows does not build it
    // again.
    static const QList<TcpField> fields = {
        {"RegisterNumber", W::Target},
        {"GamingSystemID", W::SystemId},
        {"GamingMCRTrack", W::Number},
        {"Modemretries", W::Number},
        {"modemtimeout", W::Number},
        {"ModemHoldoff", W::Number},
        {"UseModem", W::Number},
        {"GamingAccrueAcc", W::Number},
        {"GamingRedeemAcc", W::Number},
        {"GamingAccrueConv", W::Number},
        {"GamingRedeemConv", W::Number},
        {"GamingServerPort", W::Number},
        {"GamingServerTimeout", W::Number},
        {"GamingCountdownTimer", W::Number},
        {"GamingInterface", W::Text},
        {"GatewayAddress", W::Text},
        {"DNSServerAddress", W::Text},
        {"ISPPhoneNumber", W::Text},
        {"ISPUserName", W::Text},
        {"ISPPassword", W::Text},
        {"SMTPServer", W::Text},
        {"EmailRecipient", W::Text},
        {"GamingServerAddress", W::Text},
        {"GamingAccrueRounding", W::Number},
        {"GamingAccrueMinLevel", W::Number},
        {"GamingAccrueMultiple", W::Number},
        {"GamingRedeemRounding", W::Number},
        {"GamingRedeemMinLevel", W::Number},
        {"GamingRedeemMultiple", W::Number},
        {"GamingVoidsRedeem", W::Stored},
        {"GamingRefundsRedeem", W::Stored},
        {"GamingMemberPricelevel", W::Number},
        {"GamingPointsTab", W::Number},
        {"GamingTransIdLow", W::Zero},
        {"GamingTransIdHigh", W::Zero},
        {"GamingTransIdCurrent", W::Zero},
        {"GamingAccrueMaxLevel", W::Number},
        {"GamingRedeemMaxLevel", W::Number},
        {"GamingManualCardEntryMGR", W::Stored},
        {"GamingManualCardEntryVOID", W::Stored},
        {"GamingCardDigitsToDisplay", W::Number},
        {"GamingPointsCalc", W::Number},
        {"GamingServerRedeemTimeout", W::Number},
        {"GamingPreCheckPoints", W::Stored},
        {"GamingAllowPPtsOnServerTimeout", W::Stored},
        {"GamingSuppressErrorOnServerTimeout", W::Stored},
        {"GamingManualCardEntryREG", W::Stored},
        {"GamingPPtsOnManualCardEntryREG", W::Stored},
        {"GamingPosnEqualSign", W::Stored},
        {"GamingComputaGameReConvertRate", W::Stored},
        {"GamingDisallowPartPPts", W::Stored},
        {"GamingRestrictPPtsToAccruePoints", W::Stored},
        {"GamingRestrictPPtsToOncePerTransaction", W::Stored},
        {"TLogServerAddress", W::Stored},
        {"TLogSendingEnabled", W::Stored},
        {"GamingModemBaudRate", W::Stored},
        {"GamingDisallowPartVisaTend", W::Stored},
        {"DateUpdated", W::Now},
    };
    return fields;
}

// Works out one value of the target's row. Null becomes 0 in a Number field and an empty text in a
// Text field, while a Stored field passes it on as Null.
QVariant tcpValue(const TcpField& f, const platform::dao::Recordset& rs, bool blank_SystemID) {
    const QString name = QString::fromLatin1(f.name);
    switch (f.how) {
    case TcpWrite::Target:
        return targetKey();
    case TcpWrite::SystemId:
        // With the flag set, the target gets 0 instead of the source's system ID, whatever the
        // source holds.
        return blank_SystemID ? QVariant(0) : base::NullSafeNum(rs.value(name));
    case TcpWrite::Number:
        return base::NullSafeNum(rs.value(name));
    case TcpWrite::Text:
        return base::NullSafeStr(rs.value(name));
    case TcpWrite::Stored:
        return rs.value(name);
    case TcpWrite::Zero:
        // The transaction counters are not taken over, so the target begins at 0 and does not
        // continue the source's numbers.
        return 0;
    case TcpWrite::Now:
        return QDateTime::currentDateTime();
    }
    return {};
}

} // namespace

bool CopyTcpConfig(const QString& sourceRegno, bool blank_SystemID, CopyProgress& progress) {
    FS_SUB("CopyTcpConfig");
    return inOwnTransaction([&] {
        // The delete and the new rows share the transaction, so an insert that fails brings the
        // old settings back.
        deleteTargetRows(QStringLiteral("tblTcpConfig"));
        platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
            QStringLiteral("SELECT * FROM tblTcpConfig WHERE RegisterNumber = ?"), {sourceRegno});
        const int rows = rs.RecordCount();
        // Ends only the work, which is then committed: the target is left without TCP/IP settings
        // and the caller gets true.
        if (rows == 0) return;
        progress.start(rows, QStringLiteral("Copying TCP/IP Config to ECR ") + runstate::TlCt.regno);
        QStringList names;
        QStringList marks;
        // Names and question marks grow together, one of each per field, so the statement always
        // has as many placeholders as columns.
        for (const TcpField& f : tcpFields()) {
            names << QString::fromLatin1(f.name);
            marks << QStringLiteral("?");
        }
        // Prepared once before the loop and then run for each source row with new values.
        platform::dao::Statement insert =
            database::dbWorking.Prepare(QStringLiteral("INSERT INTO tblTcpConfig (%1) VALUES (%2)")
                                            .arg(names.join(", "), marks.join(", ")));
        int copied = 0;
        for (; !rs.eof(); rs.MoveNext()) {
            platform::dao::Params values;
            // Walks the same list as the loop that built the statement, which is what puts each
            // value under its own column.
            for (const TcpField& f : tcpFields())
                values << tcpValue(f, rs, blank_SystemID);
            insert.execute(values);
            progress.step(++copied);
        }
        progress.clearStatus();
    });
}

} // namespace copydata
