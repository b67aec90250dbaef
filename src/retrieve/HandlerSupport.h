#pragma once

#include "link/LinkFaults.h"
#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// What the retrievals and their record handlers share: the register's old rows, the file header, the head
// of a data packet and its records, the progress line.
namespace retrieve {

using enum comms::HandlerVerdict; // goOn, stopTransfer

// lastLinkError of a retrieval that sends nothing: the register's directory has no entry for the
// file, or the model has no such file. The Retrieve run shows both as "Not Supported (No FDS)".
inline constexpr int32_t errNoDirectoryEntry = comms::errNoFdsEntry;
inline constexpr int32_t errNotOnThisModel = comms::errNotSupportedByEcr;

// Deletes the rows of the register of `ct` from `table`, which the retrieval then fills afresh.
void deleteRegistersRows(runstate::comms_t& ct, const QString& table);

// The head of a data packet: how many records, where the first one starts, its record number.
struct DataPacket {
    int32_t count = 0;
    int16_t base = 0;
    int32_t address = 0;
};

// A file header: the first packet of a file read, and the header a register sends before every
// further block of a file.
bool isFileHeader(int32_t packet, const QByteArray& buf);

// Lays out the records that follow a header (scan_fds); stopTransfer when the header is refused.
comms::HandlerVerdict takeFileHeader(runstate::comms_t& ct, const QByteArray& buf);

// The packet's head when it and the records it announces fit the packet; otherwise none, with
// lastLinkError set, and the handler stops the transfer.
std::optional<DataPacket> readDataPacket(const runstate::comms_t& ct, const QByteArray& buf);

// The head of a data packet of a byte-wise file or RAM table, whose records are one byte each
// whatever its header says: none when the bytes it announces do not fit the packet.
std::optional<DataPacket> readBytePacket(const runstate::comms_t& ct, const QByteArray& buf);

// Where record k (from 0) of the packet starts.
inline int16_t recordBase(const runstate::comms_t& ct, const DataPacket& p, int32_t k) {
    return static_cast<int16_t>(p.base + k * ct.recordWidth);
}

// Each record of a data packet, counted in ct.recordCount and handed to `record` with where it starts
// (recordBase); the transfer stops at the first record `record` refuses (false).
template <typename Record>
comms::HandlerVerdict eachRecord(runstate::comms_t& ct, const DataPacket& p, Record record) {
    for (int32_t k = 0; k < p.count; ++k) {
        ++ct.recordCount;
        if (!record(recordBase(ct, p, k))) return stopTransfer;
    }
    return goOn;
}

// The handler of a file of keyed records: a header laid out, the records of a data packet as eachRecord.
template <typename Record>
comms::HandlerVerdict eachFileRecord(runstate::comms_t& ct, int32_t packet, const QByteArray& buf,
                                     Record record) {
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    const std::optional<DataPacket> p = readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    return eachRecord(ct, *p, record);
}

// The one-byte record k of a data packet of a byte-wise file, on every transport (bufferByte: a hex
// pair, or the byte itself on the socket); a pair that is not hexadecimal reads 0. As hex text: two
// upper-case digits.
int16_t byteRecord(const runstate::comms_t& ct, const QByteArray& buf, const DataPacket& p, int32_t k);
QByteArray byteRecordHex(const runstate::comms_t& ct, const QByteArray& buf, const DataPacket& p, int32_t k);

// Every field of the record at `base`: `nfld` by number (0 the key), `fld` by packed position.
QByteArray fieldByNumber(const runstate::comms_t& ct, const QByteArray& buf, int16_t base, int16_t field);
QByteArray fieldAtPosition(const runstate::comms_t& ct, const QByteArray& buf, int16_t base,
                           int16_t position);

// The progress of a record handler: caption "Retrieve from ECR " and the register number, the
// handler's command, its information line; the Stop button and the status light shown; one step.
void showRecordProgress(const runstate::comms_t& ct, const QString& command, const QString& info);
QString recordsUploaded(const runstate::comms_t& ct); // the count and " records up-loaded"

// The per-record trace lines of the product and department retrievals.
bool recordTraceOn();
void recordTrace(const QString& line);

} // namespace retrieve
