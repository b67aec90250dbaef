#include "editors/keys/LogoLines.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "database/Session.h"
#include "retrieve/TextRecords.h"

#include <algorithm>

namespace editors::keys {

namespace {

void addRow(const QString& reg, int regtype, int line, const QString& text) {
    database::dbWorking.Execute(
        QStringLiteral(
            "INSERT INTO tblLogoText (RegisterNumber, LogoLine, LogoText, RegType) VALUES (?, ?, ?, ?)"),
        {reg, line, text, regtype});
}

} // namespace

LogoWidth logoWidthFor(int regtype, int registerLogoWidth) {
    // The small models print their logo stream in a fixed line width.
    if (const int fixed = retrieve::logoFileOf(regtype).lineWidth) return {fixed, fixed};
    if (base::modelHas(regtype, base::Ability::kv380Series)) return {30, 30};
    if (base::modelHas(regtype, base::Ability::logoWidthSetting)) {
        // A negative width would be no length a box can take: it counts as none stored.
        const int width = std::max(registerLogoWidth, 0);
        return {width, width ? width : 30};
    }
    // No limit rather than the one of the register shown before, which would cut this register's lines
    // when an edit of them is saved.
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
                  const std::array<QString, kLogoBoxes>& boxes) {
    FS_SUB_ARGS("saveLogoEdit", reg);
    platform::dao::Transaction transaction(database::dbWorkspace);
    int highest = 0;
    for (const LogoRow& r : logoRows(reg))
        highest = std::max(highest, r.logoLine);
    for (int i = 0; i < kLogoBoxes; ++i) {
        if (i < shown.size()) {
            database::dbWorking.Execute(
                QStringLiteral(
                    "UPDATE tblLogoText SET LogoText = ? WHERE RegisterNumber = ? AND LogoLine = ?"),
                {boxes[i], reg, shown[i].logoLine});
        } else if (!boxes[i].isEmpty()) {
            addRow(reg, regtype, ++highest, boxes[i]);
        }
    }
    transaction.commit();
}

} // namespace editors::keys
