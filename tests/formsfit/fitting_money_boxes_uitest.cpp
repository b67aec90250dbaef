// The money boxes of the product and department editors show the whole of every amount they can hold,
// the pence included, on a 1366x768 screen at the normal scale and at 1.5 times: with the focus as typed;
// without it in the price format, up to the largest price a register takes of either sign, and an amount
// too wide for the box in its format as typed. Each scale runs in a child of this test program.
#include "OffscreenChild.h"

#include "editors/departments/DepartmentsFixture.h"
#include "editors/products/ProductsFixture.h"
#include "support/Screenshot.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

constexpr char kChildVariable[] = "PALQUIN_MONEY_BOXES_CHILD";
constexpr char kChildTests[] = "MoneyBoxesChild*.*";

// Amounts as typed and as shown without the focus (none: formatted or as typed, whichever shows whole).
struct Amount {
    const char* typed;
    const char* shown;
};
const Amount kAmounts[] = {
    {"999999.99", "£999,999.99"}, {"-999999.99", "(£999,999.99)"}, {"1234567.89", nullptr},
    {"99999999999", nullptr},     {"-9999999999", nullptr},
};

void skipOutsideTheChild() {
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "runs in the children of FittingMoneyBoxes.*";
}

// Without the focus the box draws what it shows in its text area, which holds it whole, and the box
// shows whole in its frame.
void expectShownWhole(platform::MaskedEdit* box, const QString& shown) {
    EXPECT_EQ(box->formattedText(), shown);
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->formattedText()), box->displayArea().width());
    EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry())) << "the box lies inside its frame";
}

// With the focus in it the box shows its text unscrolled: the caret at the end stands the text's width
// from where it stands at the start. The box places its text when it paints.
void expectTypedWhole(platform::MaskedEdit* box) {
    ASSERT_TRUE(box->hasFocus());
    box->home(false);
    (void)box->grab();
    const int start = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    box->end(false);
    (void)box->grab();
    const int end = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    EXPECT_NEAR(end - start, box->fontMetrics().horizontalAdvance(box->text()), 1) << "scrolled";
}

// Every amount in the box, first without the focus, then with it (the form editing).
void expectAmountsWhole(platform::MaskedEdit* box) {
    for (const Amount& a : kAmounts) {
        SCOPED_TRACE(a.typed);
        const QString typed = QString::fromLatin1(a.typed);
        box->setText(typed);
        const QString formatted = platform::MaskedEdit::formatted(typed, box->format(), QString());
        expectShownWhole(box, a.shown ? QString::fromUtf8(a.shown)
                              : box->fontMetrics().horizontalAdvance(formatted) <= box->displayArea().width()
                                  ? formatted
                                  : typed);
    }
}

void expectTypedAmountsWhole(QTabWidget* tabs, platform::MaskedEdit* box) {
    for (QWidget* page = box->parentWidget(); page; page = page->parentWidget())
        if (tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
    box->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    for (const Amount& a : kAmounts) {
        SCOPED_TRACE(a.typed);
        box->setText(QString::fromLatin1(a.typed));
        expectTypedWhole(box);
    }
    box->setText(QStringLiteral("1"));
}

class MoneyBoxesChildProducts : public ::testing::Test, public ProductsFixture {};
class MoneyBoxesChildDepartments : public ::testing::Test, public DepartmentsFixture {};

} // namespace

TEST(FittingMoneyBoxes, ShowTheirAmountsWholeAt1366x768) {
    formsfit::runOffscreenChild(kChildTests, kChildVariable, "1");
}

TEST(FittingMoneyBoxes, ShowTheirAmountsWholeAt1366x768Scaled150) {
    formsfit::runOffscreenChild(kChildTests, kChildVariable, "1.5");
}

TEST_F(MoneyBoxesChildProducts, EveryPriceAndPintPriceBox) {
    skipOutsideTheChild();
    EditorsDatabase::addProduct(QStringLiteral("42"), QStringLiteral("Cola"));
    QString prices;
    for (int n = 1; n <= 7; ++n)
        prices +=
            QStringLiteral("%1Price%2 = 999999.99, PintPrice%2 = 999999.99").arg(n > 1 ? ", " : "").arg(n);
    exec(QStringLiteral("UPDATE tblPluRetail SET ") + prices);
    open();
    testsupport::saveShot(form.get(),
                          QStringLiteral("frmProducts58-prices@") + qEnvironmentVariable(kChildVariable));
    QList<platform::MaskedEdit*> boxes;
    for (int n = 1; n <= 7; ++n)
        boxes << box(QStringLiteral("mebPrice(%1)").arg(n)) << box(QStringLiteral("mebPintPrice(%1)").arg(n));
    for (platform::MaskedEdit* b : boxes) {
        SCOPED_TRACE(b->objectName().toStdString());
        expectShownWhole(b, QStringLiteral("£999,999.99"));
        expectAmountsWhole(b);
    }
    click(button(QStringLiteral("btEdit")));
    for (platform::MaskedEdit* b : boxes) {
        SCOPED_TRACE(b->objectName().toStdString());
        expectTypedAmountsWhole(ctl<QTabWidget>(QStringLiteral("SSTab1")), b);
    }
}

TEST_F(MoneyBoxesChildDepartments, ThePriceBox) {
    skipOutsideTheChild();
    addDepartment(1, QStringLiteral("Food"));
    exec(QStringLiteral("UPDATE tblDepartments SET Price = 999999.99"));
    open();
    platform::MaskedEdit* price = box(QStringLiteral("mebPrice"));
    expectShownWhole(price, QStringLiteral("£999,999.99"));
    expectAmountsWhole(price);
    click(button(QStringLiteral("btEdit")));
    expectTypedAmountsWhole(tabs(), price);
}
