#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "link/LinkFaults.h"
#include "link/ScanFds.h"
#include "linkutil/TcpConfigLayout.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscNumbers.h"
#include "platform/dao/Dao.h"
#include "retrieve/TransferRows.h"
#include "send/TlSend.h"
#include "send/TlSendFrame.h"
#include "send/TlSendLayouts.h"
#include "send/TlSendPluLayouts.h"

#include <QHash>

#include <algorithm>

// Products (tblPluRetail, one list for every register) to the PLU file 11h and, on the models that
// keep EANs apart, the longer codes to the EAN file 31h: each a transfer of its own.
namespace sending {

namespace {

// The records of one pass and the rows they came from, whose flags are cleared once it is acknowledged.
struct Pass {
    QList<Record> records;
    QList<qint64> rows;
    int32_t count = 0; // products of the pass, skipped ones included, for the progress texts
};

// The place of each column of the rows by its name without regard to case. A name is lowered once,
// the first time it is asked for; every later ask finds it as written.
class ColumnPositions {
public:
    explicit ColumnPositions(const QStringList& names) {
        for (int i = 0; i < names.size(); ++i)
            lowered.insert(names[i].toLower(), i);
    }
    int of(const QString& column) {
        auto it = asked.constFind(column);
        if (it == asked.cend()) it = asked.insert(column, lowered.value(column.toLower(), -1));
        return *it;
    }

private:
    QHash<QString, int> lowered; // a later column wins over an earlier one of the same lowered name
    QHash<QString, int> asked;
};

// The code a product goes out under in one file, or nothing when that file cannot place it.
std::optional<QString> placedCode(comms_t& ct, const QString& code, int16_t file, int16_t labelSize,
                                  int32_t pluRecords) {
    const QString c = linkutil::FormatPluNumber(ct, code, file);
    if (linkutil::removeLeadingZeros(c).size() > 2 * labelSize) return std::nullopt;
    const double number = c.toDouble();
    if (ct.regtype == base::mcB160 && number > 500) return std::nullopt;
    if (ct.regtype == base::lzC107 && number > pluRecords) return std::nullopt;
    return c;
}

QString progressInfo(bool eanPass, const QString& code, const QVariant& description, bool trim) {
    QString d = description.isValid() ? description.toString() : QString();
    if (trim) d = d.left(15);
    return (eanPass ? QStringLiteral(" [EAN: ") : QStringLiteral(" [PLU: ")) +
           (QStringLiteral("0000000000000") + code).right(14) + QStringLiteral(" - ") + d.trimmed() +
           QStringLiteral("]");
}

// Clears Modified of the rows of an acknowledged pass, in one transaction: a few hundred rows a
// statement, as a statement for each row costs more than the writing of the rows. False when the disk
// refused it: every row stays modified, to be sent again, and the engine's error is kept for the row.
bool clearModified(comms_t& ct, const QList<qint64>& rows) {
    if (rows.isEmpty()) return true;
    constexpr qsizetype rowsPerStatement = 500;
    const std::optional<platform::dao::DaoError> refused = platform::dao::refusalOf([&] {
        platform::dao::Transaction tx(ct.db.workspace());
        for (qsizetype first = 0; first < rows.size(); first += rowsPerStatement) {
            const qsizetype n = std::min(rowsPerStatement, rows.size() - first);
            platform::dao::Statement clear = ct.db.Prepare(
                QStringLiteral("UPDATE tblPluRetail SET Modified = 0 WHERE rowid IN (") +
                QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')) + QStringLiteral(")"));
            clear.execute(platform::dao::Params(rows.cbegin() + first, rows.cbegin() + first + n));
        }
        tx.commit();
    });
    return !refused || retrieve::databaseRefused(refused->number(), refused->description());
}

} // namespace

bool sendPLUFile(comms_t& ct, bool modifiedOnly, bool DontClearModifiedFlag) {
    FS_FUNC("sendPLUFile");
    SenderExit exit(ct);
    clearLeftOut();
    ct.hasTcpConfig = linkutil::GetFDSEntry(ct, linkutil::tcpConfigFile);
    const std::optional<int16_t> pluLabel = lookUpPluFile(ct);
    if (!pluLabel) {
        runstate::lastLinkError = comms::errNoFdsEntry;
        return false;
    }
    const int L = 2 * *pluLabel;
    const int32_t pluRecords = comms::fds_file_size(ct, linkutil::pluFile);

    PluRecordShape shape;
    shape.regtype = ct.regtype;
    shape.hasTcpConfig = ct.hasTcpConfig;
    shape.gaming = base::getConfig(base::cfgGamingConfiguration).toInt();
    shape.trimDescription = base::optionIsOn(base::cfgTrimPluDescTo15);
    if (base::modelHas(ct.regtype, base::Ability::descriptionsByWidth)) {
        const DescriptionFault fault =
            descriptionLayoutOf(ct.fds.sizeByField[3], ct.fds.sizeByField[4], shape.descriptions);
        if (fault == DescriptionFault::pricesNotThreeOrFour) return false;
        if (fault == DescriptionFault::noRule) {
            runstate::lastLinkError = comms::errPluFileSetup;
            return false;
        }
    }

    const int16_t sendtype =
        (modifiedOnly || base::modelHas(ct.regtype, base::Ability::sendTypeZero)) ? 0 : 1;
    const bool eanFile = keepsEanFile(ct.regtype) && linkutil::GetFDSEntry(ct, fileEans);
    std::optional<Transfer> eanTarget;
    if (eanFile) {
        shape.eanFieldCount = ct.fds.numFields;
        eanTarget = fileTarget(ct, fileEans, sendtype, pluFieldList(ct.regtype, true, shape.eanFieldCount));
    }
    const std::optional<Transfer> pluTarget =
        fileTarget(ct, linkutil::pluFile, sendtype, pluFieldList(ct.regtype, false));
    if (!pluTarget) return false;

    platform::dao::Cursor rows = ct.db.OpenCursor(
        QStringLiteral("SELECT rowid AS productRow, * FROM tblPluRetail WHERE [Delete] = 0") +
        (modifiedOnly ? QStringLiteral(" AND Modified <> 0") : QString()));
    ColumnPositions at(rows.fieldNames());
    const ProductValue value = [&](const QString& column) {
        const int i = at.of(column);
        return i < 0 ? QVariant() : rows.value(i);
    };

    Pass passes[2];
    while (rows.next()) {
        // The pass goes by the code's length as the user sees it, blanks around not counted.
        const QString code = value(QStringLiteral("Code")).toString().trimmed();
        const bool ean = code.size() > L;
        if (ean && !eanTarget) continue;
        const Transfer& target = ean ? *eanTarget : *pluTarget;
        Pass& pass = passes[ean ? 1 : 0];
        ++pass.count;
        const std::optional<QString> c = placedCode(ct, code, target.file, target.labelsize, pluRecords);
        if (!c) continue;
        if (!hasPluLayout(ct.regtype)) return false;
        shape.eanFile = ean;
        shape.labelSize = target.labelsize;
        shape.sizes = target.dsizes;
        const std::optional<QByteArray> text = pluRecord(value, *c, shape);
        if (!text) {
            leaveOut(QStringLiteral("PLU ") + code); // not sent; it stays modified
            continue;
        }
        pass.records.append(
            {*text, 1, 1,
             progressInfo(ean, *c, value(QStringLiteral("Description1")), shape.trimDescription)});
        pass.rows.append(value(QStringLiteral("productRow")).toLongLong());
    }
    rows.Close();

    const Stage stages[2] = {{QStringLiteral("Sending PLUs"), passes[0].count},
                             {QStringLiteral("Sending EANs"), passes[1].count}};
    for (int p = 0; p < (eanTarget ? 2 : 1); ++p) {
        (void)linkutil::GetFDSEntry(ct, p == 0 ? linkutil::pluFile : fileEans); // the pass's entry is cached
        if (!sendRecords(ct, p == 0 ? *pluTarget : *eanTarget, passes[p].records, stages[p])) return false;
        if (!DontClearModifiedFlag && !clearModified(ct, passes[p].rows)) return false;
    }
    return noneLeftOut();
}

} // namespace sending
