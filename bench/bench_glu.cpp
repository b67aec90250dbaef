#include "BenchShort.h"
#include "sales/GluInterpreter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The GLU record interpreter on 1,000,000 records of mixed codes of the KV-890 table (its formats
// compiled once, on the first record of each), against a raw baseline that slices the same records
// into fixed fields of ten hex digits and joins them with commas. Records per second of each, and
// the ratio of their times, are printed at the end.
namespace {

const int kRecords = bench::fullOrShort(1000000, 2000);
constexpr int kRecordDigits = 128;
std::map<std::string, double> seconds;

std::vector<QByteArray> mixedRecords() {
    const char* const codes[] = {"0001", "0002", "0005", "0200", "0305", "0F00", "1405",
                                 "2C00", "4100", "6600", "9012", "FC00", "B000", "7777"};
    std::vector<QByteArray> records;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        QByteArray r = codes[i % std::size(codes)];
        r += QByteArray::number(i).rightJustified(9, '0') + 'C';
        while (r.size() < kRecordDigits)
            r += "0123456789ABCDEF";
        records.push_back(r.left(kRecordDigits));
    }
    return records;
}

const std::vector<QByteArray>& records() {
    static const std::vector<QByteArray> r = mixedRecords();
    return r;
}

void BM_Interpreter(benchmark::State& state) {
    const std::vector<QByteArray>& in = records();
    qsizetype chars = 0;
    for (auto _ : state)
        for (const QByteArray& r : in)
            chars += sales::interpretGluRecord(sales::GluTable::Kv890, 890, r).size();
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

void BM_RawSlicing(benchmark::State& state) {
    const std::vector<QByteArray>& in = records();
    qsizetype chars = 0;
    for (auto _ : state)
        for (const QByteArray& r : in) {
            QString out;
            out.reserve(2 * r.size());
            for (qsizetype at = 4; at < r.size(); at += 10) {
                out += u',';
                out += QLatin1StringView(r.sliced(at, std::min<qsizetype>(10, r.size() - at)));
            }
            chars += out.size();
        }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecords);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            seconds[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_Interpreter)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(bench::onceWhenShort);
BENCHMARK(BM_RawSlicing)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(bench::onceWhenShort);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = seconds["BM_Interpreter"], raw = seconds["BM_RawSlicing"];
    if (ours > 0 && raw > 0)
        std::printf("GLU records per second: interpreter %.0f, raw slicing %.0f; interpreter / raw: %.2f\n",
                    kRecords / (ours / 1000.0), kRecords / (raw / 1000.0), ours / raw);
    benchmark::Shutdown();
    return 0;
}
