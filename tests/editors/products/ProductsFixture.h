/*
 * Gives product editor tests a shared starting point: three departments on top of the
 * record-editor fixture, and a Tab key press that lets pending events finish.
 */
#pragma once

#include "editors/EditorFormFixture.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/products/frmProducts58.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

// The product editor on a small database, driven through its named controls.
struct ProductsFixture : RecordEditorFixture<frmProducts58> {
    ProductsFixture() : RecordEditorFixture(QStringLiteral("vsFgProd")) {
        addDepartment(1, QStringLiteral("Food"));
        addDepartment(12, QStringLiteral("Drinks"));
        // Department 20 gets a null where the others have a text.
        addDepartment(20, QVariant());
    }

    static void tab(QWidget* from) {
        QTest::keyClick(from, Qt::Key_Tab);
        QApplication::processEvents();
    }
};
