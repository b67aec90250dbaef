/*
 * Reads condiment tables and PLU menus from the register and stores one database row per slot.
 * Both Get functions describe their file in a MenuFile and share getMenuFile, which makes the
 * checks, clears the old rows and runs the conversation; the handler named there receives the
 * packets and has eachMenuRecord split them into records. The two sides share ct: getMenuFile must
 * set pluCodeDigits before the conversation, because the handlers cut the slots by it.
 */
#include "retrieve/MenuRetrieval.h"

#include "base/FailSafe.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "retrieve/FieldReaders.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/MenuRecords.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace retrieve {

namespace {

// What sets one kind of file apart from the other for getMenuFile. The columns member is only a
// reference; the two lists passed in are function statics, so they outlive the transfer.
struct MenuFile {
    int16_t file;
    comms::HandlerId handler;
    QString table;
    const QStringList& columns;
    bool (*offered)(int regtype);
};

// The model check, the two directory look-ups and the PLU code width; then the register's rows go
// and fields 1 and 4 of every record are read.
bool getMenuFile(comms::comms_t& ct, const MenuFile& m) {
    if (!m.offered(ct.regtype)) {
        comms::lastLinkError = errNotOnThisModel;
        return false;
    }
    // The order counts: the PLU file is looked up last so that fds describes it, not the menu
    // file, when labelSize is read.
    if (!linkutil::GetFDSEntry(ct, m.file) || !linkutil::GetFDSEntry(ct, pluFile) || ct.fds.labelSize <= 0) {
        comms::lastLinkError = errNoDirectoryEntry;
        return false;
    }
    // The key size is in bytes and the fields are hexadecimal text, so 7 bytes make slots of 14
    // characters.
    ct.pluCodeDigits = int16_t(2 * ct.fds.labelSize);
    // The checks that can refuse the job stand above, while the old rows still exist.
    deleteRegistersRows(ct, m.table);
    TransferRows rows(ct.db, m.table, m.columns);
    int maximum = 100;
    comms::SetProgressBarStartValues(maximum);
    comms::comms_params_init(ct, false, 0, m.file, false, false, 1, -1);
    ct.job += "//";
    comms::add_field_list(ct, {1, 4});
    return comms::establishRecvComms(ct, m.handler, false, true) == comms::LinkResult::done;
}

// Each record's number (the key, decimal), field 1 and description (field 4, read as field 2).
struct MenuRecord {
    int32_t number;
    QByteArray field1;
    QString description;
};

// The store callback gets one decoded record and returns false when a row is refused; the record
// then shows no progress and the false goes on to eachFileRecord.
template <typename Store>
comms::HandlerVerdict eachMenuRecord(comms::comms_t& ct, int32_t packet, const QByteArray& buf,
                                     const QString& command, Store store) {
    return eachFileRecord(ct, packet, buf, [&](int16_t base) {
        // Positions count the key as 0 and then follow the requested list {1, 4}, so a change to
        // that list moves them.
        const MenuRecord r{int32_t(decimalOf(fieldAtPosition(ct, buf, base, 0))),
                           fieldAtPosition(ct, buf, base, 1),
                           registerText(fieldAtPosition(ct, buf, base, 2), ct.regtype)};
        if (!store(r)) return false;
        showRecordProgress(ct, command, recordsUploaded(ct));
        return true;
    });
}

} // namespace

// condiment_handler passes its values in this order; change both together.
const QStringList& condimentColumns() {
    static const QStringList columns{QStringLiteral("RegisterNumber"), QStringLiteral("RegType"),
                                     QStringLiteral("CondoTable"),     QStringLiteral("CondoLink"),
                                     QStringLiteral("CondoDesc"),      QStringLiteral("CondoPluSeq"),
                                     QStringLiteral("CondoPluNum"),    QStringLiteral("DateUpdated")};
    return columns;
}

// The order of the values in plumenu_handler, which has no link to store.
const QStringList& pluMenuColumns() {
    static const QStringList columns{QStringLiteral("RegisterNumber"), QStringLiteral("RegType"),
                                     QStringLiteral("MenuNumber"),     QStringLiteral("MenuDesc"),
                                     QStringLiteral("MenuPluSeq"),     QStringLiteral("MenuPluNum"),
                                     QStringLiteral("DateUpdated")};
    return columns;
}

bool GetCondimentFile(comms::comms_t& ct) {
    FS_FUNC("GetCondimentFile");
    return getMenuFile(ct, {condimentFile, comms::HandlerId::condiment_handler,
                            QStringLiteral("CondimentTables"), condimentColumns(), offersCondimentTables});
}

bool GetPluMenuFile(comms::comms_t& ct) {
    FS_FUNC("GetPluMenuFile");
    return getMenuFile(ct, {pluMenuFile, comms::HandlerId::plumenu_handler, QStringLiteral("PluMenuPreset"),
                            pluMenuColumns(), offersPluMenus});
}

comms::HandlerVerdict condiment_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("condiment_handler");
    return eachMenuRecord(
        ct, packet, buf, QStringLiteral("Retrieving Condiment Tables"), [&](const MenuRecord& r) {
            const QList<QByteArray> slotTexts = condimentSlots(r.field1, ct.pluCodeDigits);
            // A field without a whole slot stores no row, and so no link or description either.
            for (qsizetype j = 0; j < slotTexts.size(); ++j) {
                const bool first = j == 0;
                if (!addTransferRow({comms::RNFormat(ct.regno), ct.regtype, r.number,
                                     first ? QVariant(condimentLink(r.field1)) : QVariant(),
                                     first ? QVariant(r.description) : QVariant(), int(j + 1),
                                     condimentPluNum(slotTexts[j]), QDateTime::currentDateTime()}))
                    return false;
            }
            return true;
        });
}

comms::HandlerVerdict plumenu_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("plumenu_handler");
    // Records of a model without a menu layout are passed over and the transfer goes on.
    if (!offersPluMenus(ct.regtype)) return goOn;
    return eachMenuRecord(ct, packet, buf, QStringLiteral("Retrieving PLU Menus"), [&](const MenuRecord& r) {
        const QList<QByteArray> slotTexts = menuSlots(r.field1, ct.pluCodeDigits);
        for (qsizetype j = 0; j < slotTexts.size(); ++j)
            if (!addTransferRow({comms::RNFormat(ct.regno), ct.regtype, r.number,
                                 j == 0 ? QVariant(r.description) : QVariant(), int(j + 1),
                                 menuPluNum(slotTexts[j]), QDateTime::currentDateTime()}))
                return false;
        return true;
    });
}

} // namespace retrieve
