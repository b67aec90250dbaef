// The paged read and the grid model over rows in a real SQLite file.
#include "editors/EditorsFixture.h"
#include "platform/dao/DaoPaged.h"
#include "platform/grid/RecordGridModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

// Each column gives its heading, the SQL expression it shows and, where filled, another expression
// to sort by. Codes are shown from Code but sorted by the padded Code14, and the third column is
// computed in SQL. The rowid is the unique key that settles equal sort values.
platform::dao::PagedSource products() {
    platform::dao::PagedSource s;
    s.table = QStringLiteral("tblPluRetail");
    s.columns = {
        {QStringLiteral("PLU/EAN Code"), QStringLiteral("Code"), QStringLiteral("Code14")},
        {QStringLiteral("Description"), QStringLiteral("Description1"), {}},
        {QStringLiteral("Mod"), QStringLiteral("CASE WHEN Modified <> 0 THEN 'Yes' ELSE '' END"), {}}};
    s.key = QStringLiteral("rowid");
    s.defaultOrder = QStringLiteral("Code14");
    return s;
}

// The database is a member, and gtest builds a new fixture object for each test, so the rows of
// one test are not passed on through it.
class GridModel : public ::testing::Test {
protected:
    EditorsDatabase fx;

    // n products with codes 1..n inserted in reverse, descriptions cycling through five words.
    void fill(int n) {
        // All inserts share one transaction, which spares SQLite a commit for each row.
        platform::dao::Transaction t(fx.db().workspace());
        platform::dao::Statement insert = fx.db().Prepare(QStringLiteral(
            "INSERT INTO tblPluRetail (Code, Code14, Description1, Modified) VALUES (?, ?, ?, ?)"));
        static const char* words[] = {"pear", "Apple", "fig", "banana", "apple"};
        // Counting down gives code n the lowest rowid and code 1 the highest, so key order and
        // code order are opposites and a test can tell them apart. The word follows from the code:
        // 1 is Apple, 4 apple and 5 pear. Padding to 14 digits makes text order equal number
        // order, since "...09" sorts before "...10".
        for (int i = n; i >= 1; --i) {
            const QString code = QString::number(i);
            insert.execute({code, code.rightJustified(14, QLatin1Char('0')),
                            QString::fromLatin1(words[i % 5]),
                            i % 3 == 0 ? platform::dao::Yes : platform::dao::No});
        }
        t.commit();
    }
    QStringList codes(const platform::RecordGridModel& m) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.text(r, 0);
        return out;
    }
};

TEST_F(GridModel, CountsAtOpenAndReadsOnlyThePagesAsked) {
    fill(1000);
    platform::RecordGridModel m(fx.db(), products());
    EXPECT_EQ(m.rowCount(), 1000);
    EXPECT_EQ(m.pagesRead(), 0) << "opening counts the rows and reads none";
    EXPECT_EQ(m.text(0, 0), "1") << "in Code14 order, not insertion order";
    EXPECT_EQ(m.text(999, 0), "1000");
    EXPECT_EQ(m.text(998, 2), "Yes") << "999 is a multiple of 3";
    EXPECT_EQ(m.pagesRead(), 2) << "the first and the last page, nothing between";
    // The walk touches every page, more than the model holds at once, so the next read of row 0
    // has to fetch its page again.
    for (int r = 0; r < 1000; ++r)
        (void)m.text(r, 1);
    const int afterWalk = m.pagesRead();
    (void)m.text(0, 0);
    EXPECT_EQ(m.pagesRead(), afterWalk + 1) << "the cache is bounded: page 0 was let go during the walk";
}

// Sorting must not read pages by itself, and rows reached page by page must match one undivided
// read. Eleven pages for 700 rows means 64 to 69 rows a page, so the walks below cross ten page
// edges in each direction.
TEST_F(GridModel, ReadsAFewPagesForOpenSortAndEndAndTheSameRowsEveryWay) {
    fill(700);
    fx.exec(QStringLiteral("UPDATE tblPluRetail SET Description1 = NULL WHERE Code IN ('5', '500')"));
    platform::RecordGridModel m(fx.db(), products());
    // The sort comes before the first text read, so no page is spent on the default order.
    m.sort(1, Qt::AscendingOrder);
    (void)m.text(0, 1);
    (void)m.text(699, 1);
    EXPECT_EQ(m.pagesRead(), 2) << "open, sort and the end: two pages of eleven";
    for (int column : {0, 1, 2}) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            m.sort(column, order);
            // The limit of 1000 exceeds the 700 rows, so this separate query returns the whole
            // order in one piece, without page edges. Equal descriptions and the many equal "Yes"
            // and empty cells make the key decide much of the expected order.
            platform::dao::PagedQuery whole(fx.db(), products());
            whole.setOrder(column, order == Qt::DescendingOrder);
            const auto expected = whole.rows(0, 1000);
            // Forwards page after page, then backwards from the end: each page from its neighbour's edge.
            for (int r = 0; r < 700; ++r)
                ASSERT_EQ(m.text(r, 0), expected[r].cells[0].toString()) << column << " row " << r;
            // The requery comes before the backward walk so that it does not lean on pages left
            // over from the forward one.
            m.requery();
            for (int r = 699; r >= 0; --r)
                ASSERT_EQ(m.text(r, 0), expected[r].cells[0].toString()) << column << " back, row " << r;
        }
    }
}

