/*
 * Opens the department editor on a test database and adds shortcuts that write department rows
 * straight into tblDepartments and read back the stored numbers, so a test can compare form and
 * table.
 */
#pragma once

#include "editors/EditorFormFixture.h"
#include "editors/departments/frmDepartments.h"

#include <QTabWidget>

// The department editor on a small database, driven through its named controls.
struct DepartmentsFixture : RecordEditorFixture<frmDepartments> {
    DepartmentsFixture() : RecordEditorFixture(QStringLiteral("vsFgDept")) {}

    static void addDepartment(int number, const QString& description, int group = 1) {
        EditorsDatabase::addDepartment(number, description);
        // The second statement sets the group; the brackets are needed because GROUP is an SQL
        // keyword.
        exec(QStringLiteral("UPDATE tblDepartments SET [Group] = ? WHERE DeptNum = ?"), {group, number});
    }
    QTabWidget* tabs() const { return ctl<QTabWidget>(QStringLiteral("SSTab1")); }
    QStringList numbers() const {
        return column(QStringLiteral("SELECT DeptNum FROM tblDepartments ORDER BY DeptNum"));
    }
};
