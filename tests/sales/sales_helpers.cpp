/*
 * Builds both sides of a simulated sales read, the register's files with their totals and the
 * program's database, options, handlers and results window, and turns the outcome into text that
 * tests can compare. The load functions fill files, records and the table of resets;
 * storeDirectory then copies the file layouts into table fds and has to run again if files change
 * later; read starts the collection. Much of this state is shared by the whole process, so the
 * constructor sets it up and the destructor empties it or puts the defaults back.
 */
#include "sales_helpers.h"

#include "base/Config.h"
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "link/CommsResult.h"
#include "link/ReceiveConversation.h"
#include "link/RecordAccess.h"
#include "linkutil/TlMiscFds.h"
#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "sales/SalesState.h"
#include "sales/TlRecvSales.h"
#include "sales/TlRecvSalesHandlers.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace salestest {

void setOptions(const QByteArray& lines) {
    // The bytes are copied because QBuffer needs an array it may write to. The ASSERT below leaves
    // this function only, so after a failed read the caller goes on.
    QByteArray bytes = lines;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    ASSERT_TRUE(base::readConfigDevice(device, false, QStringLiteral("test.cfg")));
}

namespace {

QString fdsTableSql() {
    QString sql =
        QStringLiteral("CREATE TABLE fds (RegisterNumber TEXT(255) NOT NULL, FileNumber SMALLINT NOT NULL, "
                       "RegType SMALLINT, NumFields SMALLINT, NumRecords LONG, LabelSize SMALLINT");
    // The columns F1Size to F79Size are the ones storeDirectory fills, so the two loops must keep
    // the same limit.
    for (int k = 1; k <= 79; ++k)
        sql += QStringLiteral(", F%1Size SMALLINT").arg(k);
    return sql +
           QStringLiteral(
               ", DateUpdated DATETIME, CONSTRAINT PrimaryKey PRIMARY KEY (RegisterNumber, FileNumber))");
}

// Field sizes of a file of n fields: the sized ones as given, every other one `rest` bytes.
QList<int> layout(int n, const QMap<int, int>& sized, int rest = 1) {
    QList<int> sizes;
    // Fields count from 1: layout(4, {{1, 2}, {4, 12}}) gives 2, 1, 1, 12.
    for (int k = 1; k <= n; ++k)
        sizes.append(sized.value(k, rest));
    return sizes;
}

void put(QByteArray& digits, int from, const QByteArray& text) {
    // Positions count from 1. The text replaces as many digits as it has, so the length stays the
    // same while it ends inside the array; past the end the array would grow.
    digits.replace(from - 1, text.size(), text);
}

using sim::simBcd;
using sim::simItemCounter;
using sim::simShortCounter;
using sim::simText;

// Field 4 is a name of 16 bytes, fields 8, 9, 24 and 25 are counters of nine, and the rest take
// one byte each. The values put into records have to fit these sizes.
const QList<int> pluLayout = layout(31, {{4, 16}, {8, 9}, {9, 9}, {24, 9}, {25, 9}});
const QList<int> departmentLayout = layout(15, {{4, 12}, {8, 9}, {9, 9}});
// The counters are eight bytes here, so records of these files take simShortCounter and not
// simItemCounter.
const QList<int> countersLayout = layout(15, {{8, 8}, {9, 8}});
const QList<int> presetLayout = layout(4, {{1, 2}, {4, 12}});

// The names go into presetFile and the totals into the next file number, so 0x51 brings 0x52 and
// 0x41 brings 0x42.
void clerkFiles(sim::SimSales& s, int presetFile, int presetLabel) {
    s.addFile(presetFile, presetLabel, presetLayout);
    s.addFile(presetFile + 1, 2, layout(9, {{8, 8}, {9, 8}}));
}

} // namespace

