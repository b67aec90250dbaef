/*
 * Times the export and import of products as CSV through the datafiles code and through a sqlite3
 * shell process, and prints one quotient for each direction. Every benchmark builds its own
 * Session, which points the program's global paths and database handles at a new temporary
 * database, so only one Session may live at a time. The shell benchmarks close the program's
 * connection first and then work on the same database file. The reporter gathers the times by
 * benchmark name, and main looks up the pairs after the run.
 */
#include "BenchShort.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "datafiles/ProductCsv.h"
#include "platform/ScriptedPrompter.h"
#include "platform/dao/Dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// The product export and import of 100,000 products, each against the sqlite3 shell doing the same
// work on the same CSV (".output" of the same 50 columns, ".import" into a table of the same 50 columns
// and declared types). The ratios are printed at the end.
namespace {

const int kRows = bench::fullOrShort(100000, 1000);
// Time of one iteration by benchmark name, in the unit of its registration (milliseconds here),
// which cancels out in a quotient.
std::map<std::string, double> seconds;

// Derives the column type from the start of the field name: Code14 becomes TEXT(255), PintPrice1
// CURRENCY, and a name that matches nothing, such as PintQty or KeyAttribute, SMALLINT.
QString declaredType(const QString& field) {
    if (field.startsWith(QLatin1String("Description")) || field.startsWith(QLatin1String("DisplayDesc")) ||
        field.startsWith(QLatin1String("Code")) || field == QLatin1String("PluString"))
        return QStringLiteral("TEXT(255)");
    if (field.startsWith(QLatin1String("Price")) || field.startsWith(QLatin1String("PintPrice")))
        return QStringLiteral("CURRENCY");
    if (field.startsWith(QLatin1String("Gaming"))) return QStringLiteral("YESNO");
    return QStringLiteral("SMALLINT");
}

// Brackets each name so that a reserved word can stand as a column: Code and Price1 give "[Code]
// TEXT(255), [Price1] CURRENCY".
QString columnsDdl(const QStringList& fields) {
    QStringList parts;
    for (const QString& f : fields)
        parts << u'[' + f + QStringLiteral("] ") + declaredType(f);
    return parts.join(QStringLiteral(", "));
}

// A working database of one product table and 100,000 products, as the session's dbWorking.
class Session {
public:
    Session() {
        startup::databasePath = dir.filePath(QStringLiteral("Palquin.mdb"));
        startup::databaseFolder = dir.path();
        startup::programShortName = QStringLiteral("Palquin");
        QDir::setCurrent(dir.path()); // the comms log lies in the current folder
        database::commsLogPath = QStringLiteral("PalquinLog.Txt");
        // Lets go of any earlier connection and workspace before a new file is made at the path
        // just set.
        database::CloseTavikDbase();
        database::dbWorkspace = dao::Workspace();
        {
            // A workspace of its own creates the tables and is gone at the end of the block,
            // before OpenTavikDbase opens the database for the program.
            dao::Workspace ws;
            dao::Database db = ws.CreateDatabase(startup::databasePath);
            db.Execute(QStringLiteral("CREATE TABLE tblPluRetail (") +
                       columnsDdl(datafiles::productInsertFields(datafiles::ProductPass::ScaleFirst)) +
                       QStringLiteral(", Modified YESNO, [Delete] YESNO)"));
            db.Execute(QStringLiteral("CREATE UNIQUE INDEX Code ON tblPluRetail (Code)"));
            db.Execute(QStringLiteral("CREATE UNIQUE INDEX Code14 ON tblPluRetail (Code14)"));
            db.Execute(QStringLiteral("CREATE TABLE tblDepartments (DeptNum SMALLINT)"));
            db.Close();
        }
        (void)database::OpenTavikDbase(false);
        auto& db = database::dbWorking;
        dao::Transaction t(database::dbWorkspace);
        dao::Statement insert =
            db.Prepare(QStringLiteral("INSERT INTO tblPluRetail (Code, Code14, DeptNum, Description1, "
                                      "DisplayDesc1, Price1, Price2, KeyAttribute, "
                                      "PintQty, GamingAllowAccrue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Product 15 gets code 100015, department 16, price 0.15, KeyAttribute 2 and a
        // GamingAllowAccrue of -1, as 15 is odd. The columns the INSERT leaves out are given no
        // value here.
        for (int i = 0; i < kRows; ++i) {
            const QString code = QString::number(100000 + i);
            insert.execute({code, datafiles::code14Of(code), 1 + i % 20,
                            QStringLiteral("Product %1, large").arg(i), QStringLiteral("P%1").arg(i),
                            (i % 1000) / 100.0, 1.5, 1 + i % 14, 10, i % 2 ? -1 : 0});
        }
        t.commit();
    }
    // Runs before the member dir deletes its folder, so the database is closed by then. The shell
    // benchmarks have already closed it, so CloseTavikDbase must bear a second call.
    ~Session() {
        database::CloseTavikDbase();
        database::dbWorkspace = dao::Workspace();
    }
    QString file(const QString& name) const { return dir.filePath(name); }

private:
    QTemporaryDir dir;
};

// Hands each command to the shell as an argument of its own, run in order, and waits without a
// time limit. sqlite3 must be on the PATH. Starting the process and opening the database count in
// the time whenever the clock runs.
void runShell(const QString& db, const QStringList& commands) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), QStringList{db} + commands);
    shell.waitForFinished(-1);
}