TEST_F(GridModel, ReadsAShortListWholeInOneReadThatAlsoCountsIt) {
    fill(150); // past two pages, so the whole read is cut into pages
    platform::dao::PagedSource shortList = products();
    shortList.readWhole = true;
    platform::RecordGridModel m(fx.db(), shortList);
    EXPECT_EQ(m.rowCount(), 150);
    EXPECT_EQ(m.pagesRead(), 1);
    // The expected rows come from the ordinary source, without readWhole, so the two ways of
    // reading are checked against each other.
    const auto expected = platform::dao::PagedQuery(fx.db(), products()).rows(0, 1000);
    for (int r = 0; r < 150; ++r)
        ASSERT_EQ(m.text(r, 0), expected[r].cells[0].toString()) << "row " << r;
    EXPECT_EQ(m.pagesRead(), 1) << "every row came from the one read";
    fx.exec(QStringLiteral("DELETE FROM tblPluRetail WHERE Code = '1'"));
    // The sort reads the list whole again, and that read also renews the count: the deleted row is
    // gone without a requery, at the cost of one more read.
    m.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(m.rowCount(), 149);
    EXPECT_EQ(m.text(0, 0), "150");
    EXPECT_EQ(m.pagesRead(), 2);
}

TEST_F(GridModel, PassesTheModelTesterThroughSortRequeryAndOverlays) {
    fill(150);
    platform::RecordGridModel m(fx.db(), products());
    // The tester listens to the model's signals and checks them for consistency. In Fatal mode a
    // violation ends the program, so the steps below need no expectations of their own. It is
    // declared after the model and therefore destroyed before it.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.sort(1, Qt::DescendingOrder);
    m.appendRow({QStringLiteral("9999"), QStringLiteral("new"), QStringLiteral("Yes")});
    m.setText(3, 1, QStringLiteral("changed"));
    m.requery();
    m.resetOrder();
    // The appended row is no longer counted, because the requery dropped it.
    EXPECT_EQ(m.rowCount(), 150);
}

// With ten rows and code 7 set to Null, the ascending codes are 7, then 9, 6, 4, 1 (apple), 8, 3
// (banana), 2 (fig) and 10, 5 (pear). Within a word the higher code comes first because it was
// inserted first.
TEST_F(GridModel, SortsInSqlWithTheKeyBreakingTiesAndReversesExactly) {
    fill(10);
    fx.exec(QStringLiteral("UPDATE tblPluRetail SET Description1 = NULL WHERE Code = '7'"));
    platform::RecordGridModel m(fx.db(), products());
    m.sort(1, Qt::AscendingOrder);
    // Null first, then the words without regard to case; equal words keep insertion (key) order.
    const QStringList ascending = codes(m);
    EXPECT_EQ(ascending.first(), "7");
    EXPECT_EQ(m.text(1, 1).toLower(), "apple");
    m.sort(1, Qt::DescendingOrder);
    QStringList reversed = codes(m);
    // The comparison holds only if descending order turns the key round as well. With the key left
    // ascending, 9, 6, 4, 1 would keep their order inside the reversed list.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(reversed, ascending) << "the second click is the exact reverse";
    m.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(m.text(1, 0), "2") << "codes sort as numbers through Code14 (10 after 9)";
    EXPECT_EQ(m.text(9, 0), "10");
}

// positionOf takes a row's sort value and key and must give back the index that rows() had for it
// under the same order. The key is needed because many rows share a description or a Modified
// text.
TEST_F(GridModel, PositionsAgreeWithTheRowsInEveryOrder) {
    fill(90);
    fx.exec(QStringLiteral("UPDATE tblPluRetail SET Description1 = NULL WHERE Code IN ('5', '50')"));
    platform::dao::PagedQuery q(fx.db(), products());
    // Column -1 stands for no chosen column, which leaves the source's default order.
    for (int column : {-1, 0, 1, 2}) {
        for (bool descending : {false, true}) {
            q.setOrder(column, descending);
            const auto rows = q.rows(0, 100);
            ASSERT_EQ(rows.size(), 90);
            for (int i = 0; i < rows.size(); i += 7)
                EXPECT_EQ(q.positionOf(rows[i].sortValue, rows[i].key), i)
                    << "column " << column << (descending ? " desc" : " asc") << " row " << i;
        }
    }
}