SalesRegister::SalesRegister(int transport, int regtype) : link(transport, regtype) {
    // Options left by an earlier test must not reach this one. A test's own options therefore have
    // to be set after construction.
    setOptions();
    base::programDisplayName = QStringLiteral("Palquin Link");
    retrieve::installRetrievalHandlers();
    sales::installSalesRecordHandlers();
    db = ws.CreateDatabase(QDir::current().filePath(QStringLiteral("Palquin.mdb")));
    db.Execute(fdsTableSql());
    // The working database and the connection must hold the same one, the database that has table
    // fds.
    database::dbWorking = db;
    ct().db = db;
    linkutil::fdsDirectoryChanged();
    // The window is a single instance for the whole process, so it is unloaded first and each
    // register starts on a freshly loaded one.
    comms::CommsResultWindow::instance().unload();
    comms::CommsResultWindow::instance().load();
    runstate::readDescription = QStringLiteral("Z read and save to file sales.csv");
}

SalesRegister::~SalesRegister() {
    comms::setRecordHandlerDispatch({});
    comms::CommsResultWindow::instance().unload();
    // Both holders get an empty Database before db is closed, so that no shared state is left with
    // a closed one.
    database::dbWorking = platform::dao::Database();
    ct().db = platform::dao::Database();
    linkutil::fdsDirectoryChanged();
    db.Close();
    ws.Close();
    setOptions();
}

void SalesRegister::storeDirectory() {
    // The key allows one row for each register and file, so the old rows have to go before the
    // directory can be stored a second time.
    db.Execute(QStringLiteral("DELETE FROM fds"));
    for (const sim::SimFile& f : link.reg.files) {
        QString columns =
            QStringLiteral("RegisterNumber, FileNumber, RegType, NumFields, NumRecords, LabelSize");
        QString marks = QStringLiteral("?, ?, ?, ?, ?, ?");
        platform::dao::Params row{
            ct().regno, f.number, link.reg.regtype, int(f.fieldSizes.size()), f.recordCountForHeader(),
            f.labelSize};
        // Each row has all 79 sizes, with 0 past the file's last field: a file of 4 fields gets 75
        // zeros. Columns, marks and values must grow in step, 6 + 79 = 85 of each, because the
        // values are bound by position.
        for (int k = 1; k <= 79; ++k) {
            columns += QStringLiteral(", F%1Size").arg(k);
            marks += QStringLiteral(", ?");
            row.append(k <= f.fieldSizes.size() ? f.fieldSizes[k - 1] : 0);
        }
        db.Execute(QStringLiteral("INSERT INTO fds (%1) VALUES (%2)").arg(columns, marks), row);
    }
    linkutil::fdsDirectoryChanged();
}

bool SalesRegister::read(bool zRead, bool clearClerks, bool callClerks) {
    // The fixed salesDay keeps the dates in the file equal to the golden ones on whatever day the
    // tests run.
    return sales::CallInSales(ct(), salesPath(), salesDay, zRead, clearClerks, callClerks);
}

QString SalesRegister::salesPath() const {
    return QDir::current().filePath(QStringLiteral("sales.csv"));
}

QByteArray SalesRegister::salesFile() const {
    QFile f(salesPath());
    // A missing file and an empty one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> SalesRegister::reportJobs() const {
    QList<QByteArray> out;
    for (const QByteArray& job : link.reg.jobs)
        if (job.startsWith("/32-")) out.append(job);
    return out;
}

QStringList SalesRegister::rows() const {
    QStringList lines =
        comms::CommsResultWindow::instance().text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst(); // the started line
    return lines;
}

QStringList SalesRegister::rowSummaries() const {
    // time (11), blank, register (15), blank, operation (30), blank, result (10), blank, reason
    QStringList out;
    // The columns start at 11 + 1 + 15 + 1 = 28, 28 + 30 + 1 = 59 and 59 + 10 + 1 = 70. A row that
    // ends before 70 has an empty reason and so ends in a bare stroke.
    for (const QString& row : rows())
        out << row.mid(28, 30).trimmed() + u'|' + row.mid(59, 10).trimmed() + u'|' + row.mid(70);
    return out;
}

