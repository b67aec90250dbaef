/*
 * Reads the capacity values of small register models from files of one-byte records and, for one
 * model, builds its fds rows from them. The four handlers share eachCapacityRecord, which splits a
 * packet into records and gives each one's address and hexadecimal pair to a small rule. The rules
 * put their results in variables that outlast the transfer. get160FDS depends on that order: its
 * receive must finish before the template rows are copied, because templateRow uses the department
 * count just read.
 */
#include "retrieve/SmallModelFds.h"

#include "base/FailSafe.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/RecordAccess.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFdsSmallModels.h"
#include "platform/dao/Dao.h"
#include "retrieve/FdsRows.h"
#include "retrieve/FieldReaders.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"

#include <QDateTime>

namespace retrieve {

namespace {

constexpr int16_t presetFile160 = 0xD1;

// The capacity files hold one-byte records, whatever record width their header gives.
constexpr int16_t capacityRecordWidth = 2;

// Runs `rule` (address, the record's two hexadecimal characters) on every record of the packet.
template <typename Rule>
comms::HandlerVerdict eachCapacityRecord(runstate::comms_t& ct, int32_t packet, const QByteArray& buf,
                                         Rule rule) {
    // The width is set after takeFileHeader so that the fixed value replaces whatever the header
    // gave.
    if (isFileHeader(packet, buf)) {
        const comms::HandlerVerdict result = takeFileHeader(ct, buf);
        ct.recordWidth = capacityRecordWidth;
        return result;
    }
    // Set again before readDataPacket, so that the packet is always split with the fixed width.
    ct.recordWidth = capacityRecordWidth;
    const std::optional<DataPacket> p = readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    const bool socketForm = ct.commsType == runstate::commsMws;
    for (int32_t k = 0; k < p->count; ++k) {
        ++ct.recordCount;
        // Each record takes two characters, so the third record of a packet (k = 2) starts 4
        // characters after p->base and has the address p->address + 2.
        const int32_t base = p->base + k * capacityRecordWidth;
        rule(p->address + k, comms::cutField(socketForm, buf, base, capacityRecordWidth, 0, 0, 2));
    }
    return goOn;
}

// Reads the pair as decimal digits, not as a hexadecimal byte: "45" gives 45, not 69.
int16_t twoDigits(const QByteArray& pair) {
    return int16_t(decimalAt(pair, 1, 2));
}

// A row of table fds copied from a template row of fds160, column by column (those the template lacks,
// not among `held`, stay empty): only the register's number, its department count (file 1) and the time
// are the register's own.
QVariantList templateRow(const platform::dao::Recordset& t, const QStringList& held,
                         const QStringList& columns, const QString& registerNumber) {
    QVariantList row;
    for (const QString& column : columns)
        row << (held.contains(column, Qt::CaseInsensitive) ? t.value(column) : QVariant());
    // The three own values are written over the copied ones by position. fdsColumns must contain
    // their names, since indexOf gives -1 for a missing one, which is no valid index into the row.
    row[columns.indexOf(QStringLiteral("RegisterNumber"))] = registerNumber;
    // Only the row of file 1 gets the count read from the register; every other file keeps the
    // template's NumRecords.
    if (t.value(QStringLiteral("FileNumber")).toInt() == 1)
        row[columns.indexOf(QStringLiteral("NumRecords"))] = maxDepartments160;
    row[columns.indexOf(QStringLiteral("DateUpdated"))] = QDateTime::currentDateTime();
    return row;
}

} // namespace

int16_t get160FDS(runstate::comms_t& ct) {
    FS_FUNC("get160FDS");
    comms::comms_params_init(ct, false, 0, presetFile160, false, false, 1, -1);
    // A failed receive returns before the template is opened, so no row is written.
    if (comms::establishRecvComms(ct, comms::HandlerId::preset160_handler, false) != comms::LinkResult::done)
        return 0;
    platform::dao::Recordset templates = ct.db.OpenRecordset(QStringLiteral("SELECT * FROM fds160"));
    const QStringList columns = fdsColumns();
    TransferRows rows(ct.db, QStringLiteral("fds"), columns);
    const QString registerNumber = base::RNFormat(ct.regno);
    const QStringList held = templates.fieldNames();
    // The first refused row ends the copy with 0; rows added before it are not removed here.
    for (; !templates.eof(); templates.MoveNext())
        if (!rows.add(templateRow(templates, held, columns, registerNumber))) return 0;
    templates.Close();
    return 1;
}

comms::HandlerVerdict preset160_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("preset160_handler");
    return eachCapacityRecord(ct, packet, buf, [](int32_t address, const QByteArray& pair) {
        // Only the record at address 4 matters. One bit of its byte chooses the count: 30 when
        // set, 15 when clear.
        if (address != 4) return;
        maxDepartments160 = bitsOf(hexByteAt(pair, 1), 7, 1) ? int16_t(30) : int16_t(15);
    });
}

// Fills the five counts from the records at addresses 0 to 6 and ignores the rest. Counts 0, 3 and
// 4 take one record each and so reach 99 at most; counts 1 and 2 are spread over two records, high
// digits first.
comms::HandlerVerdict MaxNumbers130_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("MaxNumbers130_handler");
    return eachCapacityRecord(ct, packet, buf, [](int32_t address, const QByteArray& pair) {
        auto& counts = linkutil::maxNumbers130;
        const int16_t value = twoDigits(pair);
        switch (address) {
        case 0:
            counts[0] = value;
            break;
        case 1:
            counts[1] = value;
            break;
        // Joins the low digits to the high ones stored by address 1: "01" then "50" gives 1 * 100
        // + 50 = 150. The records must therefore come in ascending order, as they do within a
        // packet. Address 4 works the same way for counts[2].
        case 2:
            counts[1] = int16_t(counts[1] * 100 + value);
            break;
        case 3:
            counts[2] = value;
            break;
        case 4:
            counts[2] = int16_t(counts[2] * 100 + value);
            break;
        case 5:
            counts[3] = value;
            break;
        case 6:
            counts[4] = value;
            break;
        default:
            break;
        }
    });
}

// Only the record at address 0 is used, and its two decimal digits limit the count to 99.
comms::HandlerVerdict MaxDepartment107_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("MaxDepartment107_handler");
    return eachCapacityRecord(ct, packet, buf, [](int32_t address, const QByteArray& pair) {
        if (address != 0) return;
        linkutil::maxDepartments107 = twoDigits(pair);
    });
}

comms::HandlerVerdict MemoryType107_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("MemoryType107_handler");
    return eachCapacityRecord(ct, packet, buf, [](int32_t address, const QByteArray& pair) {
        if (address != 0) return;
        // The value 1 means 200 PLUs; every other value, 0 included, gives 1200.
        linkutil::pluCapacity107 = twoDigits(pair) == 1 ? int16_t(200) : int16_t(1200);
    });
}

} // namespace retrieve