// In the default order code n stands on row n - 1, so the expected rows can be read off the codes.
// A search answers with a row number, or -1 when nothing from the start row on matches.
TEST_F(GridModel, SearchesFromARowByQueryWithTypedTextTakenLiterally) {
    fill(20);
    fx.exec(QStringLiteral("UPDATE tblPluRetail SET Description1 = ? WHERE Code = '12'"),
            {QStringLiteral("50% off_x")});
    platform::RecordGridModel m(fx.db(), products());
    EXPECT_EQ(m.findPrefix(1, QStringLiteral("APP")), 0) << "code 1 (Apple), case ignored";
    EXPECT_EQ(m.findPrefix(1, QStringLiteral("app"), 4), 5) << "from row 4 (code 5, pear) on: code 6";
    EXPECT_EQ(m.findPrefix(1, QStringLiteral("50%")), 11);
    // As a LIKE pattern "5_%" would match "50% off_x", so -1 shows that the typed signs are
    // escaped or compared as plain text.
    EXPECT_EQ(m.findPrefix(1, QStringLiteral("5_%")), -1) << "wildcards are literal";
    EXPECT_EQ(m.findPrefix(1, QStringLiteral("'; DROP TABLE tblPluRetail; --")), -1);
    EXPECT_EQ(m.findEqual(0, QStringLiteral("17")), 16);
    EXPECT_EQ(m.findEqual(0, QStringLiteral("17"), 17), -1);
    EXPECT_EQ(fx.value(QStringLiteral("SELECT count(*) FROM tblPluRetail")).toInt(), 20);
}

// Changes made through the model lie over the stored rows and are not written to the table.
// Searches have to respect them both ways: they find the new text and pass over a stored text that
// is covered. The appended row follows the five stored ones, on row 5.
TEST_F(GridModel, ShowsWhatTheEditorSetUntilTheNextRequery) {
    fill(5);
    platform::RecordGridModel m(fx.db(), products());
    m.appendRow({QStringLiteral("42"), QStringLiteral("Forty two"), QStringLiteral("Yes")});
    m.setText(0, 1, QStringLiteral("renamed"));
    EXPECT_EQ(m.rowCount(), 6);
    EXPECT_EQ(m.text(5, 1), "Forty two");
    EXPECT_EQ(m.findEqual(0, QStringLiteral("42")), 5) << "the appended row is found as shown";
    EXPECT_EQ(m.findPrefix(1, QStringLiteral("ren")), 0);
    EXPECT_EQ(m.findPrefix(1, QStringLiteral("apple")), 3) << "code 1's stored Apple no longer shows";
    m.requery();
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.text(0, 1), "Apple");
}

TEST_F(GridModel, ARowDeletedMeanwhileShowsEmptyUntilRequeried) {
    fill(3);
    platform::RecordGridModel m(fx.db(), products());
    // The delete happens after the count at opening but before the first page is read, so the
    // model still promises three rows while the query delivers two.
    fx.exec(QStringLiteral("DELETE FROM tblPluRetail WHERE Code = '3'"));
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.text(2, 0), "");
    m.requery();
    EXPECT_EQ(m.rowCount(), 2);
}

TEST(PagedQuery, FiltersWithBoundValues) {
    EditorsDatabase fx;
    fx.addLink(QStringLiteral("000042"), QStringLiteral("00000001234567"));
    fx.addLink(QStringLiteral("000042"), QStringLiteral("00000001234500"));
    fx.addLink(QStringLiteral("000043"), QStringLiteral("00000009999999"));
    platform::dao::PagedSource s;
    // The condition is part of the source, so count, rows and searches all have to apply it, each
    // with the value bound to its placeholder.
    s.table = QStringLiteral("tblLinkedBarcodes");
    s.where = QStringLiteral("PluNum = ?");
    s.params = {QStringLiteral("000042")};
    s.columns = {{QStringLiteral("EanNum"), QStringLiteral("EanNum"), {}}};
    s.key = QStringLiteral("rowid");
    s.defaultOrder = QStringLiteral("EanNum");
    platform::dao::PagedQuery q(fx.db(), s);
    EXPECT_EQ(q.count(), 2);
    const auto rows = q.rows(0, 10);
    ASSERT_EQ(rows.size(), 2);
    // The lower number comes first although it was added second, because the default order is by
    // EanNum.
    EXPECT_EQ(rows[0].cells[0].toString(), "00000001234500");
    EXPECT_EQ(q.findEqual(0, QStringLiteral("00000009999999"), 0), -1) << "another PLU's link";
}

} // namespace