void loadMcB370Sales(sim::SimSales& s) {
    s.addFile(0x11, 7, pluLayout);
    s.addRecord(0x11, "00000000012345", {{4, simText("COLA", 16)}, {8, simItemCounter(250, 2)}});
    // The name has quotation marks, which a comma-separated file must quote, and field 24 holds a
    // second, negative counter.
    s.addRecord(
        0x11, "00000000000777",
        {{4, simText("TEA \"HOT\"", 16)}, {8, simItemCounter(1250, 3)}, {24, simItemCounter(-75, -1)}});
    s.addRecord(0x11, "00000000000100", {{4, simText("CAF\xFD", 16)}, {8, simItemCounter(300, 1)}});
    s.addRecord(0x11, "00000000000200", {{4, simText("NOT SOLD", 16)}});
    // Five bytes written as hex, the fourth of them zero, and eleven from simText fill the 16
    // bytes of the name.
    s.addRecord(0x11, "00000000000300",
                {{4, QByteArray("4E554C0058") + simText("", 11)}, {8, simItemCounter(-500, -1)}});
    s.addFile(0x31, 7, pluLayout);
    s.addRecord(0x31, "05012345678900", {{4, simText("MILK 1L", 16)}, {8, simItemCounter(189, 1)}});
    s.addFile(0x01, 1, departmentLayout);
    s.addRecord(0x01, "01", {{4, simText("GROCERY", 12)}, {8, simItemCounter(12345, 12)}});
    s.addRecord(0x01, "02", {{4, simText("EMPTY", 12)}});
    s.addRecord(0x01, "03", {{4, simText("BAKERY", 12)}, {8, simItemCounter(-300, -3)}});
    s.addFile(0x21, 2, countersLayout);
    s.addRecord(0x21, "000A", {{8, simShortCounter(1999, 42)}});
    s.addRecord(0x21, "0012", {{8, simShortCounter(-100, -1)}});
    s.addFile(0x61, 1, layout(9, {{8, 8}, {9, 8}}));
    s.addRecord(0x61, "13", {{8, simShortCounter(500, 3)}});
    s.addRecord(0x61, "14", {});
    // Added after 13 and 14, so the labels do not come in rising order.
    s.addRecord(0x61, "09", {{8, simShortCounter(1234, 1)}});
    clerkFiles(s, 0x51, 1);
    for (const char* clerk : {"11", "17", "05"}) // clerks 17, 23 and 5
        s.addRecord(0x51, clerk, {{4, simText("CLERK", 12)}});
    // The last argument takes 1, 3, 4 and 0 against the three clerks added above. Amounts also
    // come without a quantity, -1234 with 0, or with the opposite sign, 300 with -3.
    s.addRecord(0x52, "4000", {{8, simShortCounter(12500, 3)}}, 1);
    s.addRecord(0x52, "0200", {{8, simShortCounter(-1234, 0)}}, 1);
    s.addRecord(0x52, "4000", {{8, simShortCounter(300, -3)}}, 3);
    s.addRecord(0x52, "4000", {{8, simShortCounter(100, 1)}}, 4);
    s.addRecord(0x52, "4100", {{8, simShortCounter(50, 1)}}, 0);
    clerkFiles(s, 0x41, 2);
    for (const char* cashier : {"012C", "0002"}) // cashiers 300 and 2
        s.addRecord(0x41, cashier, {{4, simText("CASHIER", 12)}});
    s.addRecord(0x42, "4001", {{8, simShortCounter(5, 0)}}, 1);
    s.addRecord(0x42, "4000", {{8, "000001250000003C"}}, 2);
    s.addFile(0x92, 3, {20});
    // Maps a report's code to the files and fields it clears. One code can cover several files:
    // 0100 clears both 0x21 and 0x01.
    s.resets = {
        {"0140", {{0x52, 8}}},
        {"0150", {{0x42, 8}}},
        {"0120", {{0x11, 8}, {0x11, 24}, {0x92, -1}}},
        {"0109", {{0x31, 8}, {0x31, 24}}},
        {"0100", {{0x21, 8}, {0x01, 8}}},
        {"0160", {{0x61, 8}}},
    };
}

