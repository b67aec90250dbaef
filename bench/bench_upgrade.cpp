/*
 * Times the database upgrade and a plain SQL copy, each on fresh copies of one template file, and
 * prints how many times longer the upgrade takes. The template is built once, on first use, and
 * afterwards only copied, because an upgrade changes the file it runs on. Copying happens with the
 * timing paused. A reporter picks up the two times as they are reported and leaves them in
 * globals, which main divides after the run.
 */
#include "BenchShort.h"
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "platform/EndProgram.h"
#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

// A version-0 database of the shipped base tables holding 100,000 products and the direct keys of 50
// registers, upgraded to the current version by the ladder; beside it, the same rows copied with raw
// SQL on a copy of the same file, so the cost of the ladder can be read against plain row work.
namespace {

const int kProducts = bench::fullOrShort(100000, 1000);
constexpr int kRegisters = 50;
constexpr int kKeysPerRegister = 120;

// PALQUIN_DATA_DIR has to be a string literal, since it is joined to the "/" at compile time.
QString dataFile(const char* name) {
    return QStringLiteral(PALQUIN_DATA_DIR "/") + QString::fromLatin1(name);
}

// Runs a script statement by statement. A statement ends only where a line ends in a semicolon, so
// scripts must keep two statements off one line and put no comment after the closing semicolon.
// Text after the last such line is not run.
void loadSql(platform::dao::Database& db, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    QString statement;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--"))) continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            // trimmed() first removes the newline added above, so that chopped(1) takes off the
            // semicolon.
            db.Execute(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
}

struct Template {
    QTemporaryDir dir;
    QString working;
    QString reference;
    Template() {
        working = dir.filePath(QStringLiteral("template.mdb"));
        reference = dir.filePath(QStringLiteral("dbUpdates.mdb"));
        platform::dao::Workspace ws;
        platform::dao::Database ref = ws.CreateDatabase(reference);
        loadSql(ref, dataFile("dbUpdates.sql"));
        ref.Close();
        platform::dao::Database db = ws.CreateDatabase(working);
        loadSql(db, dataFile("base_v0.sql"));
        // One transaction holds all the inserts, which spares a commit for each of them.
        ws.BeginTrans();
        platform::dao::Statement product =
            db.Prepare(QStringLiteral("INSERT INTO tblPluRetail (Code, Description, [Dept#], Price1, "
                                      "Program, TareTable, HourlyGroupNo) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // For i = 1234 the row is code 101234, department 15, price 2.34, program 210 and tare
        // table 2.
        for (int i = 0; i < kProducts; ++i)
            product.execute({QString::number(100000 + i), QStringLiteral("Product %1").arg(i), i % 20 + 1,
                             (i % 1000) / 100.0, i % 256, i % 16, 10203});
        platform::dao::Statement reg =
            db.Prepare(QStringLiteral("INSERT INTO Registers (regnum, regtype) VALUES (?, 370)"));
        platform::dao::Statement fds = db.Prepare(QStringLiteral(
            "INSERT INTO fds (RegisterNumber, FileNumber, RegType, LabelSize) VALUES (?, 17, 370, 3)"));
        platform::dao::Statement key =
            db.Prepare(QStringLiteral("INSERT INTO DirectKey (RegisterNumber, RegType, KeyNumber, KeyType1, "
                                      "KeyValue1, KeyType2, KeyValue2, "
                                      "KeyType3, KeyValue3) VALUES (?, 370, ?, 2, ?, 0, 0, 1, 5)"));
        for (int r = 1; r <= kRegisters; ++r) {
            reg.execute({r});
            fds.execute({r});
            // Gives 50 x 120 = 6,000 keys, pointing at codes 100001 to 100120. Those products
            // exist even with kProducts at 1,000, whose codes run from 100000 to 100999.
            for (int k = 1; k <= kKeysPerRegister; ++k)
                key.execute({r, k, 100000 + k});
        }
        ws.CommitTrans();
        db.Close();
    }
};

Template& shared() {
    static Template t;
    return t;
}

// dir must not hold a Palquin.mdb yet, as QFile::copy does not overwrite; callers pass a new
// temporary folder each time.
QString freshCopy(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("Palquin.mdb"));
    QFile::copy(shared().working, path);
    return path;
}

void BM_UpgradeVersion0ToCurrent(benchmark::State& state) {
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(&prompter);
    platform::EndProgram::setHandler([](int) {});
    base::programShortName = QStringLiteral("Palquin");
    // Calling shared() here has the template built before the timing loop begins.
    base::updatesDatabase = shared().reference;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        base::databasePath = freshCopy(dir);
        // Anything written under a relative path lands in the temporary folder.
        QDir::setCurrent(dir.path());
        state.ResumeTiming();
        database::upgrade::updateDatabaseVersion(base::databasePath);
        state.PauseTiming();
        // Any message at all counts as a failed upgrade, since the prompter collects what would
        // have been shown.
        if (!prompter.messages().isEmpty()) state.SkipWithError(prompter.lastMessage().toStdString().c_str());
        state.ResumeTiming();
    }
    state.counters["products"] = kProducts;
}

// Prints an error and carries on. The message is allocated by sqlite3 and must be released with
// sqlite3_free.
void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        sqlite3_free(error);
    }
}

// Set by RatioReporter and read in main. Both hold time per iteration in the unit the benchmark is
// registered with, milliseconds for each, so the unit cancels in the ratio; change one
// registration and the other must follow.
double upgradeSeconds = 0;
double rawCopySeconds = 0;

// The same rows copied once with plain statements: products and direct keys into new tables.
void BM_RawCopyOfTheSameRows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = freshCopy(dir);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        state.ResumeTiming();
        exec(db, "BEGIN");
        // CREATE TABLE AS copies the rows without the source's indexes or constraints, so this is
        // the cost of moving rows and nothing more.
        exec(db, "CREATE TABLE ProductCopy AS SELECT * FROM tblPluRetail");
        exec(db, "CREATE TABLE DirectKeyCopy AS SELECT * FROM DirectKey");
        exec(db, "COMMIT");
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["products"] = kProducts;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // function_name is the bare name, without the iteration suffix that the printed name
            // carries.
            if (r.run_name.function_name == "BM_UpgradeVersion0ToCurrent")
                upgradeSeconds = r.GetAdjustedRealTime();
            if (r.run_name.function_name == "BM_RawCopyOfTheSameRows")
                rawCopySeconds = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

BENCHMARK(BM_UpgradeVersion0ToCurrent)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(bench::onceWhenShort);
BENCHMARK(BM_RawCopyOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(bench::onceWhenShort);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Stays 0 when a filter leaves the raw copy out, and then no ratio is printed. An upgrade of
    // 3,000 ms against a copy of 400 ms prints 7.50.
    if (rawCopySeconds > 0)
        std::printf("upgrade / raw copy of the same rows for %d products: %.2f\n", kProducts,
                    upgradeSeconds / rawCopySeconds);
    benchmark::Shutdown();
    return 0;
}
