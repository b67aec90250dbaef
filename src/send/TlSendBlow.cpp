#include "base/AnsiTextStream.h"
#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "database/CommsLog.h"
#include "link/LinkFaults.h"
#include "link/LinkLog.h"
#include "link/ReceiveConversation.h"
#include "link/SendSession.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFiles.h"
#include "linkutil/TlMiscLog.h"
#include "retrieve/SuckFds.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send/TlSendDump.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"

#include <QStringList>

// The all-files send: a register's all-files dump written back to a register of the same file layout.
namespace sending {

namespace {

constexpr int firstTable = 192; // sections from C0h up are RAM tables, sent as raw jobs

// Files of a model family that are left alone: not compared with the register's directory, not sent.
struct LeftAlone {
    QList<int> notCompared;
    QList<int> notSent;
};

LeftAlone leftAloneFor(int regtype) {
    if (base::modelHas(regtype, base::Ability::allFilesSendKeepsMc370Files))
        return {{14, 15, 16, 162, 163, 164}, {14, 15, 16, 162, 163, 164, 193, 216}};
    if (base::modelHas(regtype, base::Ability::allFilesSendKeepsTerminalFiles))
        return {{14, 15, 16, 247, 252}, {14, 15, 16, 247, 252}};
    if (base::modelHas(regtype, base::Ability::kv5800Family))
        return {{14, 15, 16, 179, 195, 204, 205, 206, 252}, {14, 15, 16, 179, 195, 204, 205, 206, 247, 252}};
    return {};
}

QString hexNumber(int n) {
    return QString::number(n, 16).toUpper();
}

void showStage(const QString& label) {
    runstate::stageLabel = label;
    runstate::BraskProgressLabel(label);
}

void logLine(const QString& line) {
    if (database::logComms) linkutil::WriteToTavikLinkCommsLog(line);
}

const runstate::FDSEntry* entryOf(const QList<runstate::FDSEntry>& entries, int32_t count, int file) {
    for (int32_t i = 0; i <= count && i < entries.size(); ++i)
        if (entries[i].fileNumber == file) return &entries[i];
    return nullptr;
}

bool sameLayout(const runstate::FDSEntry& a, const runstate::FDSEntry& b) {
    if (a.numFields != b.numFields || a.labelSize != b.labelSize) return false;
    for (int i = 0; i < a.numFields; ++i)
        if (a.fieldSizes[i] != b.fieldSizes[i]) return false;
    return true;
}

// Every file the dump lists, but those left alone, has the same layout in the register.
bool layoutsMatch(const LeftAlone& skip) {
    for (int32_t k = 0; k <= retrieve::suckFdsCount && k < retrieve::suckFdsEntries.size(); ++k) {
        const runstate::FDSEntry& dumped = retrieve::suckFdsEntries[k];
        showStage(QStringLiteral("Verifying FDS for File ") + hexNumber(dumped.fileNumber));
        if (skip.notCompared.contains(dumped.fileNumber)) continue;
        const runstate::FDSEntry* own =
            entryOf(retrieve::registerFdsEntries, retrieve::registerFdsCount, dumped.fileNumber);
        if (!own || !sameLayout(dumped, *own)) return false;
    }
    return true;
}

// Reads the register's own directory into registerFdsEntries.
bool readRegisterDirectory(comms_t& ct) {
    retrieve::registerFdsCount = -1;
    retrieve::registerFdsEntries.clear();
    retrieve::useRegisterFds = 1;
    runstate::stageLabel = QStringLiteral("Get FDS");
    runstate::BraskProgressLabel(QStringLiteral("Retrieving FDS"));
    showSendProgress(ct, QStringLiteral("Sending All Files"),
                     QStringLiteral("Updating File Data Structure . . ."));
    logLine(QStringLiteral("Send: Get FDS"));
    ct.job = "/90-00/";
    const bool got = comms::establishRecvComms(ct, comms::HandlerId::suckFds_handler, true, true) ==
                     comms::LinkResult::done;
    logLine(got ? QStringLiteral("Recv: OK") : QStringLiteral("Recv: Fail"));
    return got;
}

// The transfer of one section: a file in the dump's own layout (which the header then lists), or a raw
// job whose header lists as many zero sizes as the entry cached before has fields.
std::optional<Transfer> sectionTransfer(comms_t& ct, int file) {
    if (file >= firstTable) return rawTarget(file);
    const runstate::FDSEntry* dumped = entryOf(retrieve::suckFdsEntries, retrieve::suckFdsCount, file);
    if (!dumped) {
        runstate::lastLinkError = comms::errNoFdsEntry;
        return std::nullopt;
    }
    ct.fds = *dumped;
    ct.fds.registerNumber = runstate::fdsCacheInvalid; // a dump's entry never answers a directory look-up
    Transfer t;
    t.file = int16_t(file);
    t.maxrecno = dumped->numRecords;
    t.labelsize = dumped->labelSize;
    for (int i = 0; i < dumped->numFields; ++i)
        t.dsizes.sizes[i] = dumped->fieldSizes[i];
    return t;
}

// One data line handed over: block data when the file has blocks, else a record at its address.
int16_t handOver(comms_t& ct, const Transfer& t, const DumpDataLine& d) {
    if (d.maxBlock >= 2)
        return comms::sendBlockFDSRecord(ct, 0, t.file, t.dsizes, d.block, d.maxBlock, d.data, d.count);
    return comms::sendFDSRecord(ct, 0, t.file, t.maxrecno, t.labelsize, t.dsizes, d.data, d.address, d.count);
}

// The dump's lines, read once: their number sizes the progress before they are walked. L lines have been
// taken so far.
struct DumpLines {
    QStringList lines;
    int32_t L = 0;

