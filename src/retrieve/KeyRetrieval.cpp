/*
 * Retrieves four key tables from a register: free keys, direct keys, auto keys and SRV parameters.
 * Each Get function deletes the register's old rows, sets up a TransferRows for the table and
 * starts the read; the receive loop then calls the matching handler packet by packet. Handlers for
 * field records add finished rows, while those for byte-wise files open a row at the first byte of
 * an item, fill it and write it at the last. Rows are filled by column position, so the column
 * lists, the position constants and the row builders have to agree.
 */
#include "retrieve/KeyRetrieval.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscPackets.h"
#include "retrieve/FieldReaders.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/KeyRecords.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace retrieve {

namespace {

// Column positions of the rows the handlers build.
constexpr int keyValueColumn = 3, freeKeyDateColumn = 4;
// Positions 0 to 2 hold register number, register type and key number. The ten levels take 3 to
// 12, which puts the date at 13.
constexpr int firstLevelColumn = 3, directKeyDateColumn = 13;
// Twenty-five steps take 3 to 27 and twenty-five layouts 28 to 52, so the date is at 53. A change
// to autoKeySteps moves the last two.
constexpr int firstStepColumn = 3, firstLayoutColumn = 28, autoKeyDateColumn = 53;
constexpr int srvValueColumn = 3, srvDateColumn = 4;

// Numbers from 1: prefix "SKSN" and count 25 give SKSN1 to SKSN25.
QStringList numbered(const QString& prefix, int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix + QString::number(i);
    return out;
}

// The first two columns of the four tables; headOf supplies their values in the same order.
const QStringList& rowHead() {
    static const QStringList head{QStringLiteral("RegisterNumber"), QStringLiteral("RegType")};
    return head;
}

platform::dao::Params headOf(const runstate::comms_t& ct) {
    return {base::RNFormat(ct.regno), ct.regtype};
}

// The read job of a whole file and the receive; true when the register sent all of it.
bool readWholeFile(runstate::comms_t& ct, int16_t file, comms::HandlerId handler) {
    comms::comms_params_init(ct, false, 0, file, false, false, 1, -1);
    // Anything but done counts as failure, so a transfer that broke off part way returns false
    // too.
    return comms::establishRecvComms(ct, handler, false, true) == comms::LinkResult::done;
}

QVariant now() {
    return QDateTime::currentDateTime();
}

// The two bytes of a key code or SRV value: the first opens the row of the pair, the second writes it.
template <typename Start, typename Finish>
comms::HandlerVerdict pairBytes(runstate::comms_t& ct, const QByteArray& buf, int32_t packet, Start start,
                                Finish finish) {
    // A header can come between data packets, so it is tested for on every call, before the packet
    // is read as bytes.
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    const std::optional<DataPacket> p = readBytePacket(ct, buf);
    if (!p) return stopTransfer;
    for (int32_t k = 0; k < p->count; ++k) {
        ++ct.recordCount;
        // The address runs over the whole file, not the packet. The row is looked up by address /
        // 2 and not held in a local variable, so the two bytes of a pair may arrive in different
        // packets.
        const int32_t address = p->address + k;
        const int16_t v = byteRecord(ct, buf, *p, k);
        // An even address is the first byte of a pair: 6 opens row 3 and 7 completes it. If the
        // file begins at an odd address, no row is open for that byte and it is passed over.
        if (address % 2 == 0) {
            if (!openTransferRow(address / 2, start(address / 2, v))) return stopTransfer;
        } else if (platform::dao::Params* row = openTransferRowOf(address / 2)) {
            finish(*row, v);
            if (!writeOpenTransferRow()) return stopTransfer;
        }
    }
    return goOn;
}

} // namespace

// The order has to match the values that freekey_handler puts together: head, key number, value,
// date.
const QStringList& freeKeyColumns() {
    static const QStringList columns =
        rowHead() +
        QStringList{QStringLiteral("KeyNumber"), QStringLiteral("KeyValue"), QStringLiteral("DateUpdated")};
    return columns;
}

const QStringList& directKeyColumns() {
    static const QStringList columns = rowHead() + QStringList{QStringLiteral("KeyNumber")} +
                                       numbered(QStringLiteral("CodeLevel"), directKeyLevels) +
                                       QStringList{QStringLiteral("DateUpdated")};
    return columns;
}

