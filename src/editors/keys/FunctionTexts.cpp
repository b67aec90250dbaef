/*
 * Supplies the grid source for a register's function texts, the length limit for an entry, and the
 * write of one edited text.
 */
#include "editors/keys/FunctionTexts.h"

#include "base/FailSafe.h"
#include "database/Session.h"

namespace editors::keys {

platform::dao::PagedSource functionTextList(const QString& reg) {
    platform::dao::PagedSource s;
    s.table = QStringLiteral("FuncText");
    s.where = QStringLiteral("RegisterNumber = ?");
    s.params = {reg};
    s.columns = {{QStringLiteral("F-NO"), QStringLiteral("FuncNo"), {}},
                 {QStringLiteral("ECR Original"), QStringLiteral("FuncTextOrg"), {}},
                 {QStringLiteral("Function Text"), QStringLiteral("FuncText"), {}}};
    s.key = QStringLiteral("FuncNo");
    return s;
}

int functionTextLimit() {
    // Taken from the column's definition in the open database, so the limit follows the table and
    // not a constant here.
    return database::dbWorking.tableDef(QStringLiteral("FuncText")).field(QStringLiteral("FuncText")).size;
}

bool writeFunctionText(const QString& reg, int32_t funcNo, const QString& text) {
    FS_FUNC_ARGS("writeFunctionText", reg + QStringLiteral(", ") + QString::number(funcNo));
    // Register and function number together pick the row; no updated row means it is gone, and the
    // result is false.
    return database::dbWorking.Execute(
               QStringLiteral("UPDATE FuncText SET FuncText = ? WHERE RegisterNumber = ? AND FuncNo = ?"),
               {text, reg, funcNo}) > 0;
}

} // namespace editors::keys