QString exportSelect() {
    QStringList names;
    for (const datafiles::ColumnRule& c : datafiles::productColumns())
        names << u'[' + QLatin1String(c.field) + u']';
    return QStringLiteral("SELECT ") + names.join(u',') +
           QStringLiteral(" FROM tblPluRetail ORDER BY Code14");
}

void BM_ExportProducts(benchmark::State& state) {
    Session session;
    platform::ScriptedPrompter prompts;
    platform::ScopedPrompter scoped(&prompts);
    for (auto _ : state)
        if (!datafiles::ExportProductData(session.file(QStringLiteral("PalquinProducts.csv"))))
            state.SkipWithError("export failed");
}

void BM_ShellOutput(benchmark::State& state) {
    Session session;
    database::CloseTavikDbase();
    // The .output command has to precede the SELECT, or the rows would go to standard output.
    for (auto _ : state)
        runShell(startup::databasePath,
                 {QStringLiteral(".headers on"), QStringLiteral(".mode csv"),
                  QStringLiteral(".output ") + session.file(QStringLiteral("shell.csv")), exportSelect()});
}

void BM_ImportProducts(benchmark::State& state) {
    Session session;
    platform::ScriptedPrompter prompts;
    platform::ScopedPrompter scoped(&prompts);
    const QString file = session.file(QStringLiteral("PalquinProducts.csv"));
    (void)datafiles::ExportProductData(file);
    for (auto _ : state) {
        prompts.answerFile(file);
        datafiles::mnuImportProductData_Click();
    }
    // The file was exported from this very table, so its products are already there and the count
    // must still be kRows.
    if (database::dbWorking.scalar(QStringLiteral("SELECT count(*) FROM tblPluRetail")).toInt() != kRows)
        state.SkipWithError("import incomplete");
}

void BM_ShellImport(benchmark::State& state) {
    Session session;
    platform::ScriptedPrompter prompts;
    platform::ScopedPrompter scoped(&prompts);
    const QString file = session.file(QStringLiteral("PalquinProducts.csv"));
    (void)datafiles::ExportProductData(file);
    QStringList fields;
    // The shell's .import fills columns by position, so the table must list them in the file's
    // order.
    for (const datafiles::ColumnRule& c : datafiles::productColumns())
        fields << QLatin1String(c.field);
    database::CloseTavikDbase();
    for (auto _ : state) {
        state.PauseTiming();
        // An earlier iteration left the table filled, so it is rebuilt with the clock stopped.
        runShell(startup::databasePath,
                 {QStringLiteral("DROP TABLE IF EXISTS shellProducts"),
                  QStringLiteral("CREATE TABLE shellProducts (") + columnsDdl(fields) + u')'});
        state.ResumeTiming();
        // --skip 1 passes over the heading line, which .import would store as a row in a table
        // that already exists.
        runShell(startup::databasePath,
                 {QStringLiteral(".mode csv"),
                  QStringLiteral(".import --skip 1 ") + file + QStringLiteral(" shellProducts")});
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            seconds[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void printRatio(const char* what, const char* ours, const char* shell) {
    // Looking up a missing name adds a 0, so nothing is printed when a filter left the shell
    // benchmark out.
    if (seconds[shell] > 0)
        std::printf("%s of %d products / sqlite3 shell: %.2f\n", what, kRows, seconds[ours] / seconds[shell]);
}

} // namespace

// Apply must follow Iterations, since the later count wins.
BENCHMARK(BM_ExportProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(bench::onceWhenShort);
BENCHMARK(BM_ShellOutput)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(bench::onceWhenShort);
BENCHMARK(BM_ImportProducts)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(bench::onceWhenShort);
BENCHMARK(BM_ShellImport)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(bench::onceWhenShort);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio("export", "BM_ExportProducts", "BM_ShellOutput");
    printRatio("import", "BM_ImportProducts", "BM_ShellImport");
    benchmark::Shutdown();
    return 0;
}