const QStringList& autoKeyColumns() {
    static const QStringList columns = rowHead() + QStringList{QStringLiteral("KeyNumber")} +
                                       numbered(QStringLiteral("SKSN"), autoKeySteps) +
                                       numbered(QStringLiteral("Layout"), autoKeySteps) +
                                       QStringList{QStringLiteral("DateUpdated")};
    return columns;
}

const QStringList& srvColumns() {
    static const QStringList columns =
        rowHead() +
        QStringList{QStringLiteral("SRVjob"), QStringLiteral("SRVvalue"), QStringLiteral("DateUpdated")};
    return columns;
}

// Marks the direct keys of this register whose number appears as a KeyValue among its free keys
// numbered below 256. The result depends on both tables, so it runs after a complete retrieval of
// either one.
void markPresetDirectKeys(runstate::comms_t& ct) {
    FS_SUB("markPresetDirectKeys");
    const QString regno = base::RNFormat(ct.regno);
    ct.db.Execute(
        QStringLiteral("UPDATE DirectKey SET IsPreset = -1 WHERE RegisterNumber = ? AND KeyNumber IN "
                       "(SELECT KeyValue FROM FreeKey WHERE RegisterNumber = ? AND KeyNumber < 256)"),
        {regno, regno});
}

// The preset marks are set only after a complete read; when the transfer fails, the function
// returns before touching DirectKey.
bool GetFreeKeyTable(runstate::comms_t& ct) {
    FS_FUNC("GetFreeKeyTable");
    deleteRegistersRows(ct, QStringLiteral("FreeKey"));
    TransferRows rows(ct.db, QStringLiteral("FreeKey"), freeKeyColumns());
    int packets = linkutil::GetPacketsToUpload(QStringLiteral("FreeKey"), ct);
    runstate::SetProgressBarStartValues(packets);
    if (!readWholeFile(ct, freeKeyFile, comms::HandlerId::freekey_handler)) return false;
    markPresetDirectKeys(ct);
    return true;
}

comms::HandlerVerdict freekey_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("freekey_handler");
    const int regtype = ct.regtype;
    return pairBytes(
        ct, buf, packet,
        [&](int32_t position, int16_t v) {
            // Positions count from 0 and key numbers from 1. The date stays null until the second
            // byte completes the row.
            return headOf(ct) +
                   platform::dao::Params{position + 1, v * byteWeight(regtype, true), QVariant()};
        },
        [&](platform::dao::Params& row, int16_t v) {
            // Adds the second byte to the share already stored. For key value 300, a model with
            // the high byte first sends 01h, 2Ch: 256 + 44. One with the low byte first sends 2Ch,
            // 01h: 44 + 256.
            row[keyValueColumn] = row[keyValueColumn].toInt() + v * byteWeight(regtype, false);
            row[freeKeyDateColumn] = now();
            showRecordProgress(ct, QStringLiteral("Retrieving Free Keys"), recordsUploaded(ct));
        });
}

