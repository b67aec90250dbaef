#pragma once

#include "editors/EditorsFixture.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/products/frmProducts58.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The product editor on a small database, driven through its named controls.
struct ProductsFixture : EditorsDatabase {
    std::unique_ptr<frmProducts58> form;

    ProductsFixture() {
        registers::editState = 0;
        addDepartment(1, QStringLiteral("Food"));
        addDepartment(12, QStringLiteral("Drinks"));
        addDepartment(20, QVariant());
    }
    ~ProductsFixture() {
        if (form) form->hide();
    }

    void open() {
        form = std::make_unique<frmProducts58>();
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
    platform::MaskedEdit* box(const QString& name) const { return ctl<platform::MaskedEdit>(name); }
    QLineEdit* edit(const QString& name) const { return ctl<QLineEdit>(name); }
    QComboBox* combo(const QString& name) const { return ctl<QComboBox>(name); }
    QCheckBox* check(const QString& name) const { return ctl<QCheckBox>(name); }
    platform::FlexGrid* grid() const { return ctl<platform::FlexGrid>(QStringLiteral("vsFgProd")); }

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
    static void tab(QWidget* from) {
        QTest::keyClick(from, Qt::Key_Tab);
        QApplication::processEvents();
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
    static QColor colour(QWidget* w) { return registers::backColor(w); }
};
