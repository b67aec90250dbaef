#pragma once

#include "editors/EditorsFixture.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The user's double-click on grid row `row` (1 the first record), after the click that makes it current.
inline void doubleClickRow(platform::FlexGrid* grid, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
}

// An editor form on the editors' test database, driven as the user drives it: opened shown and active,
// its controls found by the form's names, clicked, typed into and keyed, and what the scripted prompter
// was told read back.
template <class Form> struct EditorFormFixture : EditorsDatabase {
    std::unique_ptr<Form> form;

    EditorFormFixture() { registers::editState = 0; }
    ~EditorFormFixture() {
        if (form) form->hide();
    }

    // `beforeShow` sets what the opener sets before showing the form.
    void open(const std::function<void(Form&)>& beforeShow = {}) {
        form = std::make_unique<Form>();
        if (beforeShow) beforeShow(*form);
        form->show();
        (void)QTest::qWaitForWindowActive(form.get());
        QApplication::processEvents();
    }
    template <class T = QWidget> T* ctl(const QString& name) const {
        T* w = form->template findChild<T*>(name);
        if (!w) ADD_FAILURE() << "no control " << name.toStdString();
        return w;
    }
    QPushButton* button(const QString& name) const { return ctl<QPushButton>(name); }
    platform::MaskedEdit* box(const QString& name) const { return ctl<platform::MaskedEdit>(name); }
    QLineEdit* edit(const QString& name) const { return ctl<QLineEdit>(name); }
    QComboBox* combo(const QString& name) const { return ctl<QComboBox>(name); }
    QCheckBox* check(const QString& name) const { return ctl<QCheckBox>(name); }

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
    // The names of the ticked check boxes, sorted.
    QStringList checkedBoxes() const {
        QStringList out;
        for (QCheckBox* c : form->template findChildren<QCheckBox*>())
            if (c->isChecked()) out << c->objectName();
        out.sort();
        return out;
    }
};

// A record editor: the grid of its records beside the entries of the current one.
template <class Form> struct RecordEditorFixture : EditorFormFixture<Form> {
    explicit RecordEditorFixture(QString gridName) : gridName(std::move(gridName)) {}

    platform::FlexGrid* grid() const { return this->template ctl<platform::FlexGrid>(gridName); }
    // The grid row (1 the first record) lies within the grid's visible area.
    bool rowVisible(int gridRow) const {
        platform::FlexGrid* g = grid();
        const QRect cell = g->visualRect(g->recordModel()->index(gridRow - 1, 0));
        return g->viewport()->rect().contains(cell);
    }
    // Add pressed, and the prompts so far forgotten.
    void startAdd() {
        this->click(this->button(QStringLiteral("btAdd")));
        this->prompts.clear();
    }

private:
    QString gridName;
};