// The conditions are checked before anything is deleted, so a retrieval refused for lack of a
// directory entry or of a suitable file leaves the existing rows alone. The entry of the PLU file
// is required for every layout, although only field records use the code width taken from it.
bool GetDirectKeyTable(runstate::comms_t& ct) {
    FS_FUNC("GetDirectKeyTable");
    if (!linkutil::GetFDSEntry(ct, pluFile)) {
        runstate::lastLinkError = errNoDirectoryEntry;
        return false;
    }
    // Two hex digits a byte: a labelSize of 7 gives 14 digits. It has to be set before the read,
    // because directKeyFieldRecords cuts the codes by it.
    ct.pluCodeDigits = int16_t(2 * ct.fds.labelSize);
    const DirectKeyFile f = directKeyFileOf(ct.regtype);
    if (f.layout == DirectKeyLayout::none) {
        // Named, or the row of a register that answered would give the run's reason ("Unknown Error").
        runstate::lastLinkError = errNotOnThisModel;
        return false;
    }
    // The field-record layout cuts its codes by the PLU code width.
    if (f.layout == DirectKeyLayout::fieldRecords && ct.pluCodeDigits <= 0) {
        runstate::lastLinkError = errNoDirectoryEntry;
        return false;
    }
    // From here on the old rows are deleted, so a new check that can refuse the retrieval belongs
    // above this line.
    deleteRegistersRows(ct, QStringLiteral("DirectKey"));
    // Level-major files bring the levels of a key apart: each later level is merged into its key's row.
    const QStringList keys = f.layout == DirectKeyLayout::levelMajor
                                 ? QStringList{QStringLiteral("RegisterNumber"), QStringLiteral("KeyNumber")}
                                 : QStringList{};
    TransferRows rows(ct.db, QStringLiteral("DirectKey"), directKeyColumns(), keys);
    int packets = linkutil::GetPacketsToUpload(QStringLiteral("DirectKey"), ct);
    runstate::SetProgressBarStartValues(packets);
    if (!readWholeFile(ct, f.file, comms::HandlerId::directkey_handler)) return false;
    // The column list has no IsPreset, so the rows just read carry no mark of their own until this
    // call.
    markPresetDirectKeys(ct);
    return true;
}

namespace {

// Builds all 14 values, with the ten levels and the date null, because the callers assign by index
// and the positions must already exist.
platform::dao::Params emptyDirectKey(const runstate::comms_t& ct, int32_t key) {
    platform::dao::Params row = headOf(ct) + platform::dao::Params{key};
    for (int d = 0; d < directKeyLevels; ++d)
        row.append(QVariant());
    row.append(QVariant());
    return row;
}

void showDirectKeyProgress(const runstate::comms_t& ct) {
    showRecordProgress(ct, QStringLiteral("Retrieving Direct Keys"), recordsUploaded(ct));
}

comms::HandlerVerdict directKeyFieldRecords(runstate::comms_t& ct, const QByteArray& buf,
                                            const DataPacket& p) {
    return eachRecord(ct, p, [&](int16_t base) {
        // Field position 0 is the key number as one hex byte, so "2F" is key 47. Levels for which
        // the record brings no code stay null.
        platform::dao::Params row = emptyDirectKey(ct, hexByteAt(fieldAtPosition(ct, buf, base, 0), 1));
        const QList<QByteArray> codes =
            directKeyLevelCodes(fieldAtPosition(ct, buf, base, 1), ct.pluCodeDigits);
        // directKeyLevelCodes returns at most ten codes, which keeps the index within the level
        // columns 3 to 12 and off the date.
        for (qsizetype d = 0; d < codes.size(); ++d)
            row[firstLevelColumn + d] = QString::fromLatin1(codes[d]);
        row[directKeyDateColumn] = now();
        showDirectKeyProgress(ct);
        return addTransferRow(row);
    });
}

// Byte-wise layouts: the nine bytes of a key (three levels of three bytes, the others inhibited), or
// the codes of one level after another.
comms::HandlerVerdict directKeyBytes(runstate::comms_t& ct, const QByteArray& buf, const DataPacket& p,
                                     const DirectKeyFile& f) {
    const bool nineByte = f.layout == DirectKeyLayout::nineByteKeys;
    for (int32_t k = 0; k < p.count; ++k) {
        ++ct.recordCount;
        const DirectKeyByte b = directKeyByteAt(f, p.address + k);
        if (b.codeBytes == 0 || b.level > directKeyLevels) continue; // no column for it
        // The number under which the row is open. With nine-byte keys one row collects all three
        // levels, so it is the key; in a level-major file the next code belongs to another key, so
        // each code has a row of its own.
        const int32_t item = nineByte ? b.key : b.code;
        const int column = firstLevelColumn + b.level - 1;
        const QString digits = QString::fromLatin1(byteRecordHex(ct, buf, p, k));
        // True at the first byte of an item: offset 0 of the nine bytes, or byte 0 of a code. For
        // 3-byte codes and 120 keys a level, address 360 opens code 120, a second row for key 1
        // that carries only CodeLevel2 and is merged by the key columns given to TransferRows.
        if ((nineByte && b.level == 1 && b.byteInCode == 0) || (!nineByte && b.byteInCode == 0)) {
            platform::dao::Params row = emptyDirectKey(ct, b.key);
            if (nineByte) {
                // Levels 1 to 3 start as empty text to be filled from the file; 4 to 10 have no
                // bytes in this layout and get the inhibit code at once.
                for (int d = 1; d <= directKeyLevels; ++d)
                    row[firstLevelColumn + d - 1] = d <= 3 ? QString() : QStringLiteral("FF0000");
            }
            if (!openTransferRow(item, row)) return stopTransfer;
        }
        // Looked up again for every byte, since a key or code can continue in the next packet. A
        // level that is still null reads as empty text, so the digits can simply be appended: 00h,
        // 01h, 2Ch become "00012C".
        platform::dao::Params* row = openTransferRowOf(item);
        if (!row) continue; // the file began inside this key's code
        (*row)[column] = (*row)[column].toString() + digits;
        // Offset 8 completes a nine-byte key. In a level-major file a code is complete at its own
        // last byte, for instance byte 2 of 3.
        const bool last = nineByte ? (p.address + k) % 9 == 8 : b.byteInCode == b.codeBytes - 1;
        if (last) {
            (*row)[directKeyDateColumn] = now();
            showDirectKeyProgress(ct);
            if (!writeOpenTransferRow()) return stopTransfer;
        }
    }
    return goOn;
}

} // namespace

