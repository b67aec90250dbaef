#include "retrieve/AllFilesDump.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "database/CommsLog.h"
#include "link/CommsResult.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/RecordAccess.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFiles.h"
#include "linkutil/TlMiscLog.h"
#include "linkutil/TlMiscZot.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/SuckFds.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QDir>
#include <QStringList>

namespace retrieve {

namespace {

constexpr int firstTable = 0xC0, lastTable = 0xFE;

bool dumpsModel(int regtype) {
    return base::modelHas(regtype, base::Ability::allFilesDump);
}

// The terminal models keep their program, product and keyboard-name files out of the dump.
bool fileLeftOut(int regtype, int file) {
    const bool terminal =
        base::isTerminalGroup(regtype) && base::modelHas(regtype, base::Ability::allFilesDump);
    return terminal && (file == 0x01 || file == 0x11 || file == 0xAD);
}

// A request the dump goes on after: the answer came, or the register refused it with EOT.
bool goesOn(comms::LinkResult result) {
    return result == comms::LinkResult::done || result == comms::LinkResult::refused;
}

QString caption(const runstate::comms_t& ct) {
    return QStringLiteral("Retrieve from ECR ") + base::RNFormat(ct.regno);
}

QString upperHex(int number) {
    return QString::number(number, 16).toUpper();
}

void logLine(const QString& line) {
    if (database::logComms) linkutil::WriteToTavikLinkCommsLog(line);
}

void writeLine(const QString& line) {
    if (linkutil::ioTextStream) linkutil::ioTextStream->writeLine(line);
}

// A dump whose file refused a line stops there (lastLinkError 47): the rest would be lost too.
bool outputRefused() {
    return linkutil::ioTextStream && !linkutil::outputWritable();
}

// The header byte at hex position `position` as two hex digits, on every transport.
QString headerByteText(const runstate::comms_t& ct, const QByteArray& buf, int position) {
    return QString::fromLatin1(base::numToHex(comms::bufferByte(ct, buf, position, 7), 2));
}

// The packet from hex position `from` to its end as hex text; the socket carries the bytes themselves.
QString hexFrom(const runstate::comms_t& ct, const QByteArray& buf, int16_t from) {
    if (ct.commsType == runstate::commsMws)
        return QString::fromLatin1(buf.mid((from - 1) / 2).toHex().toUpper());
    return QString::fromLatin1(buf.mid(from - 1));
}

void showStep(const runstate::comms_t& ct, const QString& info) {
    runstate::UpdateProgress(caption(ct), dumpStepText, info, true, true);
}

// One request of the dump: the progress, the log line, the read job of `number`, the receive.
comms::LinkResult request(runstate::comms_t& ct, int number, const QString& what, comms::HandlerId handler) {
    dumpStepText = QStringLiteral("Retrieving ") + what + QStringLiteral(" No. ") + upperHex(number);
    showStep(ct, QStringLiteral("Searching for data . . ."));
    logLine(QStringLiteral("Send: Get ") + what + QStringLiteral(" No. ") + upperHex(number));
    stageLabel =
        (what == u"Table" ? QStringLiteral("Table ") : QStringLiteral("FDS File ")) + upperHex(number);
    comms::comms_params_init(ct, false, 0, int16_t(number), false, false, 1, -1);
    return comms::establishRecvComms(ct, handler, false, true);
}

} // namespace

bool suck_Tavik_register(runstate::comms_t& ct) {
    FS_FUNC("suck_Tavik_register");
    stageLabel = QStringLiteral("Preamble");
    if (!dumpsModel(ct.regtype)) {
        runstate::lastLinkError = errNotOnThisModel;
        return false;
    }
    if (linkutil::appendToOutput) {
        runstate::lastLinkError = errOutputAppending;
        return false;
    }
    if (!linkutil::createOutputFile()) return false;
    writeLine(QStringLiteral("[FDS]"));
    suckFdsCount = -1;
    useRegisterFds = 0;
    stageLabel = QStringLiteral("Get FDS");
    runstate::UpdateProgress(caption(ct), QStringLiteral("Retrieving All ECR Files"),
                             QStringLiteral("Updating File Data Structure . . ."), true, true);
    int steps = 1;
    runstate::SetProgressBarStartValues(steps);

    ct.job = "/90-00/";
    comms::LinkResult result = comms::establishRecvComms(ct, comms::HandlerId::suckFds_handler, true, true);
    const bool received = result == comms::LinkResult::done;
    logLine(received ? QStringLiteral("Recv: OK") : QStringLiteral("Recv: Fail"));
    if (received) {
        const int32_t last = suckFdsCount;
        for (int32_t i = 0; i <= last && i < suckFdsEntries.size(); ++i) {
            const int file = suckFdsEntries[i].fileNumber;
            if (fileLeftOut(ct.regtype, file)) continue;
            result = request(ct, file, QStringLiteral("FDS File"), comms::HandlerId::suckFdsFile_handler);
            if (!goesOn(result)) break;
        }
    }
    if (!goesOn(result)) return false;
    // A stop or a lost line during the tables fails the dump too: its file would lack tables.
    for (int table = firstTable; table <= lastTable; ++table)
        if (!goesOn(request(ct, table, QStringLiteral("Table"), comms::HandlerId::suckFdsTable_handler)))
            return false;
    return true;
}

comms::HandlerVerdict suckFdsFile_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC_ARGS("suckFdsFile_handler", QString::number(packet));
    if (outputRefused()) return stopTransfer;
    if (buf.startsWith("/HDR1/")) {
        if (takeFileHeader(ct, buf) != goOn) return stopTransfer;
        if (packet == 0) writeLine(QStringLiteral("[File  ") + headerByteText(ct, buf, 7) + u']');
        return goOn;
    }
    const std::optional<DataPacket> p = readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    const QString lead = QStringLiteral(",%1,%2,1").arg(ct.fdsByte21).arg(ct.fdsByte23);
    int32_t address = p->address;
    return eachRecord(ct, *p, [&](int16_t base) {
        QString line = QString::number(address++) + lead;
        for (int16_t part = 0; part < ct.packedCount; ++part)
            line += u',' + QString::fromLatin1(fieldAtPosition(ct, buf, base, part));
        showStep(ct, recordsUploaded(ct));
        writeLine(line);
        return true;
    });
}

