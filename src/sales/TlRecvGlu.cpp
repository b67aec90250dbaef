/*
 * Turns the packets of two kinds of transfer into text lines of the open output file. Both
 * handlers follow one path: a header packet goes to takeHeader, a closed output file stops the
 * transfer, and forEachRecord then gives the offset of each record in the packet. The T-Log
 * handler also carries text from packet to packet in ct.staticString, so its records have to be
 * handled in the order they arrive.
 */
#include "sales/TlRecvGlu.h"

#include "base/FailSafe.h"
#include "linkutil/RegisterNumbers.h"
#include "runstate/MainWindowState.h"
#include "runstate/ModelGroups.h"
#include "runstate/Progress.h"
#include "sales/GluInterpreter.h"
#include "sales/SalesRecordWalk.h"

namespace sales {

using namespace walk;

namespace {

QString gluLineOf(const comms::comms_t& ct, const QByteArray& key, const QByteArray& record) {
    // The key is put in front outside this choice, so it leads the line with or without a table:
    // key 0012 and record 0500 give "0012,?,0500" when there is none.
    const std::optional<GluTable> table = gluTableOf(ct.regtype);
    const QString interpreted = table ? interpretGluRecord(*table, ct.regtype, record)
                                      : QStringLiteral("?,") + QString::fromLatin1(record);
    return QString::fromLatin1(key) + u',' + interpreted;
}

void showGluProgress(const comms::comms_t& ct) {
    comms::UpdateProgress(QStringLiteral("Retrieve from ECR ") + comms::RNFormat(ct.regno),
                          mainwindow::readDescription,
                          QString::number(ct.recordCount) + QStringLiteral(" records up-loaded"), true, true);
    comms::Step_Progress(comms::activeProgressBar());
}

} // namespace

bool tlogAsCsv(int regtype) {
    return comms::modelHas(regtype, comms::Ability::tlogCsvLines);
}

comms::HandlerVerdict glu_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("glu_handler");
    if (isHeaderPacket(packet, buf, true)) return takeHeader(ct, buf);
    if (!outputOpen()) return stopTransfer;
    return forEachRecord(ct, buf, [&](int16_t at) {
        linkutil::ioTextStream->writeLine(
            gluLineOf(ct, wholeField(ct, buf, at, 0), wholeField(ct, buf, at, 1)));
        showGluProgress(ct);
    });
}

comms::HandlerVerdict tlog_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf) {
    FS_FUNC("tlog_handler");
    if (isHeaderPacket(packet, buf, true)) {
        // The text of an earlier transfer's header record must not head this buffer's records.
        ct.staticString.clear();
        return takeHeader(ct, buf);
    }
    if (!outputOpen()) return stopTransfer;
    const bool asCsv = tlogAsCsv(ct.regtype);
    return forEachRecord(
        ct, buf,
        [&](int16_t at) {
            const QByteArray record = wholeField(ct, buf, at, 0);
            if (asCsv) {
                linkutil::ioTextStream->writeLine(process380TLOG(ct, record));
            } else if (record.startsWith("0001")) {
                // Held in ct because the records under this header can go on in the next packet,
                // which is a new call. Header 0001AA followed by 0002BB gives the line "0001AA
                // 0002BB"; the text stays until the next 0001 record or header packet.
                ct.staticString = QString::fromLatin1(record);
            } else {
                linkutil::ioTextStream->writeLine(ct.staticString + u' ' + QString::fromLatin1(record));
            }
            comms::BraskProgressLabel(QStringLiteral("Retrieving T-Log Buffer [") +
                                      QString::number(ct.recordCount) +
                                      QStringLiteral(" records up-loaded]"));
        },
        Keys::NotNeeded);
}

} // namespace sales
