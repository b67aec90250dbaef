#include "BenchShort.h"
#include "database/upgrade/UpgradeSql.h"
#include "editors/condiments/SlotBlocks.h"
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
//
// Beside the products, the condiment tables and PLU menus of a few registers: a slot grid refreshed
// (one table's or menu's slots with their descriptions) against a raw SELECT of the same rows, and for
// the menu links against the join through qryMenuPlus14, which builds a row for every product; and the
// PLU picker's open (its product list at 14 and at 6 digits) against a raw SELECT of the whole list.
namespace {

const int kRows = bench::fullOrShort(100000, 1000);
constexpr int kRegisters = 10;
constexpr int kSlots = 20;
constexpr int kTables = 99;
constexpr int kMenus = 50;

QString registerNumber(int r) {
    return QStringLiteral("%1").arg(r + 1, 6, 10, QLatin1Char('0'));
}

struct ProductFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Palquin.mdb"));
    dao::Workspace ws;
    dao::Database db;

    ProductFile() {
        db = ws.CreateDatabase(path);
        db.Execute(QStringLiteral("CREATE TABLE tblPluRetail (Code TEXT(255), Code14 TEXT(255), PluString "
                                  "TEXT(255), Description1 TEXT(255), Modified YESNO, Price1 CURRENCY, "
                                  "DeptNum SMALLINT)"));
        db.Execute(QStringLiteral("CREATE UNIQUE INDEX Code ON tblPluRetail (Code)"));
        db.Execute(QStringLiteral("CREATE UNIQUE INDEX Code14 ON tblPluRetail (Code14)"));
        ws.BeginTrans();
        dao::Statement insert =
            db.Prepare(QStringLiteral("INSERT INTO tblPluRetail (Code, Code14, PluString, Description1, "
                                      "Modified, Price1, DeptNum) VALUES (?,?,?,?,?,?,?)"));
        for (int i = 0; i < kRows; ++i) {
            const QString code14 = productCode14(i);
            insert.execute({productCode(i), code14, code14,
                            QStringLiteral("Product %1").arg((qint64(i) * 104729) % kRows),
                            i % 7 == 0 ? -1 : 0, (i % 1000) / 100.0, i % 20});
        }
        ws.CommitTrans();
        addSlotBlocks();
    }

    // Spread and unsorted; every other code longer than six digits.
    static QString productCode(int i) {
        return QString::number((qint64(i) * 7919) % 999983 + 1 + (i % 2) * qint64(10000000) * (i % 9 + 1));
    }
    static QString productCode14(int i) { return productCode(i).rightJustified(14, QLatin1Char('0')); }

    // Every register with its 99 condiment tables and 50 menus of 20 slots; the slots hold products
    // (and in the menus a link to the next menu), the last few free.
    void addSlotBlocks() {
        db.Execute(QStringLiteral("CREATE TABLE CondimentTables (RegisterNumber TEXT(255), RegType LONG, "
                                  "CondoTable LONG, CondoLink LONG, CondoDesc TEXT(255), CondoPluSeq LONG, "
                                  "CondoPluNum TEXT(255))"));
        db.Execute(QStringLiteral("CREATE TABLE PluMenuPreset (RegisterNumber TEXT(255), RegType LONG, "
                                  "MenuNumber LONG, MenuDesc TEXT(255), MenuPluSeq LONG, MenuPluNum "
                                  "TEXT(255))"));
        db.CreateQueryDef(QStringLiteral("qryMenuPlus14"), dbupgrade::sql::menuPlusQuery(12, 14));
        ws.BeginTrans();
        dao::Statement table = db.Prepare(QStringLiteral(
            "INSERT INTO CondimentTables (RegisterNumber, RegType, CondoTable, CondoLink, CondoDesc, "
            "CondoPluSeq, CondoPluNum) VALUES (?,?,?,?,?,?,?)"));
        dao::Statement menu = db.Prepare(
            QStringLiteral("INSERT INTO PluMenuPreset (RegisterNumber, RegType, MenuNumber, MenuDesc, "
                           "MenuPluSeq, MenuPluNum) VALUES (?,?,?,?,?,?)"));
        int product = 0;
        const auto slotCode = [&](int seq) {
            return seq > kSlots - 3 ? condiments::kEmptySlot : productCode14((product++ * 31) % kRows);
        };
        for (int r = 0; r < kRegisters; ++r) {
            for (int t = 1; t <= kTables; ++t)
                for (int seq = 1; seq <= kSlots; ++seq)
                    table.execute({registerNumber(r), 360, t,
                                   seq == 1 ? QVariant(t % kTables + 1) : QVariant(),
                                   seq == 1 ? QVariant(QStringLiteral("Table %1").arg(t)) : QVariant(), seq,
                                   slotCode(seq)});
            for (int m = 1; m <= kMenus; ++m)
                for (int seq = 1; seq <= kSlots; ++seq)
                    menu.execute({registerNumber(r), 360, m,
                                  seq == 1 ? QVariant(QStringLiteral("Menu %1").arg(m)) : QVariant(), seq,
                                  seq == 1 ? condiments::menuLinkCode(QString::number(m % kMenus + 1))
                                           : slotCode(seq)});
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

// Reads every cell of a model's rows, as the grid draws them.
void drawAll(const platform::RecordGridModel& model) {
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.text(r, c));
}

// Steps one table or menu further at each refresh, over every register.
struct BlockWalk {
    int i = 0;
    QString reg() const { return registerNumber(i % kRegisters); }
    int block(int blocks) const { return i / kRegisters % blocks + 1; }
};

struct RawStatement {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    RawStatement(const QString& path, const char* sql) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    }
    ~RawStatement() {
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // Binds the register and block (when given), then steps through every row reading `columns` columns.
    int run(int columns, const QString& reg = {}, int block = 0) {
        sqlite3_reset(st);
        const QByteArray r = reg.toUtf8();
        if (!reg.isEmpty()) sqlite3_bind_text(st, 1, r.constData(), int(r.size()), SQLITE_TRANSIENT);
        if (block > 0) sqlite3_bind_int(st, 2, block);
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++n;
        }
        return n;
    }
};

void BM_CondimentSlotGridRefresh(benchmark::State& state) {
    ProductFile& file = products();
    BlockWalk walk;
    for (auto _ : state) {
        platform::RecordGridModel model(file.db,
                                        condiments::condimentSlotList(walk.reg(), walk.block(kTables)));
        drawAll(model);
        ++walk.i;
    }
    state.counters["slots"] = kSlots;
}

void BM_RawCondimentSlotSelect(benchmark::State& state) {
    RawStatement raw(
        products().path,
        "SELECT s.CondoPluSeq, s.CondoPluNum, p.Description1 FROM CondimentTables AS s LEFT JOIN "
        "tblPluRetail AS p ON p.Code14 = s.CondoPluNum WHERE s.RegisterNumber = ? AND "
        "s.CondoTable = ? ORDER BY s.CondoPluSeq");
    BlockWalk walk;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.run(3, walk.reg(), walk.block(kTables)));
        ++walk.i;
    }
}