void loadKv380Sales(sim::SimSales& s) {
    s.addFile(0x11, 7, pluLayout);
    s.addRecord(0x11, "00000000004711", {{4, simText("NOT SENT", 16)}, {8, simItemCounter(2550, 5)}});
    // The block is there only once a record has been added, so this has to follow addRecord.
    s.files[0x11].blocks[0].block = 2; // price level 2
    s.addFile(0x01, 1, departmentLayout);
    s.addRecord(0x01, "05", {{4, simText("BEER\xFF", 12)}, {8, simItemCounter(450, 2)}});
    s.addFile(0x31, 2, countersLayout);
    s.addRecord(0x31, "0001", {{8, simShortCounter(10000, 7)}});
    s.addFile(0x61, 1, layout(9, {{8, 8}, {9, 8}}));
    s.addRecord(0x61, "10", {{8, simShortCounter(700, 2)}});
    clerkFiles(s, 0x51, 1);
    s.addRecord(0x51, "01", {});
    s.addRecord(0x52, "4000", {{8, simShortCounter(100, 1)}}, 1);
    clerkFiles(s, 0x41, 1);
    s.addRecord(0x41, "03", {});
    s.addRecord(0x42, "4000", {{8, simShortCounter(200, 2)}}, 1);
    s.addFile(0x5F, 3, {20});
    // Forty hex digits make the 20 bytes of the field. The pieces must end by digit 40; the
    // furthest, 10 + 7 digits from position 19, ends at 35.
    QByteArray first(40, '0'), second(40, '0'), f0(40, '0'), f1(40, '0'), f2(40, '0'), other(40, '0');
    put(first, 3, simBcd(150, 10));
    put(first, 13, simBcd(2500, 10));
    put(second, 3, simBcd(1000, 10));
    put(second, 31, simBcd(20, 4));
    put(f0, 1, "F0260305");
    put(f0, 19, simBcd(1234, 10) + simBcd(100, 7));
    put(f1, 1, "F107");
    put(f1, 19, simBcd(500, 10) + simBcd(200, 7));
    put(f2, 1, "00000000012345");
    put(f2, 19, simBcd(50, 10) + simBcd(1, 7));
    put(other, 13, simBcd(990, 10));
    // These five records share the label 000042 and are added in this order.
    for (const QByteArray& data : {first, second, f0, f1, f2})
        s.addRecord(0x5F, "000042", {{1, data}});
    s.addRecord(0x5F, "000043", {{1, other}});
    s.resets = {
        {"0140", {{0x52, 8}}}, {"0150", {{0x42, 8}}},
        {"0120", {{0x11, 8}}}, {"0100", {{0x31, 8}, {0x01, 8}}},
        {"0160", {{0x61, 8}}}, {"028A", {{0x5F, -1}}},
    };
}

void loadTerminalSales(sim::SimSales& s) {
    s.addFile(0x11, 7, pluLayout);
    s.addRecord(0x11, "00000000000042", {{4, simText("NOT SENT", 16)}, {8, simItemCounter(199, 1)}});
    s.addFile(0x31, 2, countersLayout);
    s.addRecord(0x31, "0002", {{8, simShortCounter(5000, 4)}});
    s.addFile(0x01, 1, departmentLayout);
    s.addRecord(0x01, "07", {{4, simText("WINE", 12)}, {8, simItemCounter(199, 1)}});
    s.addFile(0x61, 1, layout(9, {{8, 8}, {9, 8}}));
    s.addRecord(0x61, "20", {{8, simShortCounter(199, 1)}});
    clerkFiles(s, 0x51, 1);
    s.addRecord(0x51, "09", {});
    s.addRecord(0x52, "4000", {{8, simShortCounter(199, 1)}}, 1);
    s.addFile(0x92, 3, {20});
    s.addRecord(0x92, "000001", {{1, QByteArray(40, '1')}});
    // There is no 0150 entry, since this model gets neither 0x41 nor 0x42.
    s.resets = {
        {"0140", {{0x52, 8}}},
        {"0120", {{0x11, 8}, {0x92, -1}}},
        {"0100", {{0x31, 8}, {0x01, 8}}},
        {"0160", {{0x61, 8}}},
    };
}

QString progressShown() {
    const runstate::ProgressForm& form = runstate::activeProgressForm();
    return form.caption() + u'|' + form.currentCmd() + u'|' + form.info();
}

QByteArray golden(const QString& name, const QString& regno, const QString& ecrColumn) {
    QFile f(testsupport::fixture(QStringLiteral("sales/") + name));
    // A missing fixture fails here without ending the test; the text is then empty and the
    // caller's comparison fails too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QByteArray text = f.readAll();
    text.replace("{REGNO}", regno.toLatin1());
    text.replace("{ECR}", ecrColumn.toLatin1());
    return text;
}

} // namespace salestest
