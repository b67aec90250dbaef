/*
 * Gives the record handlers their common steps: clearing a register's old rows, recognising a file
 * header, checking the head of a data packet and reading single bytes or fields from it. A handler
 * first tests for a header, then gets a DataPacket from readDataPacket or readBytePacket, and only
 * then reads records. The byte and field readers rely on that check and on the layout that
 * scan_fds left in the comms_t.
 */
#include "retrieve/HandlerSupport.h"

#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/LinkFaults.h"
#include "link/RecordAccess.h"
#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscLog.h"
#include "linkutil/TlMiscPackets.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

namespace retrieve {

// SQL cannot bind a table name, so it is joined into the statement and callers should pass a fixed
// name; the register number is bound.
void deleteRegistersRows(comms::comms_t& ct, const QString& table) {
    ct.db.Execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE RegisterNumber = ?"),
                  {comms::RNFormat(ct.regno)});
}

bool isFileHeader(int32_t packet, const QByteArray& buf) {
    // Packet 0 counts as a header whatever it holds; later ones are recognised by their first
    // characters.
    return packet == 0 || buf.startsWith("/HDR1/");
}

comms::HandlerVerdict takeFileHeader(comms::comms_t& ct, const QByteArray& buf) {
    return comms::scan_fds(ct, buf) ? goOn : stopTransfer;
}

std::optional<DataPacket> readDataPacket(const comms::comms_t& ct, const QByteArray& buf) {
    DataPacket p;
    // Records without a layout (no header yet, or one without sizes) cannot be walked.
    if (!linkutil::getNrecs(ct, buf, p.count, p.base, p.address) || (p.count > 0 && ct.recordWidth <= 0)) {
        comms::lastLinkError = comms::errMalformedReply;
        return std::nullopt;
    }
    return p;
}

int16_t byteRecord(const comms::comms_t& ct, const QByteArray& buf, const DataPacket& p, int32_t k) {
    // Positions count hex digits, two to a byte: with base 9, record 3 starts at 15.
    const int32_t value = comms::bufferByte(ct, buf, p.base + 2 * k, 1);
    return static_cast<int16_t>(value < 0 ? 0 : value);
}

QByteArray byteRecordHex(const comms::comms_t& ct, const QByteArray& buf, const DataPacket& p, int32_t k) {
    // The padding keeps the leading zero: 10 becomes "0A", so codes joined from several bytes keep
    // their width.
    return QByteArray::number(byteRecord(ct, buf, p, k), 16).toUpper().rightJustified(2, '0');
}

std::optional<DataPacket> readBytePacket(const comms::comms_t& ct, const QByteArray& buf) {
    DataPacket p;
    // The base counts from 1, hence the minus 1: base 9 with 4 records needs 8 + 8 = 16 digits.
    // The sum is taken in 64 bits so that a large count cannot overflow it.
    if (!linkutil::getNrecs(ct, buf, p.count, p.base, p.address) ||
        qint64(p.base) - 1 + 2 * qint64(p.count) > comms::bufferLen(ct, buf)) {
        comms::lastLinkError = comms::errMalformedReply;
        return std::nullopt;
    }
    return p;
}

QByteArray fieldByNumber(const comms::comms_t& ct, const QByteArray& buf, int16_t base, int16_t field) {
    return comms::nfld(ct, buf, base, field, 0, 0);
}

QByteArray fieldAtPosition(const comms::comms_t& ct, const QByteArray& buf, int16_t base, int16_t position) {
    // Keeps the index into packedSizes between 0 and 79; other positions read as an empty field.
    if (position < 0 || position >= 80) return {};
    return comms::fld(ct, buf, base, position, 0, ct.packedSizes[position]);
}

void showRecordProgress(const comms::comms_t& ct, const QString& command, const QString& info) {
    comms::UpdateProgress(QStringLiteral("Retrieve from ECR ") + comms::RNFormat(ct.regno), command, info,
                          true, true);
    comms::Step_Progress(comms::activeProgressBar());
}

QString recordsUploaded(const comms::comms_t& ct) {
    return QString::number(ct.recordCount) + QStringLiteral(" records up-loaded");
}

bool recordTraceOn() {
    return database::logComms && startup::bDebugMode;
}

void recordTrace(const QString& line) {
    linkutil::logTrace(line);
}

} // namespace retrieve
