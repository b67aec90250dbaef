/*
 * Reads the register's firmware texts into its RegisterParameters row and handles two short status
 * exchanges. getRomVersionInfo starts the receive, rom_version_handler collects the texts in
 * receivedTexts, and storeReceivedTexts writes them in one UPDATE once the transfer is done.
 * Because receivedTexts is shared by the whole file, only one such transfer can run at a time.
 * GetEcrDeveloperVersion later reads one of the stored texts back through the working database.
 */
#include "retrieve/RomVersion.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "link/ReadJobs.h"
#include "link/ReceiveConversation.h"
#include "link/RecordAccess.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscCodecs.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscPackets.h"
#include "platform/dao/Dao.h"
#include "retrieve/FieldReaders.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/TransferRows.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"

#include <QDateTime>

namespace retrieve {

namespace {

// The texts of the transfer in progress, by kind; they reach the row only when it succeeds.
std::array<std::optional<QString>, 6> receivedTexts;

// Removes spaces only, no other white space: "  AB" gives "AB", and a text of nothing but spaces
// gives an empty one.
QString withoutLeadingBlanks(const QString& s) {
    qsizetype first = 0;
    while (first < s.size() && s[first] == u' ')
        ++first;
    return s.mid(first);
}

// Updates only the columns whose kind arrived; the others keep their stored text. With kinds 2 and
// 4 received, the SET list is ECRModel, ECRDeveloperVersion and DateUpdated, and the values are
// the two texts, the time and the register number.
void writeReceivedTexts(runstate::comms_t& ct) {
    QStringList assignments;
    platform::dao::Params values;
    for (std::size_t kind = 0; kind < receivedTexts.size(); ++kind) {
        if (!receivedTexts[kind]) continue;
        assignments << firmwareColumns()[kind] + QStringLiteral(" = ?");
        values << *receivedTexts[kind];
    }
    // Added in every case, so the SET list is valid even when no text arrived.
    assignments << QStringLiteral("DateUpdated = ?");
    // The register number has to be the last value, as its marker stands in the WHERE clause
    // behind all the assignments.
    values << QDateTime::currentDateTime() << base::RNFormat(ct.regno);
    ct.db.Execute(QStringLiteral("UPDATE RegisterParameters SET %1 WHERE RegisterNumber = ?")
                      .arg(assignments.join(QStringLiteral(", "))),
                  values);
}

// False when the disk refused the texts: the read failed as a refused row does, also where no section's
// transaction surrounds it (the Send run's re-reads).
bool storeReceivedTexts(runstate::comms_t& ct) {
    if (const std::optional<platform::dao::DaoError> refused =
            platform::dao::refusalOf([&] { writeReceivedTexts(ct); }))
        return databaseRefused(refused->number(), refused->description());
    return true;
}

int registerRows(platform::dao::Database& db, const QString& registerNumber) {
    return db
        .scalar(QStringLiteral("SELECT Count(*) FROM RegisterParameters WHERE RegisterNumber = ?"),
                {registerNumber})
        .toInt();
}

} // namespace

// The index is the record kind minus one, the same as in receivedTexts, so the order here decides
// which column each kind is written to.
const std::array<QString, 6>& firmwareColumns() {
    static const std::array<QString, 6> columns{
        QStringLiteral("ECRDeveloperName"),    QStringLiteral("ECRModel"),
        QStringLiteral("ECRTavikBaseVersion"), QStringLiteral("ECRDeveloperVersion"),
        QStringLiteral("ECRBuildOptions"),     QStringLiteral("ECRSoftwareBuildDate")};
    return columns;
}

bool getRomVersionInfo(runstate::comms_t& ct) {
    FS_FUNC("getRomVersionInfo");
    if (!linkutil::GetFDSEntry(ct, romVersionFile)) {
        runstate::lastLinkError = errNoDirectoryEntry;
        return false;
    }
    // Checked before the transfer, so the UPDATE at the end meets exactly one row.
    if (registerRows(ct.db, base::RNFormat(ct.regno)) != 1) return false;
    int packets = linkutil::GetPacketsToUpload(QStringLiteral("RomVersion"), ct);
    runstate::SetProgressBarStartValues(packets);
    // Emptied before the receive, so that a kind this register does not send is not filled from
    // older texts.
    receivedTexts = {};
    comms::comms_params_init(ct, false, 0, romVersionFile, false, false, 1, -1);
    // The && makes the order binding: nothing is written unless the receive ended with done.
    const bool ok = comms::establishRecvComms(ct, comms::HandlerId::rom_version_handler, false) ==
                        comms::LinkResult::done &&
                    storeReceivedTexts(ct);
    // Emptied after failure as well as success, so one register's texts cannot reach another's
    // row.
    receivedTexts = {};
    return ok;
}

QString GetEcrDeveloperVersion(const runstate::comms_t& ct) {
    FS_FUNC("GetEcrDeveloperVersion");
    // A closed working database gives the same empty answer as a missing row, so callers cannot
    // tell the two apart.
    if (!database::dbWorking.isOpen()) return {};
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT ECRDeveloperVersion FROM RegisterParameters WHERE RegisterNumber = ?"),
        {base::RNFormat(ct.regno)});
    const QString version = rs.RecordCount() == 1 ? rs.value(0).toString() : QString();
    rs.Close();
    return version;
}

// The text field arrives as hexadecimal characters, in which a blank is "20"; it has to be
// converted before the leading blanks can be removed.
FirmwareRecord firmwareRecordOf(const QByteArray& kindField, const QByteArray& textField) {
    return {hexByteAt(kindField, 1),
            withoutLeadingBlanks(linkutil::hextoasc(QString::fromLatin1(textField)))};
}

comms::HandlerVerdict rom_version_handler(runstate::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("rom_version_handler");
    return eachFileRecord(ct, packet, buf, [&](int16_t base) {
        const FirmwareRecord r =
            firmwareRecordOf(fieldAtPosition(ct, buf, base, 0), fieldAtPosition(ct, buf, base, 1));
        // The range test guards the array index: kind 1 goes to slot 0 and kind 6 to slot 5, and
        // other kinds are skipped without stopping the transfer. If a kind arrives twice, the
        // later text wins.
        if (r.kind >= 1 && r.kind <= 6) receivedTexts[std::size_t(r.kind - 1)] = r.text;
        showRecordProgress(ct, QStringLiteral("Retrieving ECR Firmware Version"), recordsUploaded(ct));
        return true;
    });
}

// Accepts any packet without reading it and lets the exchange continue.
comms::HandlerVerdict status_handler(runstate::comms_t&, int32_t, const QByteArray&) {
    return goOn;
}

comms::HandlerVerdict OnLineStatus_handler(runstate::comms_t& ct, int32_t, const QByteArray& buf) {
    FS_FUNC("OnLineStatus_handler");
    // Bytes 2 and 3 of the record: hexadecimal pairs, or on the socket, whose packets hold one
    // character per byte, the bytes themselves (read there as pairs they would never give the awaited
    // code, and every status check over TCP/IP would fail). A pair that is not hexadecimal reads -1,
    // which is set.
    const int32_t code = comms::bufferByte(ct, buf, 5, 1);
    const int32_t set = comms::bufferByte(ct, buf, 7, 1);
    // The flag is only raised here, never lowered: a record with another code, or with a zero
    // second value, leaves it as it was. Whoever waits for a code must put it in ct.staticInt1 and
    // clear the flag beforehand.
    if (code == ct.staticInt1 && set != 0) ct.onlineStatusFound = true;
    return goOn;
}

} // namespace retrieve
