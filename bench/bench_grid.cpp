#include "platform/dao/Dao.h"
#include "platform/dao/DaoPaged.h"
#include "platform/grid/RecordGridModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

// The product grid over 100,000 products: open it, sort it by "Description" and scroll to its end, as
// the product editor does; against one raw sqlite3 SELECT of the same rows in the same order. The grid
// reads only the pages it shows, so it should stay well ahead of reading the list whole. Ratios are
// printed at the end (raw time / grid time: above 1, the grid is that many times faster).
namespace {

constexpr int kRows = 100000;

struct ProductFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Palquin.mdb"));
    dao::Workspace ws;
    dao::Database db;

    ProductFile() {
        db = ws.CreateDatabase(path);
        db.Execute(QStringLiteral("CREATE TABLE tblPluRetail (Code TEXT(255), Code14 TEXT(255), Description1 "
                                  "TEXT(255), Modified YESNO, Price1 CURRENCY, DeptNum SMALLINT)"));
        db.Execute(QStringLiteral("CREATE UNIQUE INDEX Code ON tblPluRetail (Code)"));
        db.Execute(QStringLiteral("CREATE UNIQUE INDEX Code14 ON tblPluRetail (Code14)"));
        ws.BeginTrans();
        dao::Statement insert =
            db.Prepare(QStringLiteral("INSERT INTO tblPluRetail (Code, Code14, Description1, Modified, "
                                      "Price1, DeptNum) VALUES (?,?,?,?,?,?)"));
        for (int i = 0; i < kRows; ++i) {
            const QString code = QString::number((qint64(i) * 7919) % 999983 + 1); // spread, unsorted
            insert.execute({code, code.rightJustified(14, QLatin1Char('0')),
                            QStringLiteral("Product %1").arg((qint64(i) * 104729) % kRows),
                            i % 7 == 0 ? -1 : 0, (i % 1000) / 100.0, i % 20});
        }
        ws.CommitTrans();
    }
};

ProductFile& products() {
    static ProductFile file;
    return file;
}

dao::PagedSource productList() {
    dao::PagedSource s;
    s.table = QStringLiteral("tblPluRetail");
    s.columns = {
        {QStringLiteral("PLU/EAN Code"), QStringLiteral("Code"), QStringLiteral("Code14")},
        {QStringLiteral("Description"), QStringLiteral("Description1"), {}},
        {QStringLiteral("Mod"), QStringLiteral("CASE WHEN Modified <> 0 THEN 'Yes' ELSE '' END"), {}}};
    s.key = QStringLiteral("rowid");
    s.defaultOrder = QStringLiteral("Code14");
    return s;
}

void BM_GridOpenSortScroll(benchmark::State& state) {
    ProductFile& file = products();
    int pages = 0;
    for (auto _ : state) {
        platform::RecordGridModel model(file.db, productList());
        for (int r = 0; r < 30; ++r) // the rows a grid shows at open
            benchmark::DoNotOptimize(model.text(r, 1));
        model.sort(1, Qt::AscendingOrder);
        for (int r = 0; r < 30; ++r)
            benchmark::DoNotOptimize(model.text(r, 1));
        for (int r = model.rowCount() - 30; r < model.rowCount(); ++r) // scrolled to the end
            benchmark::DoNotOptimize(model.text(r, 1));
        pages = model.pagesRead();
    }
    state.counters["rows"] = kRows;
    state.counters["pages"] = pages;
}

void BM_RawSelectSorted(benchmark::State& state) {
    ProductFile& file = products();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file.path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT Code, Description1, CASE WHEN Modified <> 0 THEN 'Yes' ELSE '' END FROM "
                           "tblPluRetail ORDER BY Description1, rowid",
                           -1, &st, nullptr);
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
            ++n;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_close(db);
    state.counters["rows"] = kRows;
}

std::map<std::string, double> seconds;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            seconds[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_GridOpenSortScroll)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawSelectSorted)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [](const char* raw, const char* grid) {
        if (seconds.count(raw) && seconds.count(grid) && seconds[grid] > 0)
            std::printf("%s / %s over %d products: %.2f\n", raw, grid, kRows, seconds[raw] / seconds[grid]);
    };
    ratio("BM_RawSelectSorted", "BM_GridOpenSortScroll");
    benchmark::Shutdown();
    return 0;
}
