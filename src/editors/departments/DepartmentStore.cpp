/*
 * Supplies the department list's column mapping and the two queries behind deletion, all on the
 * shared working database. A delete reports its result through the number of rows it removed, and
 * an existence check is added only when that number is zero.
 */
#include "editors/departments/DepartmentStore.h"

#include "base/FailSafe.h"
#include "database/Session.h"

namespace editors::departments {

using database::dbWorking;

platform::dao::PagedSource departmentList() {
    platform::dao::PagedSource s;
    s.table = QStringLiteral("tblDepartments");
    // Group is bracketed because it is a reserved word in SQL.
    s.columns = {{QStringLiteral("Dept #"), QStringLiteral("DeptNum"), {}},
                 {QStringLiteral("Description"), QStringLiteral("DEPTDescription"), {}},
                 {QStringLiteral("Group"), QStringLiteral("[Group]"), {}}};
    s.key = QStringLiteral("DeptNum");
    return s;
}

bool departmentExists(int number) {
    FS_FUNC("departmentExists");
    return dbWorking.scalar(QStringLiteral("SELECT count(*) FROM tblDepartments WHERE DeptNum = ?"), {number})
               .toInt() > 0;
}

DeleteOutcome deleteDepartment(int number) {
    FS_FUNC("deleteDepartment");
    platform::dao::Transaction t(dbWorking.workspace());
    const int rows =
        dbWorking.Execute(QStringLiteral("DELETE FROM tblDepartments WHERE DeptNum = ? AND NOT EXISTS "
                                         "(SELECT 1 FROM tblPluRetail WHERE DeptNum = ?)"),
                          {number, number});
    DeleteOutcome outcome = DeleteOutcome::Deleted;
    // Zero rows has two causes, so a second query tells them apart: department 12 still stored
    // means a product holds it (InUse), otherwise it had already gone.
    if (rows == 0) outcome = departmentExists(number) ? DeleteOutcome::InUse : DeleteOutcome::Gone;
    t.commit();
    return outcome;
}

} // namespace editors::departments