    bool read(const QString& path) {
        base::AnsiTextStream file;
        if (!file.open(path, base::AnsiTextStream::Mode::Read)) return false;
        while (!file.atEnd())
            lines.append(file.readLine());
        return true;
    }
    bool atEnd() const { return L >= lines.size(); }
    QString next() { return lines[L++]; }
};

bool badDumpLine() {
    runstate::lastLinkError = comms::errBadDumpLine;
    return false;
}

} // namespace

bool blow_Tavik_register(comms_t& ct) {
    FS_FUNC("blow_Tavik_register");
    SenderExit exit(ct);
    runstate::stageLabel = QStringLiteral("Preamble");
    DumpLines dump;
    if (!dump.read(linkutil::ioFilePath)) return false;
    const int32_t N = int32_t(dump.lines.size());
    int32_t barMaximum = N;
    runstate::SetProgressBarStartValues(barMaximum);
    if (dump.atEnd() || dump.next() != QLatin1String("[FDS]")) return false;

    retrieve::suckFdsCount = -1;
    retrieve::suckFdsEntries.clear();
    QString line;
    while (!dump.atEnd()) {
        line = dump.next();
        if (line.startsWith(u'[')) break;
        const std::optional<runstate::FDSEntry> entry = dumpDirectoryEntry(line);
        if (!entry) return badDumpLine();
        retrieve::suckFdsEntries.append(*entry);
        retrieve::suckFdsCount = int32_t(retrieve::suckFdsEntries.size() - 1);
    }
    if (dump.atEnd()) return true; // nothing but the directory: the register is not contacted

    if (!readRegisterDirectory(ct)) return false;
    const LeftAlone skip = leftAloneFor(ct.regtype);
    if (!layoutsMatch(skip)) return false;

    // `line` is the header of the section being read. Every section's end counts: one that the register
    // did not take makes the whole send fail, though the later sections still go.
    bool allEnded = true;
    while (!dump.atEnd()) {
        const std::optional<int> file = dumpSectionNumber(line);
        if (!file) return badDumpLine();
        const bool skipped = skip.notSent.contains(*file);
        const QString hexFile = hexNumber(*file);
        showStage(QStringLiteral("About to Send file ") + hexFile);
        std::optional<Transfer> transfer;
        if (!skipped) {
            transfer = sectionTransfer(ct, *file);
            if (!transfer) return false;
            showStage(QStringLiteral("Sending file ") + QString::number(*file));
            logLine(QStringLiteral("Send: ") + runstate::stageLabel);
        }
        bool nextSection = false;
        while (!dump.atEnd() && !nextSection) {
            line = dump.next();
            showStage(QStringLiteral("Sending File %1 [Line %2 of %3]").arg(hexFile).arg(dump.L).arg(N));
            showSendProgress(ct, QStringLiteral("Sending File ") + hexFile,
                             QStringLiteral("Record %1 of %2 records").arg(dump.L).arg(N));
            runstate::Step_Progress(runstate::activeProgressBar());
            if (comms::linkTraceOn()) linkutil::logTrace(QStringLiteral("Send: ") + runstate::stageLabel);
            nextSection = line.startsWith(u'[');
            if (nextSection || skipped) continue;
            const std::optional<DumpDataLine> d = dumpDataLine(line);
            if (!d) return badDumpLine();
            const bool whole =
                transfer->raw() || d->data.size() == 2 * qint64(d->count) * transfer->recordBytes();
            if (!whole) return badDumpLine();
            if (handOver(ct, *transfer, *d) != 1) return false;
        }
        const bool ended = comms::flushFDS(ct) == 1;
        if (!ended) comms::abandonFDS(ct);
        allEnded = allEnded && ended;
        if (!skipped && ended) logLine(QStringLiteral("Send: OK"));
        if (!nextSection) break; // the file has ended
    }
    return allEnded;
}

} // namespace sending
