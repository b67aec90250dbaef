// Sends and reads back 10,000 product-sized records through the link to the simulated register,
// over the socket protocol and over a serial line on a pty. Prints records per second and the
// share of the time that is the protocol's own pauses (the address-burst pause, the socket close
// pauses), so that what is left shows the program's own cost per packet.
#include "BenchShort.h"
#include "link/LinkTiming.h"
#include "link/ReceiveConversation.h"
#include "link/SendSession.h"
#include "link/TcpTransport.h"
#include "platform/serial/SerialControl.h"
#include "platform/socket/SocketControl.h"
#include "runstate/LinkFlags.h"
#include "runstate/ModelGroups.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"
#include "sim/SimSocket.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <memory>

using namespace comms;

namespace {
const int recordCount = bench::fullOrShort(10000, 200);
constexpr int file = 0x11;
const QList<int> fieldSizes = {20, 4, 2, 2, 1}; // with a 7-byte key: 36 bytes, a product record

dataSize_t sizes() {
    dataSize_t d;
    for (int i = 0; i < fieldSizes.size(); ++i)
        d.sizes[i] = int16_t(fieldSizes[i]);
    return d;
}

QByteArray record(int i) {
    return QByteArray::number(i, 16).toUpper().rightJustified(14, '0') + QByteArray(58, 'A');
}

struct Run {
    int packets = 0;
    double pauseMs = 0; // the protocol's pauses within the run
};

// One send of the file and one read of it back; every packet the read hands on is counted.
// The register holds the file the records go to, and answers to the number the link addresses.
void prepare(comms_t& ct, sim::SimRegister& reg) {
    reg.regno = ct.regno.toLatin1();
    reg.addFile(file, 7, fieldSizes, 0);
    const PacketLimits limits = packetLimitsFor(ct.regtype);
    ct.maxPacketChars = limits.maxPacketChars;
    ct.countWidth = limits.countWidth;
}

Run sendAndRead(comms_t& ct) {
    ct.fds.registerNumber = ct.regno;
    ct.fds.fileNumber = file;
    ct.fds.numFields = int16_t(fieldSizes.size());
    ct.fds.labelSize = 7;
    for (int i = 1; i <= recordCount; ++i)
        if (sendFDSRecord(ct, file, file, recordCount, 7, sizes(), record(i), i, 1) != 1) std::abort();
    if (flushFDS(ct) != 1) std::abort();
    static int packets = 0;
    packets = 0;
    setRecordHandlerDispatch([](comms_t&, HandlerId, int32_t, const QByteArray&) {
        ++packets;
        return HandlerVerdict::goOn;
    });
    ct.job = "/20-00/11/";
    if (establishRecvComms(ct, HandlerId::is_handler) != LinkResult::done) std::abort();
    const LinkTiming& t = linkTiming();
    Run run;
    run.packets = packets;
    // A conversation over the socket pauses twice in its close; a serial one once before its burst.
    run.pauseMs = ct.commsType == commsMws ? 2 * 2 * t.socketClosePauseMs : 2 * t.burstPauseMs;
    return run;
}

void report(benchmark::State& state, double totalMs, const Run& run) {
    state.counters["records_per_s"] = 2 * recordCount / (totalMs / 1000.0);
    state.counters["pause_share"] = run.pauseMs / totalMs;
    state.counters["own_us_per_packet"] = 1000.0 * (totalMs - run.pauseMs) / qMax(1, run.packets);
}

void BM_SocketTransport(benchmark::State& state) {
    for (auto _ : state) {
        TlCt = comms_t{};
        bStopComms = false;
        sim::SimRegister reg("000042", 370);
        sim::SimSocket front(reg);
        if (!front.start()) std::abort();
        platform::SocketControl socket;
        TlCt.commsType = commsMws;
        TlCt.regno = front.address();
        TlCt.regtype = 370;
        TlCt.Winsock = &socket;
        bindSocketEvents(socket, TlCt);
        prepare(TlCt, reg);
        QElapsedTimer clock;
        clock.start();
        const Run run = sendAndRead(TlCt);
        report(state, double(clock.nsecsElapsed()) / 1e6, run);
    }
}

void BM_SerialTransport(benchmark::State& state) {
    for (auto _ : state) {
        TlCt = comms_t{};
        bStopComms = false;
        sim::SimRegister reg("000042", 370);
        sim::SimSerialFront front(reg);
        platform::SerialControl::setDevicePath(9, front.slavePath());
        platform::SerialControl port;
        port.setCommPort(9);
        port.setSettings(QStringLiteral("9600,N,8,1"));
        port.setPortOpen(true);
        TlCt.commsType = commsSerial;
        TlCt.MSComm = &port;
        TlCt.regno = QStringLiteral("000042");
        TlCt.regtype = 370;
        prepare(TlCt, reg);
        QElapsedTimer clock;
        clock.start();
        const Run run = sendAndRead(TlCt);
        report(state, double(clock.nsecsElapsed()) / 1e6, run);
        port.setPortOpen(false);
    }
}
} // namespace

BENCHMARK(BM_SocketTransport)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(bench::onceWhenShort);
BENCHMARK(BM_SerialTransport)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(bench::onceWhenShort);
