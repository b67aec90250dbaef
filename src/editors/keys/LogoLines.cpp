#include "editors/keys/LogoLines.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "database/Session.h"
#include "linkutil/TlMiscFds.h"
#include "retrieve/TextRecords.h"

#include <algorithm>

namespace editors::keys {

namespace {

constexpr int16_t kLogoFile = 161; // file A1h, the logo lines of the file-based models

int storedWidth(int registerLogoWidth) {
    return registerLogoWidth >= 1 && registerLogoWidth <= 255 ? registerLogoWidth : 0;
}

void addRow(const QString& reg, int regtype, int line, const QString& text) {
    database::dbWorking.Execute(
        QStringLiteral(
            "INSERT INTO tblLogoText (RegisterNumber, LogoLine, LogoText, RegType) VALUES (?, ?, ?, ?)"),
        {reg, line, text, regtype});
}

} // namespace

LogoWidth logoWidthFor(int regtype, int registerLogoWidth, const QString& reg) {
    // The small models print their logo stream in a fixed line width.
    if (const int fixed = retrieve::logoFileOf(regtype).lineWidth) return {fixed, fixed};
    const int width = storedWidth(registerLogoWidth);
    // The KV-360 and KV-380 print their logo in the stored width; 30 where none is stored.
    if (base::modelHas(regtype, base::Ability::kv380Series))
        return width ? LogoWidth{width, width} : LogoWidth{30, 30};
    if (base::modelHas(regtype, base::Ability::logoWidthSetting)) return {width, width ? width : 30};
    if (regtype == base::kv5899) {
        runstate::FDSEntry f;
        if (linkutil::getTLFDSEntry(reg, kLogoFile, f) && f.numFields >= 1 && f.fieldSizes[0] > 0)
            return {f.fieldSizes[0], f.fieldSizes[0]};
    }
    return {};
}

QList<LogoRow> logoRows(const QString& reg) {
    FS_FUNC_ARGS("logoRows", reg);
    QList<LogoRow> out;
    for (platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
             QStringLiteral(
                 "SELECT LogoLine, LogoText FROM tblLogoText WHERE RegisterNumber = ? ORDER BY LogoLine"),
             {reg});
         !rs.eof(); rs.MoveNext())
        out.append({rs.value(0).toInt(), rs.value(1).toString()});
    return out;
}

void addLogo(const QString& reg, int regtype, const std::array<QString, kLogoBoxes>& boxes) {
    FS_SUB_ARGS("addLogo", reg);
    platform::dao::Transaction transaction(database::dbWorkspace);
    for (int i = 0; i < kLogoBoxes; ++i)
        addRow(reg, regtype, i + 1, boxes[i]);
    transaction.commit();
}

void saveLogoEdit(const QString& reg, int regtype, const QList<LogoRow>& shown,
                  const std::array<std::optional<QString>, kLogoBoxes>& changed) {
    FS_SUB_ARGS("saveLogoEdit", reg);
    platform::dao::Transaction transaction(database::dbWorkspace);
    int highest = 0;
    for (const LogoRow& r : logoRows(reg))
        highest = std::max(highest, r.logoLine);
    for (int i = 0; i < kLogoBoxes; ++i) {
        if (!changed[i]) continue;
        if (i < shown.size()) {
            database::dbWorking.Execute(
                QStringLiteral(
                    "UPDATE tblLogoText SET LogoText = ? WHERE RegisterNumber = ? AND LogoLine = ?"),
                {*changed[i], reg, shown[i].logoLine});
        } else if (!changed[i]->isEmpty()) {
            addRow(reg, regtype, ++highest, *changed[i]);
        }
    }
    transaction.commit();
}

} // namespace editors::keys
