/*
 * Turns the values of the file in the send state into the /HDR1/ header, as raw bytes on the
 * socket protocol and as hex digits elsewhere. The values are gathered first, range-checked as a
 * whole and only then written, so a value that does not fit yields no header instead of a cut one.
 */
#include "link/FdsHeader.h"

#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"

namespace comms {

namespace {
bool isByte(int value) {
    return value >= 0 && value <= 255;
}

bool fits(bool socketForm, const FdsHeaderFields& f) {
    if (!isByte(f.file) || !isByte(f.area) || !isByte(f.block) || !isByte(f.lastBlock)) return false;
    if (f.maxRecords < 0 || f.maxRecords > 0xFFFF || f.fieldSizes.size() > size_t(maxHeaderFields))
        return false;
    if (socketForm ? !isByte(f.labelSize) : (f.labelSize < 0 || f.labelSize > 99)) return false;
    for (int16_t size : f.fieldSizes)
        if (!isByte(size)) return false;
    return true;
}
} // namespace

std::optional<QByteArray> fdsHeaderText(bool socketForm, const FdsHeaderFields& f) {
    if (!fits(socketForm, f)) return std::nullopt;
    QByteArray header = "/HDR1/";
    if (socketForm) {
        // A record count of 300 goes out as the bytes 1 and 44, high byte first; the hex form
        // below writes it as 012C.
        for (int value : {f.file, f.area, int(f.maxRecords / 256), int(f.maxRecords % 256), 0, 0, 0, f.block,
                          f.lastBlock, f.labelSize})
            header += char(value);
        for (int16_t size : f.fieldSizes)
            header += char(size);
        return header;
    }
    header += base::numToHex(f.file, 2) + base::numToHex(f.area, 2) + base::numToHex(f.maxRecords, 4) +
              "000000" + base::numToHex(f.block, 2) + base::numToHex(f.lastBlock, 2) +
              base::NNFormat(f.labelSize, QStringLiteral("00")).toLatin1();
    for (int16_t size : f.fieldSizes)
        header += base::numToHex(size, 2);
    // Upper case matters: the serial checksum refuses the digits a to f.
    return header.toUpper();
}

FdsHeaderFields fdsHeaderFieldsOf(const runstate::sendState_t& s, int numFields) {
    // The count is held to the size array, and a negative one gives no sizes. The span points into
    // s, so the returned fields must not outlive it.
    const size_t fields = size_t(qBound(0, numFields, int(s.dsizes.sizes.size())));
    return {.file = s.headerFile,
            .area = s.headerNegFile,
            .maxRecords = s.maxrecno,
            .block = s.hdrBlock,
            .lastBlock = s.hdrMaxBlock,
            .labelSize = s.labelsize,
            .fieldSizes = std::span<const int16_t>(s.dsizes.sizes.data(), fields)};
}

QByteArray buildFDSHeader(const runstate::comms_t& ct) {
    return fdsHeaderText(ct.commsType == runstate::commsMws, fdsHeaderFieldsOf(ct.send, ct.fds.numFields))
        .value_or(QByteArray());
}

} // namespace comms