comms::HandlerVerdict suckFdsTable_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC_ARGS("suckFdsTable_handler", QString::number(packet));
    if (outputRefused()) return stopTransfer;
    ++ct.recordCount;
    if (packet == 0) {
        if (takeFileHeader(ct, buf) != goOn) return stopTransfer;
        writeLine(QStringLiteral("[Table ") + headerByteText(ct, buf, 9) + u']');
    } else {
        const std::optional<DataPacket> p = readBytePacket(ct, buf);
        if (!p) return stopTransfer;
        writeLine(QStringLiteral("%1,0,0,%2,").arg(p->address).arg(p->count) + hexFrom(ct, buf, p->base));
    }
    showStep(ct, recordsUploaded(ct));
    return goOn;
}

bool dumpAllFiles(runstate::comms_t& ct) {
    FS_FUNC("dumpAllFiles");
    // A number that names no file (neither six digits nor a dotted address) leaves the path empty,
    // which the output file refuses.
    const QString name = linkutil::dumpFileName(base::RNFormat(ct.regno));
    linkutil::ioFilePath = name.isEmpty() ? QString() : QDir::currentPath() + u'/' + name;
    const base::AnsiTextStream* before = linkutil::ioTextStream.get();
    if (suck_Tavik_register(ct)) return linkutil::closeOutputFile();
    // Drops the new text, so an earlier dump stays as it was; a stream the dump did not open is kept.
    if (linkutil::ioTextStream.get() != before) linkutil::dropOutputFile();
    return false;
}

RetrieveSection allFilesSection() {
    RetrieveSection s;
    s.operation = QStringLiteral("All ECR Files");
    s.progressText = QStringLiteral("Retrieving All ECR Files");
    s.procedure = dumpAllFiles;
    s.offeredTypes = base::modelsWith(base::Ability::allFilesSection);
    s.refusalComment = comms::reasonNoFds;
    s.useTransaction = false;
    return s;
}

} // namespace retrieve
