/*
 * Turns each directory packet into one FDSEntry and files it under the packet's number, in the
 * dump's list or the send target's, as useRegisterFds says. For a dump it also writes the entry as
 * a comma-separated line when a text stream is open. A packet that parses to no header or is out
 * of range stops the transfer before either list changes.
 */
#include "retrieve/SuckFds.h"

#include "base/FailSafe.h"
#include "link/LinkFaults.h"
#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFiles.h"
#include "runstate/LinkFlags.h"

#include <QStringList>

namespace retrieve {

namespace {

// More directory entries than any register has files: a longer answer is not a directory.
constexpr int32_t maxDirectoryPackets = 1024;

QString directoryLine(const runstate::FDSEntry& e, int16_t regtype) {
    QStringList fields{e.registerNumber,
                       QString::number(regtype),
                       QString::number(e.fileNumber),
                       QString::number(e.numFields),
                       QString::number(e.numRecords),
                       QString::number(e.labelSize)};
    // One size per field follows the six fixed values, so a file with fields of 4 and 16
    // characters ends its line in 4,16.
    for (int i = 0; i < e.numFields; ++i)
        fields.append(QString::number(e.fieldSizes[i]));
    return fields.join(u',');
}

} // namespace

comms::HandlerVerdict suckFds_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC_ARGS("suckFds_handler", QString::number(packet));
    ++ct.recordCount;
    const std::optional<comms::FdsHeader> h = comms::parseFdsHeader(ct.commsType == runstate::commsMws, buf);
    // The packet number becomes a list index below, so it is bounded before the list can grow.
    if (!h || packet < 0 || packet >= maxDirectoryPackets) {
        runstate::lastLinkError = comms::errBadFileHeader;
        return comms::HandlerVerdict::stopTransfer;
    }
    runstate::FDSEntry e;
    e.registerNumber = base::RNFormat(ct.regno);
    e.fileNumber = int16_t(h->file);
    e.numFields = int16_t(h->fieldSizes.size());
    e.numRecords = h->numRecords;
    e.labelSize = int16_t(h->labelSize);
    for (int i = 0; i < e.numFields; ++i) {
        e.fieldSizes[i] = int16_t(h->fieldSizes[i]);
        // sizeByField counts fields from 1: the size of field 0 goes into slot 1.
        e.sizeByField[i + 1] = int16_t(h->fieldSizes[i]);
    }
    const bool forSend = useRegisterFds == 1;
    QList<runstate::FDSEntry>& list = forSend ? registerFdsEntries : suckFdsEntries;
    // Packet 5 on a list of 3 grows it to 6 entries; the skipped ones stay default until their
    // packets come.
    if (list.size() <= packet) list.resize(packet + 1);
    list[packet] = e;
    (forSend ? registerFdsCount : suckFdsCount) = packet;
    if (!forSend && linkutil::ioTextStream) {
        // A dump whose file refused a line stops there (lastLinkError 47).
        if (!linkutil::outputWritable()) return comms::HandlerVerdict::stopTransfer;
        linkutil::ioTextStream->writeLine(directoryLine(e, ct.regtype));
    }
    return comms::HandlerVerdict::goOn;
}

} // namespace retrieve
