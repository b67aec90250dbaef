// Sends 10,000 products in the 890's longest record (seven prices, seven descriptions with the second
// layout, seven pint prices: 224 bytes) to the simulated register over the socket transport, in ALL
// mode with the modified flags cleared, from a copy of the shipped working database. Reports records
// per second; the share of the time that is the program's own work (reading the products, building
// the records, packing them and clearing the flags, timed with a link that only counts what it is
// given) against the protocol; and the whole send against a raw send of 10,000 ready records of the
// same size through the same link.
#include "BenchShort.h"
#include "database/Session.h"
#include "link/SendSession.h"
#include "link/TcpTransport.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscNumbers.h"
#include "platform/dao/Dao.h"
#include "platform/socket/SocketControl.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"
#include "send/TlSend.h"
#include "sim/SimRegister.h"
#include "sim/SimSocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace comms;

namespace {

const int productCount = bench::fullOrShort(10000, 100);
const QList<int> pluFieldSizes = {34, 0, 21, 141, 0, 0, 21}; // with a 7-byte key: 224 bytes

QString shippedDatabase() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/Palquin.mdb"));
}

// A link that takes every step at once and counts the packets.
class CountingLink : public SendLink {
public:
    int packets = 0;
    int16_t openLink() override { return 1; }
    int16_t sendJob(const QByteArray&) override { return 1; }
    int16_t sendMsg(int, const QByteArray&, bool) override {
        ++packets;
        return 1;
    }
    int16_t endTransmission() override { return 1; }
    void closeSocket() override {}
    bool closeKeyboardFile() override { return true; }
    void discardKeyboardFile() override {}
    void pause(double) override {}
    void setCurrentFile(int) override {}
    void setLastLinkError(int) override {}
    void trace(const QByteArray&) override {}
};

void insertProducts(platform::dao::Database& db) {
    platform::dao::Transaction tx(db.workspace());
    QString columns =
        QStringLiteral("Code, DeptNum, ProgramTax, Description1, Modified, [Delete], HappyHour");
    QStringList marks(7, QStringLiteral("?"));
    for (int n = 1; n <= 7; ++n) {
        columns += QStringLiteral(", Price%1, PintPrice%1, Description%2").arg(n).arg(n == 1 ? 8 : n);
        marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
    }
    columns.replace(QStringLiteral(", Description8"), QStringLiteral(", DisplayDesc1"));
    platform::dao::Statement insert = db.Prepare(
        QStringLiteral("INSERT INTO tblPluRetail (%1) VALUES (%2)").arg(columns, marks.join(u',')));
    for (int i = 1; i <= productCount; ++i) {
        QVariantList row{
            QString::number(i), 1 + i % 20, 1, QStringLiteral("PRODUCT %1").arg(i), -1, 0, i % 4};
        for (int n = 1; n <= 7; ++n)
            row << 1.0 + n + (i % 100) / 100.0 << 0.5 * n << QStringLiteral("LEVEL %1 ITEM %2").arg(n).arg(i);
        insert.execute(row);
    }
    tx.commit();
}

void markAllModified(platform::dao::Database& db) {
    db.Execute(QStringLiteral("UPDATE tblPluRetail SET Modified = -1"));
}

double timedSend(runstate::comms_t& ct) {
    markAllModified(ct.db);
    QElapsedTimer clock;
    clock.start();
    if (!sending::sendPLUFile(ct, false, false)) std::abort();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (ct.db.scalar(QStringLiteral("SELECT Count(*) FROM tblPluRetail WHERE Modified <> 0")).toInt() != 0)
        std::abort();
    return ms;
}

// 10,000 ready records of the same size through the same link, as one transfer.
double rawSendMs(runstate::comms_t& ct) {
    runstate::dataSize_t sizes;
    for (int i = 0; i < pluFieldSizes.size(); ++i)
        sizes.sizes[i] = int16_t(pluFieldSizes[i]);
    QList<QByteArray> records;
    for (int i = 1; i <= productCount; ++i)
        records << QByteArray::number(i).rightJustified(14, '0') + QByteArray(2 * 217, 'A');
    if (!linkutil::GetFDSEntry(ct, linkutil::pluFile)) std::abort();
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray& r : records)
        if (sendFDSRecord(ct, 1, linkutil::pluFile, productCount, 7, sizes, r, 0, 1) != 1) std::abort();
    if (flushFDS(ct) != 1) std::abort();
    return double(clock.nsecsElapsed()) / 1e6;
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
        if (!QFile::copy(shippedDatabase(), path)) std::abort();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

        runstate::TlCt = runstate::comms_t{};
        runstate::bStopComms = false;
        platform::dao::Workspace ws;
        database::dbWorking = ws.OpenDatabase(path);
        linkutil::fdsDirectoryChanged();
        sim::SimRegister reg("000042", 890);
        reg.addFile(linkutil::pluFile, 7, pluFieldSizes, 0);
        reg.files[linkutil::pluFile].directoryRecords = productCount;
        sim::SimSocket front(reg);
        if (!front.start()) std::abort();
        platform::SocketControl socket;
        runstate::TlCt.commsType = runstate::commsMws;
        runstate::TlCt.regno = front.address();
        runstate::TlCt.regnoKey = runstate::TlCt.regno;
        runstate::TlCt.regtype = 890;
        runstate::TlCt.Winsock = &socket;
        runstate::TlCt.ws = &ws;
        runstate::TlCt.db = ws.OpenDatabase(path);
        bindSocketEvents(socket, runstate::TlCt);
        if (!retrieve::GetAndUpdateFDS(runstate::TlCt)) std::abort();
        insertProducts(runstate::TlCt.db);

        CountingLink counting;
        setMeasuringSendLink(&counting);
        const double ownMs = timedSend(runstate::TlCt);
        setMeasuringSendLink(nullptr);
        const double totalMs = timedSend(runstate::TlCt);
        if (reg.files[linkutil::pluFile].records.size() != productCount) std::abort();
        const double rawMs = rawSendMs(runstate::TlCt);

        state.counters["records_per_s"] = productCount / (totalMs / 1000.0);
        state.counters["own_work_ms"] = ownMs;
        state.counters["own_share"] = ownMs / totalMs;
        state.counters["protocol_ms"] = totalMs - ownMs;
        state.counters["raw_send_ms"] = rawMs;
        state.counters["send_vs_raw"] = totalMs / rawMs;
        state.counters["packets"] = counting.packets;
        runstate::TlCt.db.Close();
        database::dbWorking = platform::dao::Database();
        ws.Close();
    }
}

} // namespace

BENCHMARK(BM_ProductsOverSocket)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(bench::onceWhenShort);
