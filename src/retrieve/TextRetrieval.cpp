/*
 * Retrieves function texts and logo lines into their tables, from keyed records or from a plain
 * character stream. Each Get function looks up the model's file form, deletes the register's old
 * rows, opens a TransferRows and starts the receive; the handler looks up the same form again for
 * each packet and writes through the open TransferRows. Keyed records become rows at once, while
 * stream characters collect in an open row that outlives the packet, as a text may span two. The
 * graphic logo handler stores packets undecoded.
 */
#include "retrieve/TextRetrieval.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscCodecs.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscPackets.h"
#include "retrieve/FieldReaders.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/TextRecords.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace retrieve {

namespace {

// Indexes into the value lists, which follow funcTextColumns and logoColumns; a change of order
// there has to be made here and in the handlers' rows too.
constexpr int textColumn = 3; // functext and logotext
constexpr int funcTextOrgColumn = 4, funcTextDateColumn = 5, logoDateColumn = 4;

// A stream of characters, `width` a text: the first character opens the text's row, the last one
// completes it (`finish`) and writes it. Every byte is a character, 00 and blanks included.
template <typename Open, typename Finish>
comms::HandlerVerdict characterStream(runstate::comms_t& ct, const QByteArray& buf, const DataPacket& p,
                                      int width, Open open, Finish finish, const QString& command) {
    for (int32_t k = 0; k < p.count; ++k) {
        ++ct.recordCount;
        // The address counts characters from the start of the file, so a text may begin in one
        // packet and end in the next.
        const int32_t address = p.address + k;
        // With width 8, address 19 is position 3 of item 2. The width must not be 0.
        const int32_t item = address / width, position = address % width;
        if (position == 0 && !openTransferRow(item, open(item))) return stopTransfer;
        // Null when this item's row is not open, as when the stream starts in the middle of a
        // text; such characters are counted but not stored.
        if (platform::dao::Params* row = openTransferRowOf(item)) {
            (*row)[textColumn] =
                (*row)[textColumn].toString() + base::ansiChar(uchar(byteRecord(ct, buf, p, k)));
            if (position == width - 1) {
                // Converted as a whole once the last character is in, not character by character.
                // A text that never reaches its last position is not written.
                const QString text = linkutil::ConvertDoubleWidthCharacter(
                    (*row)[textColumn].toString(), ct.regtype, linkutil::fromRegister);
                finish(*row, text);
                if (!writeOpenTransferRow()) return stopTransfer;
            }
        }
        showRecordProgress(ct, command, recordsUploaded(ct));
    }
    return goOn;
}

} // namespace

const QStringList& funcTextColumns() {
    static const QStringList columns{QStringLiteral("RegisterNumber"), QStringLiteral("RegType"),
                                     QStringLiteral("FuncNo"),         QStringLiteral("FuncText"),
                                     QStringLiteral("FuncTextOrg"),    QStringLiteral("DateUpdated")};
    return columns;
}

const QStringList& logoColumns() {
    static const QStringList columns{QStringLiteral("RegisterNumber"), QStringLiteral("RegType"),
                                     QStringLiteral("LogoLine"), QStringLiteral("LogoText"),
                                     QStringLiteral("DateUpdated")};
    return columns;
}

bool GetFuncText(runstate::comms_t& ct) {
    FS_FUNC("GetFuncText");
    const FuncTextFile f = funcTextFileOf(ct.regtype);
    if (f.file == 0) {
        // Named, or the row of a register that answered would give the run's reason ("Unknown Error").
        runstate::lastLinkError = errNotOnThisModel;
        return false;
    }
    // Both refusals come before the delete below, so the stored texts survive them.
    if (f.needsDirectoryEntry && !linkutil::GetFDSEntry(ct, f.file)) {
        runstate::lastLinkError = errNoDirectoryEntry;
        return false;
    }
    // A model's fixed maximum goes first, then the file's size; if that gives nothing above 0, the
    // estimate of GetPacketsToUpload is taken.
    int32_t maximum = f.progressMaximum >= 0 ? f.progressMaximum : comms::fds_file_size(ct, f.file);
    deleteRegistersRows(ct, QStringLiteral("FuncText"));
    // Makes this table the target of the handler's rows; it has to stay in scope until
    // establishRecvComms returns.
    TransferRows rows(ct.db, QStringLiteral("FuncText"), funcTextColumns());
    if (maximum <= 0) maximum = linkutil::GetPacketsToUpload(QStringLiteral("FunctionText"), ct);
    runstate::SetProgressBarStartValues(maximum);
    comms::comms_params_init(ct, false, 0, f.file, f.keyRange, true, 1, -1);
    if (f.firstFieldOnly) ct.job += "//8000/";
    return comms::establishRecvComms(ct, comms::HandlerId::functext_handler, false, true) ==
           comms::LinkResult::done;
}

