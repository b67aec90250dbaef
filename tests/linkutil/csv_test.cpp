/*
 * Checks the CSV scanner and the SSplit text splitter. ScanCSV does not return the fields; it
 * leaves them in the shared array base::csvFields and their number in base::csvFieldCount. Each
 * call replaces the result of the one before, so the tests look at both right after the scan.
 */
#include "base/TlMiscNullSafe.h"
#include "base/TlMiscSplit.h"
#include "base/csv.h"

#include <gtest/gtest.h>

namespace {

// Lines are written with Q for a double quote, as the cases read best that way.
QString line(const char* text) {
    return QString::fromLatin1(text).replace(u'Q', u'"');
}

// Reads just the counted elements. An Empty variant is shown as "<empty>", because its toString()
// would look the same as a field holding empty text.
QStringList fieldsRead() {
    QStringList out;
    for (int i = 0; i < base::csvFieldCount && i < base::csvMaxFields; ++i)
        out.append(base::isVbEmpty(base::csvFields[i]) ? QStringLiteral("<empty>")
                                                       : base::csvFields[i].toString());
    return out;
}

struct CsvCase {
    const char* line;
    bool ok;
    int count;
    QStringList fields; // of elements 0 .. count-1, or of the open field too after an open quote
};

} // namespace

TEST(ScanCSV, SplitsLinesOfTheDialect) {
    // A quote opens a quoted field only as the first character, so aQbQ and a field starting with
    // a blank keep their quotes. Inside, a doubled quote stands for one. Text after the closing
    // quote is joined on as it stands, later quotes included: QabQcQ gives abcQ. A trailing comma
    // opens one more field, while an empty line has none.
    const QList<CsvCase> cases = {
        {"", true, 0, {}},
        {"a", true, 1, {"a"}},
        {"a,b", true, 2, {"a", "b"}},
        {"a,", true, 2, {"a", "<empty>"}},
        {",", true, 2, {"<empty>", "<empty>"}},
        {"Qa,bQ,c", true, 2, {"a,b", "c"}},
        {"QaQb", true, 1, {"ab"}},
        {"aQbQ", true, 1, {"aQbQ"}},
        {" QaQ", true, 1, {" QaQ"}},
        {"QaQQbQ", true, 1, {"aQbQ"}},
        {"QxQQyQ,z", true, 2, {"xQyQ", "z"}},
        {"QabQcQ", true, 1, {"abcQ"}},
        {"QQ", true, 1, {"<empty>"}},
        {"QQ,x", true, 2, {"<empty>", "x"}},
        {"  a , b ", true, 2, {"  a ", " b "}},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(base::ScanCSV(line(c.line)), c.ok);
        EXPECT_EQ(base::csvFieldCount, c.count);
        QStringList expected;
        for (const QString& f : c.fields)
            expected.append(QString(f).replace(u'Q', u'"'));
        EXPECT_EQ(fieldsRead(), expected);
    }
}

TEST(ScanCSV, AnOpenQuoteAtTheEndFailsAndKeepsWhatWasRead) {
    EXPECT_FALSE(base::ScanCSV(line("Qa")));
    // The count covers finished fields only. The text of the open one lies in the element at index
    // csvFieldCount, so it can be read but is not counted.
    EXPECT_EQ(base::csvFieldCount, 0);
    EXPECT_EQ(base::csvFields[0].toString(), "a");

    EXPECT_FALSE(base::ScanCSV(line("QaQ,Qb")));
    EXPECT_EQ(base::csvFieldCount, 1);
    EXPECT_EQ(base::csvFields[0].toString(), "a");
    EXPECT_EQ(base::csvFields[1].toString(), "b");

    EXPECT_FALSE(base::ScanCSV(line("x,Qopen, with comma")));
    EXPECT_EQ(base::csvFieldCount, 1);
    EXPECT_EQ(base::csvFields[1].toString(), "open, with comma");
}

TEST(ScanCSV, TakesAtMost256Fields) {
    QStringList parts;
    for (int i = 0; i < 256; ++i)
        parts.append(QString::number(i));
    ASSERT_TRUE(base::ScanCSV(parts.join(u',')));
    EXPECT_EQ(base::csvFieldCount, 256);
    EXPECT_EQ(base::csvFields[255].toString(), "255");

    // One field more than the array holds turns the result to false, but the first 256 fields stay
    // readable.
    parts.append(QStringLiteral("256"));
    EXPECT_FALSE(base::ScanCSV(parts.join(u',')));
    EXPECT_EQ(base::csvFieldCount, 256);
    EXPECT_EQ(base::csvFields[0].toString(), "0");
    EXPECT_EQ(base::csvFields[255].toString(), "255");

    // Far more commas than fields: stops at the limit without writing past the array.
    EXPECT_FALSE(base::ScanCSV(QString(5000, u',')));
    EXPECT_EQ(base::csvFieldCount, 256);
}

TEST(ScanCSV, LeavesNothingOfTheLineBefore) {
    ASSERT_TRUE(base::ScanCSV(QStringLiteral("a,b,c,d,e")));
    ASSERT_TRUE(base::ScanCSV(QStringLiteral("x,,")));
    EXPECT_EQ(base::csvFieldCount, 3);
    EXPECT_EQ(base::csvFields[0].toString(), "x");
    // Looks past the count of 3 as well: elements 3 and 4 held "d" and "e" from the line before
    // and must be Empty again.
    for (int i = 1; i < base::csvMaxFields; ++i)
        EXPECT_TRUE(base::isVbEmpty(base::csvFields[i])) << i;

    // A null string is a valid line without fields, and it clears the array too.
    ASSERT_TRUE(base::ScanCSV(QString()));
    EXPECT_EQ(base::csvFieldCount, 0);
    for (const QVariant& v : base::csvFields)
        EXPECT_TRUE(base::isVbEmpty(v));
}

TEST(ScanCSV, AnEmptyFieldReadsAsEmptyTextAndAsZero) {
    ASSERT_TRUE(base::ScanCSV(QStringLiteral(",")));
    EXPECT_EQ(base::csvFields[0].toString(), QString());
    EXPECT_EQ(base::csvFields[0].toInt(), 0);
    EXPECT_FALSE(base::isVbNull(base::csvFields[0]));
}

TEST(SSplit, AppendsTheSeparatorWhenTheTextLacksIt) {
    // The added separator means there are at least two parts, so callers can take the second
    // without checking: "123456" gives an empty second part. A separator already at the end also
    // leaves an empty last part. The search is case-sensitive, so "b" is not found in "A,B", and
    // blanks around a separator stay.
    const QList<std::tuple<QString, QString, QStringList>> cases = {
        {"123456", " ", {"123456", ""}},
        {"12 Shop", " ", {"12", "Shop"}},
        {"a b ", " ", {"a", "b", ""}},
        {"10.1.1.5", ".", {"10", "1", "1", "5"}},
        {"", ",", {"", ""}},
        {"A,B", "b", {"A,B", ""}},
        {"a==b", "==", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"Key = Value", "=", {"Key ", " Value"}},
    };
    for (const auto& [text, sep, expected] : cases) {
        SCOPED_TRACE(text.toStdString() + " / " + sep.toStdString());
        EXPECT_EQ(base::SSplit(text, sep), expected);
    }
}
