// Retrieves 10,000 products from the simulated register over the socket transport into a copy of
// the shipped working database (its tblPluRetail with its indexes), as the Retrieve run's PLU
// section does. Reports records per second; how the time splits between the wire with the
// protocol's pauses and the program's own handling (timed in the dispatcher, the commit included);
// and the program's database writes against raw sqlite3 prepared inserts of the same rows into the
// same indexed table, measured in the same run.
#include "BenchShort.h"
#include "database/Session.h"
#include "link/LinkTiming.h"
#include "link/TcpTransport.h"
#include "linkutil/TlMiscFds.h"
#include "platform/dao/Dao.h"
#include "platform/socket/SocketControl.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/RetrieveSection.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"
#include "sim/SimRecords.h"
#include "sim/SimRegister.h"
#include "sim/SimSocket.h"
#include "support/QueryRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

using namespace comms;

namespace {

const int productCount = bench::fullOrShort(10000, 100);

// Found from the executable's own folder, so the current directory the benchmark is started from
// makes no difference.
QString shippedDatabase() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/Palquin.mdb"));
}

void fill(sim::SimRegister& reg) {
    sim::loadPreset(reg);
    sim::SimFile& plus = reg.files[sim::pluFileNo];
    for (int i = 1; i <= productCount; ++i) {
        sim::SimPlu p;
        p.code = i;
        // Spreads the products over departments 1 to 20 and first prices 100 to 999: product 20
        // goes back to department 1, and product 900 back to a price of 100.
        p.dept = 1 + i % 20;
        p.program = 0xA3;
        p.tax = 1;
        p.prices = {100 + i % 900, 250, 0};
        p.descriptions = {"PRODUCT " + QByteArray::number(i)};
        p.pintPrices = {99};
        plus.records << sim::encodePlu(p, plus, reg.regtype);
    }
}

// The same rows, inserted by sqlite3's own prepared statement into a second copy of the database.
double rawInsertMs(const QString& path, const QList<QVariantList>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "DELETE FROM tblPluRetail", nullptr, nullptr, nullptr);
    QStringList marks;
    // One mark for each name in pluColumns(), so every row must hold its values in that order.
    for (qsizetype i = 0; i < retrieve::pluColumns().size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("INSERT INTO tblPluRetail (%1) VALUES (%2)")
                               .arg(retrieve::pluColumns().join(u','), marks.join(u','))
                               .toUtf8();
    QElapsedTimer clock;
    clock.start();
    // Without an explicit transaction sqlite3 would commit after each insert, and the figure would
    // measure commits more than inserts.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) std::abort();
    for (const QVariantList& row : rows) {
        // Parameters count from 1 in sqlite3 and columns of the row from 0, hence c + 1. Every
        // column is bound again for each row, nulls too, because sqlite3_reset keeps the previous
        // row's bindings.
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row[c];
            if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, c + 1, v.toDouble());
            else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                sqlite3_bind_int64(st, c + 1, v.toLongLong());
            else if (v.isNull())
                sqlite3_bind_null(st, c + 1);
            else {
                const QByteArray text = v.toString().toUtf8();
                // SQLITE_TRANSIENT has sqlite3 take its own copy; text is destroyed at the end of
                // this block, before the step reads the value.
                sqlite3_bind_text(st, c + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) std::abort();
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The commit stays inside the clock because the program's figure it is compared with,
    // writesMs, includes a commit as well.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

// Selects by the same pluColumns() list that rawInsertMs builds its insert from, so each value
// returns to the column it came from.
QList<QVariantList> storedRows(dao::Database& db) {
    return testsupport::queryRows(
        db, QStringLiteral("SELECT %1 FROM tblPluRetail").arg(retrieve::pluColumns().join(u',')));
}

void BM_ProductsOverSocket(benchmark::State& state) {
    if (!QFile::exists(shippedDatabase())) {
        state.SkipWithError("the shipped Palquin.mdb is not built beside the benchmarks");
        return;
    }
    retrieve::installRetrievalHandlers();
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Palquin.mdb"));
        const QString rawPath = QDir(dir.path()).filePath(QStringLiteral("Raw.mdb"));
        // One copy takes the program's writes and the other the raw inserts, so both start from
        // the same file with the same indexes.
        if (!QFile::copy(shippedDatabase(), path) || !QFile::copy(shippedDatabase(), rawPath)) std::abort();
        // QFile::copy carries the source's permissions over, and a read-only shipped file would
        // give copies that cannot be written.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(rawPath, QFile::ReadOwner | QFile::WriteOwner);

        // These globals outlive an iteration, and TlCt would still point at the previous one's
        // socket and workspace.
        TlCt = comms_t{};
        bStopComms = false;
        dao::Workspace ws;
        database::dbWorking = ws.OpenDatabase(path);
        linkutil::fdsDirectoryChanged();
        sim::SimRegister reg("000042", 370);
        fill(reg);
        sim::SimSocket front(reg);
        if (!front.start()) std::abort();
        platform::SocketControl socket;
        TlCt.commsType = commsMws;
        TlCt.regno = front.address();
        TlCt.regtype = 370;
        TlCt.Winsock = &socket;
        TlCt.ws = &ws;
        TlCt.db = ws.OpenDatabase(path);
        bindSocketEvents(socket, TlCt);
        // The file directory is fetched before the clock starts, so totalMs covers the PLU section
        // alone.
        if (!retrieve::GetAndUpdateFDS(TlCt)) std::abort();

        // Cleared right before the clock starts, so the handler times and totalMs cover the same
        // span.
        retrieve::handlingTime() = {};
        const retrieve::RetrieveSection plus{QStringLiteral("PLUs"), QStringLiteral("Retrieving PLUs"),
                                             retrieve::GetPLUs};
        QElapsedTimer clock;
        clock.start();
        if (!retrieve::runRetrieveSection(TlCt, plus)) std::abort();
        const double totalMs = double(clock.nsecsElapsed()) / 1e6;
        const retrieve::HandlingTime t = retrieve::handlingTime();
        // The commit is part of both ownMs and writesMs; the two overlap and must not be added
        // together.
        const double ownMs = double(t.handlerNs + t.commitNs) / 1e6;
        const double writesMs = double(t.insertNs + t.commitNs) / 1e6;

        const QList<QVariantList> rows = storedRows(TlCt.db);
        // A product lost on the way, or a row left over from the shipped table, stops the run
        // here, since the raw insert has to write exactly the rows that were retrieved.
        if (rows.size() != productCount) std::abort();
        const double rawMs = rawInsertMs(rawPath, rows);

        // Counters are assigned, not summed, so the report shows the last iteration. With 10,000
        // products, a totalMs of 2,500 gives 4,000 records per second.
        state.counters["records_per_s"] = productCount / (totalMs / 1000.0);
        state.counters["wire_and_pauses_ms"] = totalMs - ownMs;
        state.counters["own_handling_ms"] = ownMs;
        state.counters["db_writes_ms"] = writesMs;
        state.counters["raw_sqlite_ms"] = rawMs;
        state.counters["writes_vs_raw"] = writesMs / rawMs;
        // Both database handles are let go before the workspace closes; dbWorking is global and
        // would otherwise outlast ws, a local of this iteration.
        TlCt.db.Close();
        database::dbWorking = dao::Database();
        ws.Close();
    }
}

} // namespace

// The reported time per iteration also takes in copying the files, starting the register and the
// raw inserts; the counters carry the figures for the retrieval itself.
BENCHMARK(BM_ProductsOverSocket)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(bench::onceWhenShort);
