// The refusal of a focus change on the item views of a form: a click on a list's or grid's viewport, a
// child of the control the focus was going to, is kept from it as a click on the control itself, and
// once the focus has gone elsewhere (the user's Cancel) the control takes clicks again.
#include "registers/QtRefusedMove.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// An entry whose check refuses to let the focus go to any control but Cancel, as a form's number or
// name check refuses an entry it finds wrong.
class RefusingForm : public QWidget {
public:
    explicit RefusingForm(QAbstractItemView* itemView) : view(itemView) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(entry);
        layout->addWidget(view);
        layout->addWidget(cancel);
        entry->installEventFilter(this);
    }

    QLineEdit* entry = new QLineEdit(this);
    QAbstractItemView* view;
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"), this);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == entry && event->type() == QEvent::FocusOut) {
            QWidget* next = QApplication::focusWidget();
            if (next && next != cancel) {
                refused->refuse(entry, next);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    registers::RefusedMove* refused = new registers::RefusedMove(this);
};

QAbstractItemView* listOfThree() {
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("Till 1"), QStringLiteral("Till 2"), QStringLiteral("Till 3")});
    return list;
}

QAbstractItemView* gridOfThree() {
    auto* grid = new QTableWidget(3, 2);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            grid->setItem(row, column, new QTableWidgetItem(QStringLiteral("%1-%2").arg(row).arg(column)));
    return grid;
}

void clickRow(QAbstractItemView* view, int row) {
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

} // namespace

TEST(RefusedMove, AClickOnAListOrGridIsSwallowedUntilTheFocusGoesElsewhere) {
    const struct {
        const char* name;
        std::function<QAbstractItemView*()> make;
    } cases[] = {{"list", listOfThree}, {"grid", gridOfThree}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingForm form(c.make());
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.entry->setFocus();
        QApplication::processEvents();
        const int before = form.view->currentIndex().row();

        clickRow(form.view, 1);
        EXPECT_EQ(QApplication::focusWidget(), form.entry);
        EXPECT_EQ(form.view->currentIndex().row(), before)
            << "no row is picked while the entry keeps the focus";

        QTest::mouseClick(form.cancel, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), form.cancel);
        clickRow(form.view, 1);
        EXPECT_EQ(form.view->currentIndex().row(), 1) << "the next click picks its row";
        EXPECT_EQ(QApplication::focusWidget(), form.view);
    }
}
