// The CPU cost of one serial step (EOT out, drain, wait for the register's ENQ) on a line that
// stays silent and on a line whose far end has gone (a pty whose master is closed, as a pulled
// cable or USB adapter leaves it). A hung-up tty signals without end and delivers nothing; the
// step must end at once on it and cost no more CPU than the silent one, which runs to its limit.
// Counters: cpu_ms and wall_ms per step, and the reason code the step left.
#include "BenchShort.h"
#include "link/Conversation.h"
#include "link/LinkTiming.h"
#include "platform/serial/SerialControl.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <ctime>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace comms;

namespace {
constexpr int portNumber = 5;
constexpr int answerMs = 500;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void stepOn(benchmark::State& state, bool hungUp) {
    LinkTiming timing;
    timing.burstPauseMs = 5;
    timing.serialAnswerMs = answerMs;
    timing.drainLimitMs = 2 * answerMs;
    ScopedLinkTiming scoped(timing);
    double cpuMs = 0, wallMs = 0;
    int reason = 0;
    for (auto _ : state) {
        termios raw{};
        cfmakeraw(&raw);
        int master = -1, slave = -1;
        char name[256] = {};
        if (openpty(&master, &slave, name, &raw, nullptr) != 0) std::abort();
        platform::SerialControl port;
        platform::SerialControl::setDevicePath(portNumber, QString::fromLocal8Bit(name));
        port.setCommPort(portNumber);
        port.setPortOpen(true);
        ::close(slave);
        if (hungUp) ::close(master);
        TlCt = comms_t{};
        TlCt.commsType = commsSerial;
        TlCt.MSComm = &port;
        TlCt.retries = 0;
        lastLinkError = 0;

        const double cpu0 = processCpuMs();
        QElapsedTimer wall;
        wall.start();
        benchmark::DoNotOptimize(sendEot(TlCt, true));
        wallMs += double(wall.elapsed());
        cpuMs += processCpuMs() - cpu0;
        reason = lastLinkError;

        port.setPortOpen(false);
        if (!hungUp) ::close(master);
    }
    platform::SerialControl::setDevicePath(portNumber, {});
    TlCt = comms_t{};
    const double n = double(state.iterations());
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["wall_ms"] = wallMs / n;
    state.counters["reason"] = reason;
}

void BM_StepOnASilentLine(benchmark::State& state) {
    stepOn(state, false);
}
void BM_StepOnAHungUpLine(benchmark::State& state) {
    stepOn(state, true);
}

BENCHMARK(BM_StepOnASilentLine)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(bench::onceWhenShort);
BENCHMARK(BM_StepOnAHungUpLine)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(bench::onceWhenShort);

} // namespace
