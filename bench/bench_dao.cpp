/*
 * Times the same bulk insert twice, once through the platform::dao layer and once through the
 * sqlite3 C API, and prints the quotient of the two times. Each pass creates its table in a new
 * temporary folder with the clock stopped, so that setup and closing stay out of the figure. The
 * reporter picks both times out of the library's results into two file-level variables, which main
 * divides after the run. The quotient holds only while both sides keep the same table, rows and
 * time unit.
 */
#include "BenchShort.h"
#include "platform/dao/Dao.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

// 100,000 product-like rows in one transaction: through the layer, and through raw sqlite3 prepared
// statements on a file set up the same way (WAL, synchronous NORMAL). The ratio is printed at the end.
namespace {

// Read from the environment during static initialisation, so PALQUIN_BENCH_SHORT has to be set
// before the program starts.
const int kRows = bench::fullOrShort(100000, 1000);
const char* kCreate = "CREATE TABLE tblPluRetail (Code TEXT(14), Description1 TEXT(20), Price1 CURRENCY, "
                      "DeptNo SMALLINT, Modified YESNO, [Delete] YESNO)";

// Both hold the time of one iteration in the unit given at registration, milliseconds here despite
// the name; the unit cancels out in the quotient.
double layerSeconds = 0;
double rawSeconds = 0;

void BM_LayerInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        platform::dao::Workspace ws;
        platform::dao::Database db = ws.CreateDatabase(dir.filePath(QStringLiteral("bench.mdb")));
        db.Execute(QString::fromLatin1(kCreate));
        state.ResumeTiming();
        ws.BeginTrans();
        platform::dao::Statement st =
            db.Prepare(QStringLiteral("INSERT INTO tblPluRetail (Code, Description1, Price1, "
                                      "DeptNo, Modified, [Delete]) VALUES (?,?,?,?,?,?)"));
        // Row 1234 gets code 101234, price 2.34 and department 14; 1234 % 7 is 2, so Modified is
        // false.
        for (int i = 0; i < kRows; ++i)
            st.execute({QString::number(100000 + i), QStringLiteral("Product %1").arg(i), (i % 1000) / 100.0,
                        i % 20, i % 7 == 0, false});
        ws.CommitTrans();
        state.PauseTiming(); // closed untimed, as the raw connection is
        db.Close();
        ws.Close();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void BM_RawInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("raw.db"))).constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO tblPluRetail (Code, Description1, Price1, DeptNo, Modified, [Delete]) "
            "VALUES (?,?,?,?,?,?)",
            -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray code = QByteArray::number(100000 + i);
            const QByteArray desc = QStringLiteral("Product %1").arg(i).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text at once, since the binding outlasts both
            // byte arrays, which end with the pass.
            sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, (i % 1000) / 100.0);
            sqlite3_bind_int(st, 4, i % 20);
            sqlite3_bind_int(st, 5, i % 7 == 0 ? -1 : 0);
            sqlite3_bind_int(st, 6, 0);
            sqlite3_step(st);
            // A stepped statement refuses new bindings until it is reset.
            sqlite3_reset(st);
        }
        // sqlite3_close refuses a connection that still has an unfinalized statement.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // function_name is the bare name, without the iterations suffix the console shows.
            if (r.run_name.function_name == "BM_LayerInsert") layerSeconds = r.GetAdjustedRealTime();
            if (r.run_name.function_name == "BM_RawInsert") rawSeconds = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// Apply comes last so that its single iteration replaces the 3 in a short run.
BENCHMARK(BM_LayerInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(bench::onceWhenShort);
BENCHMARK(BM_RawInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(bench::onceWhenShort);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Stays 0 when a filter leaves the raw benchmark out, and then no quotient is printed.
    if (rawSeconds > 0)
        std::printf("layer / raw sqlite3 for %d rows in one transaction: %.2f\n", kRows,
                    layerSeconds / rawSeconds);
    benchmark::Shutdown();
    return 0;
}
