#pragma once

#include "editors/EditorsFixture.h"
#include "editors/departments/frmDepartments.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The department editor on a small database, driven through its named controls.
struct DepartmentsFixture : EditorsDatabase {
    std::unique_ptr<frmDepartments> form;

    DepartmentsFixture() { registers::editState = 0; }
    ~DepartmentsFixture() {
        if (form) form->hide();
    }

    static void addDepartment(int number, const QString& description, int group = 1) {
        EditorsDatabase::addDepartment(number, description);
        exec(QStringLiteral("UPDATE tblDepartments SET [Group] = ? WHERE DeptNum = ?"), {group, number});
    }
    void open() {
        form = std::make_unique<frmDepartments>();
        form->show();
        (void)QTest::qWaitForWindowActive(form.get());
        QApplication::processEvents();
    }
    template <class T = QWidget> T* ctl(const QString& name) const {
        T* w = form->findChild<T*>(name);
        if (!w) ADD_FAILURE() << "no control " << name.toStdString();
        return w;
    }
    QPushButton* button(const char* name) const { return ctl<QPushButton>(QString::fromLatin1(name)); }
    platform::MaskedEdit* box(const char* name) const {
        return ctl<platform::MaskedEdit>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const { return ctl<QLineEdit>(QString::fromLatin1(name)); }
    QComboBox* combo(const char* name) const { return ctl<QComboBox>(QString::fromLatin1(name)); }
    QCheckBox* check(const char* name) const { return ctl<QCheckBox>(QString::fromLatin1(name)); }
    platform::FlexGrid* grid() const { return ctl<platform::FlexGrid>(QStringLiteral("vsFgDept")); }
    QTabWidget* tabs() const { return ctl<QTabWidget>(QStringLiteral("SSTab1")); }

    static void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Types into an entry as the user does: click into it, select all, type.
    static void type(QLineEdit* w, const QString& text) {
        click(w);
        w->selectAll();
        QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, text);
    }
    void press(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), key);
        QApplication::processEvents();
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& m : prompts.messages())
            out << m.prompt;
        return out;
    }
    QString lastMessage() const { return prompts.lastMessage(); }
    static QColor colour(QWidget* w) { return registers::backColor(w); }
    QStringList numbers() const {
        return column(QStringLiteral("SELECT DeptNum FROM tblDepartments ORDER BY DeptNum"));
    }
};