comms::HandlerVerdict functext_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("functext_handler");
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    const bool stream = funcTextFileOf(ct.regtype).stream;
    // The reader must match the form asked for in GetFuncText; both take it from funcTextFileOf.
    const std::optional<DataPacket> p = stream ? readBytePacket(ct, buf) : readDataPacket(ct, buf);
    if (!p) return stopTransfer;
    const QString command = QStringLiteral("Retrieving Function Text");
    const platform::dao::Params head{base::RNFormat(ct.regno), ct.regtype};
    if (stream)
        return characterStream(
            ct, buf, *p, funcTextWidth,
            [&](int32_t n) {
                // Items count from 0 but functions from 1, so address 0 opens function 1. The
                // texts start empty and the date null until the last character is in.
                return head + platform::dao::Params{n + 1, QString(), QString(), QVariant()};
            },
            [](platform::dao::Params& row, const QString& text) {
                // A fresh retrieval sets the text and FuncTextOrg alike.
                row[textColumn] = text;
                row[funcTextOrgColumn] = text;
                row[funcTextDateColumn] = QDateTime::currentDateTime();
            },
            command);
    return eachRecord(ct, *p, [&](int16_t base) {
        // Field 0 is the key with the function number, field 1 the text.
        const QString text = registerText(fieldAtPosition(ct, buf, base, 1), ct.regtype);
        // The values follow funcTextColumns: head fills the first two, then number, text, original
        // text and date. A refused row returns false, which ends the transfer.
        if (!addTransferRow(head + platform::dao::Params{funcTextNumber(fieldAtPosition(ct, buf, base, 0)),
                                                         text, text, QDateTime::currentDateTime()}))
            return false;
        showRecordProgress(ct, command, recordsUploaded(ct));
        return true;
    });
}

bool GetLogo(runstate::comms_t& ct) {
    FS_FUNC("GetLogo");
    const LogoFile f = logoFileOf(ct.regtype);
    if (f.file == 0) {
        // Asking would delete the register's lines and tell success with none stored: nothing decodes
        // a stream without a line width.
        runstate::lastLinkError = errNotOnThisModel;
        return false;
    }
    deleteRegistersRows(ct, QStringLiteral("tblLogoText"));
    // Opened after the delete and kept through the receive, because logo_handler adds its rows to
    // whichever TransferRows is active.
    TransferRows rows(ct.db, QStringLiteral("tblLogoText"), logoColumns());
    int lines = 6;
    runstate::SetProgressBarStartValues(lines);
    // The keyed flag shapes the request here and picks the packet reader in logo_handler, so both
    // must come from the same logoFileOf answer.
    comms::comms_params_init(ct, false, 0, f.file, f.keyed, true, 1, -1);
    return comms::establishRecvComms(ct, comms::HandlerId::logo_handler, false, true) ==
           comms::LinkResult::done;
}

comms::HandlerVerdict logo_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("logo_handler");
    if (isFileHeader(packet, buf)) return takeFileHeader(ct, buf);
    const LogoFile f = logoFileOf(ct.regtype);
    const std::optional<DataPacket> p = f.keyed ? readDataPacket(ct, buf) : readBytePacket(ct, buf);
    if (!p) return stopTransfer;
    int records = p->count; // the bar follows each packet
    runstate::SetProgressBarStartValues(records);
    const QString command = QStringLiteral("Retrieving Receipt Logo");
    const platform::dao::Params head{base::RNFormat(ct.regno), ct.regtype};
    if (!f.keyed) {
        // Also keeps a width of 0 out of characterStream, which divides by it.
        if (f.lineWidth <= 0) return goOn; // no layout for this model's lines
        return characterStream(
            ct, buf, *p, f.lineWidth,
            [&](int32_t n) {
                return head + platform::dao::Params{n + 1, QString(), QVariant()};
            },
            [](platform::dao::Params& row, const QString& text) {
                row[textColumn] = text;
                row[logoDateColumn] = QDateTime::currentDateTime();
            },
            command);
    }
    return eachRecord(ct, *p, [&](int16_t base) {
        if (!addTransferRow(head +
                            platform::dao::Params{int32_t(decimalOf(fieldAtPosition(ct, buf, base, 0))),
                                                  registerText(fieldAtPosition(ct, buf, base, 1), ct.regtype),
                                                  QDateTime::currentDateTime()}))
            return false;
        showRecordProgress(ct, command, recordsUploaded(ct));
        return true;
    });
}

comms::HandlerVerdict graphic_logo_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("graphic_logo_handler");
    // Packets of the commsMws type are turned into upper-case hex digits, two per byte, so that
    // the column holds plain text; others are stored as they came.
    const QByteArray data = ct.commsType == runstate::commsMws ? buf.toHex().toUpper() : buf;
    // Named, so that the values land in their columns whatever columns the open transfer lists.
    static const QStringList columns{QStringLiteral("RegisterNumber"), QStringLiteral("RecordNumber"),
                                     QStringLiteral("RegType"), QStringLiteral("data"),
                                     QStringLiteral("DateUpdated")};
    // The packet number serves as RecordNumber, which keeps the order of the packets in the table.
    if (!addTransferRowOf(columns, {base::RNFormat(ct.regno), packet, ct.regtype, QString::fromLatin1(data),
                                    QDateTime::currentDateTime()}))
        return stopTransfer;
    return goOn;
}

} // namespace retrieve