comms::HandlerVerdict directkey_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("directkey_handler");
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    // Derived from the register type for each packet, exactly as GetDirectKeyTable did when it
    // chose the file, so the two cannot disagree on the layout.
    const DirectKeyFile f = directKeyFileOf(ct.regtype);
    const bool records = f.layout == DirectKeyLayout::fieldRecords;
    // Field records need the layout taken from the header; byte-wise files are counted in single
    // bytes whatever width the header gives, hence the separate check.
    const std::optional<DataPacket> p = records ? readDataPacket(ct, buf) : readBytePacket(ct, buf);
    if (!p) return stopTransfer;
    switch (f.layout) {
    case DirectKeyLayout::fieldRecords:
        return directKeyFieldRecords(ct, buf, *p);
    case DirectKeyLayout::nineByteKeys:
    case DirectKeyLayout::levelMajor:
        return directKeyBytes(ct, buf, *p, f);
    default:
        return goOn;
    }
}

// Covers both storage forms: autoKeyFileOf picks the file or the RAM table, and autokey_handler
// makes the same choice when it reads the packets.
bool GetAutoKeys(runstate::comms_t& ct) {
    FS_FUNC("GetAutoKeys");
    deleteRegistersRows(ct, QStringLiteral("tblAutoKey"));
    TransferRows rows(ct.db, QStringLiteral("tblAutoKey"), autoKeyColumns());
    int packets = linkutil::GetPacketsToUpload(QStringLiteral("AutoKeys"), ct);
    runstate::SetProgressBarStartValues(packets);
    return readWholeFile(ct, autoKeyFileOf(ct.regtype), comms::HandlerId::autokey_handler);
}

