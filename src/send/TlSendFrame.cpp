/*
 * Gives the senders one common way from table rows to the register. A sender opens its rows, which
 * are checked against the register's model, describes the destination as a raw area or a file, and
 * hands its finished records to sendRecords, which checks, sends and flushes them. Records that
 * cannot be sent are noted in a list shared by all senders, so it has to be cleared at the start
 * of a send and asked at its end. SenderExit tidies the session on every way out.
 */
#include "send/TlSendFrame.h"

#include "base/FailSafe.h"
#include "link/LinkFaults.h"
#include "link/ScanFds.h"
#include "link/SendSession.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscDataSource.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscNumbers.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send/TlSendLayouts.h"

#include <algorithm>

namespace sending {

namespace {

struct LeftOut {
    QString record;
    int16_t reason;
};
// Outlives the send that filled it, so the caller can still ask for the names afterwards;
// clearLeftOut empties it.
QList<LeftOut> leftOut;

void stepBar() {
    runstate::Step_Progress(runstate::activeProgressBar());
}

QString sendCaption(const comms_t& ct) {
    return QStringLiteral("Send to ECR ") + base::RNFormat(ct.regno);
}

// "Record n of m records" and what follows it, put together in one text.
void showRecord(const QString& caption, const Stage& stage, int32_t n, const QString& info) {
    const QString number = QString::number(n);
    const QString total = QString::number(stage.total);
    QString line;
    // 7, 4 and 8 are the lengths of "Record ", " of " and " records".
    line.reserve(7 + number.size() + 4 + total.size() + 8 + info.size());
    line.append(QLatin1StringView("Record ")).append(number).append(QLatin1StringView(" of "));
    line.append(total).append(QLatin1StringView(" records")).append(info);
    runstate::UpdateProgress(caption, stage.text, line, true, true);
}

// A record the link can carry for this transfer: hex of exactly its count (raw) or of whole records.
int16_t shapeFault(const Transfer& t, const Record& r) {
    // A skipped record needs no text, but a negative count would move the raw address backwards.
    if (r.skip) return r.count < 0 ? comms::errRecordRefused : 0;
    if (!isHexText(r.text)) return comms::errBadTableData;
    if (r.count < 1) return comms::errRecordRefused;
    // A raw count is in bytes, a file count in records: two records of 10 bytes need 40 hex
    // digits. The 64-bit product cannot overflow.
    const qint64 bytes = t.raw() ? qint64(r.count) : qint64(r.count) * t.recordBytes();
    return r.text.size() == 2 * bytes ? 0 : comms::errRecordRefused;
}

} // namespace

int32_t Transfer::recordBytes() const {
    // A negative keyBytes means the file's label size counts as the key. With a label of 2 and
    // field sizes 3 and 5, a record has 10 bytes.
    int32_t n = keyBytes < 0 ? labelsize : keyBytes;
    for (int16_t s : dsizes.sizes)
        n += s;
    return n;
}

Transfer rawTarget(int area) {
    Transfer t;
    // A raw area travels as a negative file number: 0xC1 becomes -193.
    t.file = int16_t(-area);
    t.dsizes = rawDataSizes;
    return t;
}

std::optional<Transfer> fileTarget(comms_t& ct, int16_t file, int16_t sendtype, const QList<int>& fields) {
    FS_FUNC_ARGS("fileTarget", QString::number(file));
    if (!linkutil::GetFDSEntry(ct, file)) {
        runstate::lastLinkError = comms::errNoFdsEntry;
        return std::nullopt;
    }
    Transfer t;
    t.sendtype = sendtype;
    t.file = file;
    // Only the sizes of the listed fields are taken over, each at its own position: fields 1, 3
    // and 4 fill sizes[0], sizes[2] and sizes[3]. Thus recordBytes counts just the fields being
    // sent.
    const dataSize_t all = comms::fds_data_sizes(ct, file, {-1});
    for (int f : fields)
        if (f >= 1 && f <= runstate::maxFdsFields) t.dsizes.sizes[f - 1] = all.sizes[f - 1];
    t.maxrecno = comms::fds_file_size(ct, file);
    t.labelsize = comms::fds_label_size(ct, file);
    return t;
}

// Table and order are joined into the SQL as they are, so they must be names fixed in the code.
// The placeholders match senderParams in order, and both functions need the same byType.
QString senderQuery(const QString& table, const QString& order, bool byType) {
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE RegisterNumber = ?") +
           (byType ? QStringLiteral(" AND RegType = ?") : QString()) + QStringLiteral(" ORDER BY ") + order;
}

QVariantList senderParams(const comms_t& ct, bool byType) {
    QVariantList params{base::RNFormat(ct.regnoKey)};
    if (byType) params.append(int(ct.regtype));
    return params;
}

// False means either that the query failed or that a row belongs to another model; the row count
// is handed back through rows. A row whose RegType is invalid or null passes.
bool openSenderRows(comms_t& ct, const QString& sql, const QVariantList& params, int32_t& rows) {
    FS_FUNC_ARGS("openSenderRows", sql);
    rows = 0;
    if (!linkutil::dataSource_open(ct, sql, rows, params)) return false;
    // Rows made for another model are never sent: every row is checked, not the first alone.
    bool sameType = true;
    for (; !ct.rs.eof() && sameType; ct.rs.MoveNext()) {
        const QVariant type = ct.rs.value(QStringLiteral("RegType"));
        sameType = !type.isValid() || type.isNull() || type.toInt() == ct.regtype;
    }
    // The check above has moved the cursor, and the senders read from the current row on; an empty
    // result has no first row to return to.
    if (rows > 0) ct.rs.MoveFirst();
    return sameType;
}

// Also leaves the PLU file's entry in ct.fds, which setDateTime relies on for its raw header.
std::optional<int16_t> lookUpPluFile(comms_t& ct) {
    if (linkutil::GetFDSEntry(ct, linkutil::pluFile)) return ct.fds.labelSize;
    return std::nullopt;
}

std::optional<SenderRows> openSenderTable(comms_t& ct, const QString& table, const QString& order) {
    SenderRows rows;
    if (!openSenderRows(ct, senderQuery(table, order), senderParams(ct), rows.count)) return std::nullopt;
    // A register without a PLU entry does not fail the opening; pluLabel just stays empty.
    rows.pluLabel = lookUpPluFile(ct);
    return rows;
}

bool sendRecords(comms_t& ct, const Transfer& t, const QList<Record>& records, const Stage& stage) {
    FS_FUNC_ARGS("sendRecords", stage.text);
    // All records are checked before the first is sent, so a malformed one stops the send before
    // it reaches the register.
    for (const Record& r : records) {
        if (const int16_t fault = shapeFault(t, r)) {
            runstate::lastLinkError = fault;
            return false;
        }
    }
    int32_t barMaximum = stage.total;
    runstate::SetProgressBarStartValues(barMaximum);
    int32_t addr = 0;
    int32_t shown = 0;
    int16_t result = 1;
    const QString caption = sendCaption(ct);
    // Each row of a record shows its own line and steps the bar once.
    const auto showRows = [&](const Record& r) {
        for (int32_t row = 0; row < r.rows; ++row) {
            showRecord(caption, stage, ++shown, r.info);
            stepBar();
        }
    };
    for (const Record& r : records) {
        if (r.skip) {
            showRows(r);
            // The gap is kept so that later records land at their own offsets: with counts 2, 2
            // (skipped) and 2, the third goes to address 4.
            if (t.raw()) addr += r.count;
            continue;
        }
        // With progressFirst the rows of a record that then fails have already been shown; without
        // it, only rows of accepted records appear.
        if (stage.progressFirst) showRows(r);
        result = comms::sendFDSRecord(ct, t.sendtype, t.file, t.maxrecno, t.labelsize, t.dsizes, r.text,
                                      t.raw() ? addr : 0, r.count);
        if (result != 1) break;
        if (!stage.progressFirst) showRows(r);
        if (t.raw()) addr += r.count;
    }
    // Accepted records alone are no success: the closing flush must return 1 too. A failure of
    // either ends in abandonFDS.
    if (result == 1) result = comms::flushFDS(ct);
    if (result != 1) comms::abandonFDS(ct);
    return result == 1;
}

void showSendProgress(const comms_t& ct, const QString& command, const QString& info) {
    runstate::UpdateProgress(sendCaption(ct), command, info, true, true);
}

bool refuseTableData() {
    runstate::lastLinkError = comms::errBadTableData;
    return false;
}

void clearLeftOut() {
    leftOut.clear();
}

void leaveOut(const QString& record, int16_t reason) {
    leftOut.append({record, reason});
}

bool noneLeftOut() {
    if (leftOut.isEmpty()) return true;
    // The link error holds one reason, so the first record left out decides it;
    // lastLeftOutByReason gives them all.
    runstate::lastLinkError = leftOut.first().reason;
    return false;
}

QStringList lastLeftOut() {
    QStringList records;
    for (const LeftOut& l : leftOut)
        records.append(l.record);
    return records;
}

QList<QPair<int16_t, QStringList>> lastLeftOutByReason() {
    QList<QPair<int16_t, QStringList>> byReason;
    // Groups stand in the order their reasons first occur: reasons A, B, A give A with the first
    // and third record, then B with the second.
    for (const LeftOut& l : leftOut) {
        auto group = std::find_if(byReason.begin(), byReason.end(),
                                  [&](const auto& g) { return g.first == l.reason; });
        // The iterator must be taken from insert, as growing the list can invalidate the old one.
        if (group == byReason.end()) group = byReason.insert(byReason.end(), {l.reason, {}});
        group->second.append(l.record);
    }
    return byReason;
}

// Runs on early returns as well, so a sender declares it before opening rows or setting
// stepOverallProgress, and no later send inherits the flag.
SenderExit::~SenderExit() {
    ct.rs.Close();
    runstate::stepOverallProgress = false;
    comms::abandonFDS(ct);
}

} // namespace sending