void BM_MenuLinkGridRefresh(benchmark::State& state) {
    ProductFile& file = products();
    BlockWalk walk;
    for (auto _ : state) {
        platform::RecordGridModel model(file.db, condiments::menuLinkList(walk.reg(), walk.block(kMenus)));
        drawAll(model);
        ++walk.i;
    }
    state.counters["slots"] = kSlots;
}

// The menu links joined to qryMenuPlus14, a row for every product and menu, as the stored query offers them.
void BM_RawMenuLinksThroughQryMenuPlus14(benchmark::State& state) {
    RawStatement raw(
        products().path,
        "SELECT s.MenuPluSeq, q.MenuCode, q.IsMenu, q.Description FROM PluMenuPreset AS s LEFT JOIN "
        "qryMenuPlus14 AS q ON q.Code = s.MenuPluNum AND (q.IsMenu = 0 OR q.RegisterNumber = "
        "s.RegisterNumber) WHERE s.RegisterNumber = ? AND s.MenuNumber = ? ORDER BY s.MenuPluSeq");
    BlockWalk walk;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.run(4, walk.reg(), walk.block(kMenus)));
        ++walk.i;
    }
}

// The picker opening: its product list queried, the rows a grid shows at open drawn.
void pickerOpen(benchmark::State& state, int pluCodeDigits) {
    ProductFile& file = products();
    for (auto _ : state) {
        platform::RecordGridModel model(file.db, condiments::pickerProducts(pluCodeDigits));
        for (int r = 0; r < std::min(30, model.rowCount()); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.text(r, c));
    }
}
void BM_PickerOpen14(benchmark::State& state) {
    pickerOpen(state, 14);
}
void BM_PickerOpen6(benchmark::State& state) {
    pickerOpen(state, 6);
}

void rawPicker(benchmark::State& state, const char* sql) {
    RawStatement raw(products().path, sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run(3));
}
void BM_RawPickerSelect14(benchmark::State& state) {
    rawPicker(state, "SELECT Code, Description1, DeptNum FROM tblPluRetail ORDER BY Code14");
}
void BM_RawPickerSelect6(benchmark::State& state) {
    rawPicker(state, "SELECT Code, Description1, DeptNum FROM tblPluRetail WHERE PluString "
                     "LIKE '00000000%' ORDER BY Code14");
}

std::map<std::string, double> seconds;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            seconds[r.run_name.function_name] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_GridOpenSortScroll)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(bench::onceWhenShort);
BENCHMARK(BM_RawSelectSorted)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(bench::onceWhenShort);
BENCHMARK(BM_CondimentSlotGridRefresh)->Unit(benchmark::kMicrosecond)->Apply(bench::onceWhenShort);
BENCHMARK(BM_RawCondimentSlotSelect)->Unit(benchmark::kMicrosecond)->Apply(bench::onceWhenShort);
BENCHMARK(BM_MenuLinkGridRefresh)->Unit(benchmark::kMicrosecond)->Apply(bench::onceWhenShort);
BENCHMARK(BM_RawMenuLinksThroughQryMenuPlus14)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Apply(bench::onceWhenShort);
BENCHMARK(BM_PickerOpen14)->Unit(benchmark::kMillisecond)->Apply(bench::onceWhenShort);
BENCHMARK(BM_RawPickerSelect14)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(bench::onceWhenShort);
BENCHMARK(BM_PickerOpen6)->Unit(benchmark::kMillisecond)->Apply(bench::onceWhenShort);
BENCHMARK(BM_RawPickerSelect6)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(bench::onceWhenShort);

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
    ratio("BM_RawCondimentSlotSelect", "BM_CondimentSlotGridRefresh");
    ratio("BM_RawMenuLinksThroughQryMenuPlus14", "BM_MenuLinkGridRefresh");
    ratio("BM_RawPickerSelect14", "BM_PickerOpen14");
    ratio("BM_RawPickerSelect6", "BM_PickerOpen6");
    benchmark::Shutdown();
    return 0;
}