namespace {

// Steps start at 0 so that autoKeyBytes can add to them. `layout` fills all 25 layout columns:
// null for field records, where it means that none were sent, and 0 for the byte-wise table, which
// has no layout bytes.
platform::dao::Params autoKeyRow(const runstate::comms_t& ct, int32_t key, QVariant layout) {
    platform::dao::Params row = headOf(ct) + platform::dao::Params{key};
    for (int s = 0; s < autoKeySteps; ++s)
        row.append(0);
    for (int s = 0; s < autoKeySteps; ++s)
        row.append(layout);
    row.append(QVariant());
    return row;
}

void showAutoKeyProgress(const runstate::comms_t& ct) {
    showRecordProgress(ct, QStringLiteral("Retrieving Auto Sequencing Keys"), recordsUploaded(ct));
}

comms::HandlerVerdict autoKeyFieldRecords(runstate::comms_t& ct, const QByteArray& buf, const DataPacket& p) {
    return eachRecord(ct, p, [&](int16_t base) {
        const std::optional<AutoKeyRecord> r = autoKeyFieldRecord(
            fieldAtPosition(ct, buf, base, 0), fieldAtPosition(ct, buf, base, 1), ct.regtype);
        // A record whose key number is not decimal is left out without ending the transfer; it
        // still counts in recordCount and moves the progress on. Only a row that cannot be added
        // stops the transfer.
        if (r) {
            platform::dao::Params row = autoKeyRow(ct, r->keyNumber, QVariant());
            for (int s = 0; s < autoKeySteps; ++s) {
                row[firstStepColumn + s] = r->steps[s];
                if (r->layouts) row[firstLayoutColumn + s] = (*r->layouts)[s];
            }
            row[autoKeyDateColumn] = now();
            if (!addTransferRow(row)) return false;
        }
        showAutoKeyProgress(ct);
        return true;
    });
}

// Fifty bytes a key, two a step.
comms::HandlerVerdict autoKeyBytes(runstate::comms_t& ct, const QByteArray& buf, const DataPacket& p) {
    for (int32_t k = 0; k < p.count; ++k) {
        ++ct.recordCount;
        const int32_t address = p.address + k;
        // Address 123 is key index 2, stored as key number 3, at offset 23: the second byte of
        // step index 11, which is SKSN12 in column 14.
        const int32_t key = address / 50, o = address % 50;
        // Only offset 0 opens a row. If the table is entered in the middle of a key, the lookup
        // below finds no row and the bytes up to the next key are passed over.
        if (o == 0 && !openTransferRow(key, autoKeyRow(ct, key + 1, 0))) return stopTransfer;
        if (platform::dao::Params* row = openTransferRowOf(key)) {
            QVariant& step = (*row)[firstStepColumn + o / 2];
            // Each byte adds its weighted share, so the step is complete after its second byte,
            // whichever byte order the model uses.
            step = step.toInt() + byteRecord(ct, buf, p, k) * byteWeight(ct.regtype, o % 2 == 0);
            // Offset 49 is the second byte of the last step, so the row is written with all 25
            // steps filled.
            if (o == 49) {
                (*row)[autoKeyDateColumn] = now();
                if (!writeOpenTransferRow()) return stopTransfer;
            }
        }
        showAutoKeyProgress(ct);
    }
    return goOn;
}

} // namespace

comms::HandlerVerdict autokey_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("autokey_handler");
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    // The same test as in autoKeyFileOf, so the packets are read in the form of the file that was
    // requested. If one of the two changes, the other has to follow.
    const bool records = base::isTerminalGroup(ct.regtype);
    const std::optional<DataPacket> p = records ? readDataPacket(ct, buf) : readBytePacket(ct, buf);
    if (!p) return stopTransfer;
    return records ? autoKeyFieldRecords(ct, buf, *p) : autoKeyBytes(ct, buf, *p);
}

// Returns the outcome of the read directly, as no other table has to be brought up to date
// afterwards.
bool GetSRVparameters(runstate::comms_t& ct) {
    FS_FUNC("GetSRVparameters");
    deleteRegistersRows(ct, QStringLiteral("SRVparameter"));
    TransferRows rows(ct.db, QStringLiteral("SRVparameter"), srvColumns());
    int packets = linkutil::GetPacketsToUpload(QStringLiteral("SRVparameters"), ct);
    runstate::SetProgressBarStartValues(packets);
    return readWholeFile(ct, srvParameterFile, comms::HandlerId::SRVparm_handler);
}

comms::HandlerVerdict SRVparm_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("SRVparm_handler");
    return pairBytes(
        ct, buf, packet,
        [&](int32_t index, int16_t v) {
            // Uses a fixed 256 and not byteWeight, because these values come with the high byte
            // first on every model. Byte address 10 is index 5, job 906.
            return headOf(ct) + platform::dao::Params{firstSrvJob + index, v * 256, QVariant()};
        },
        [&](platform::dao::Params& row, int16_t v) {
            // The column holds a plain number between the two bytes and becomes text only here:
            // 01h and 23h give 256 + 35 = 291, stored as "0123".
            row[srvValueColumn] = QString::fromLatin1(base::numToHex(row[srvValueColumn].toInt() + v, 4));
            row[srvDateColumn] = now();
            showRecordProgress(ct, QStringLiteral("Retrieving SRV Parameters"), recordsUploaded(ct));
        });
}

} // namespace retrieve
