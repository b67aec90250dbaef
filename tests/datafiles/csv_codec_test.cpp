// The CSV codec of the data files: what it writes, what it reads back, and how it reads older files.
#include "base/AnsiText.h"
#include "base/csv.h"
#include "datafiles/CsvCodec.h"

#include <gtest/gtest.h>

using namespace datafiles;

namespace {

QList<CsvRecord> readAll(const QByteArray& bytes, CsvProblem* problem = nullptr) {
    CsvReader reader(bytes);
    QList<CsvRecord> records;
    CsvRecord r;
    while (reader.next(r))
        records << r;
    if (problem) *problem = reader.problem();
    return records;
}

QStringList textsOf(const CsvRecord& r) {
    QStringList out;
    for (const CsvField& f : r.fields)
        out << f.text;
    return out;
}

const QString highBytes = base::fromAnsi(QByteArray("\x80\x9f\xa0\xe9\xff"));

} // namespace

TEST(CsvWriter, QuotesEveryFieldDoublesInnerQuotesAndEndsWithCrLf) {
    QByteArray out;
    EXPECT_EQ(appendCsvRecord(out, {QStringLiteral("a\"b"), QStringLiteral("c,d"), QString(),
                                    QStringLiteral("e\r\nf"), highBytes}),
              -1);
    EXPECT_EQ(out, QByteArray("\"a\"\"b\",\"c,d\",\"\",\"e\r\nf\",\"\x80\x9f\xa0\xe9\xff\"\r\n"));
}

TEST(CsvWriter, RefusesATextOutsideTheCodePageAndWritesNothingOfTheRecord) {
    QByteArray out("kept\r\n");
    EXPECT_EQ(appendCsvRecord(out, {QStringLiteral("ok"), QStringLiteral("x\u4e2dy")}), 1);
    EXPECT_EQ(out, QByteArray("kept\r\n"));
}

TEST(CsvCodec, ReadsBackWhatItWrote) {
    const QList<QStringList> cases{
        {QStringLiteral("plain"), QStringLiteral("two words")},
        {QStringLiteral("comma, inside"), QStringLiteral("\"quoted\""), QStringLiteral("a\"\"b")},
        {QStringLiteral("line\r\nbreak"), QStringLiteral("lf\nonly"), QStringLiteral("cr\ronly")},
        {highBytes, QString(), QStringLiteral(",")},
        {QStringLiteral("\"")},
    };
    QByteArray bytes;
    for (const QStringList& fields : cases)
        ASSERT_EQ(appendCsvRecord(bytes, fields), -1);
    const QList<CsvRecord> records = readAll(bytes);
    ASSERT_EQ(records.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(textsOf(records[i]), cases[i]) << i;
    EXPECT_EQ(records[3].line, 7); // the three line breaks inside the third record count as lines
}

// Files written before quotes were doubled read as the old line scanner read them.
TEST(CsvReader, ReadsOldLinesAsTheLineScannerDid) {
    const char* lines[] = {
        "\"ab\"cd,e",             // a closing quote followed by text: the rest of the field is unquoted
        "a\"b,c\"",               // a quote inside an unquoted field is a character
        "\"He said \"hi\", ok\"", // an undoubled quote closes; the comma after it splits
        "x,,\"\",y",              // empty fields, written or not
        "trailing,",              // a comma at the end gives an empty last field
        "\"a\",\"b\",c",
        "", // a blank line: no fields
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const QByteArray bytes(line);
        ASSERT_TRUE(base::ScanCSV(base::fromAnsi(bytes)));
        QStringList scanned;
        for (int i = 0; i < base::csvFieldCount; ++i)
            scanned << base::csvFields[i].toString();
        const QList<CsvRecord> records = readAll(bytes + "\r\n");
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(textsOf(records[0]), scanned);
    }
}

TEST(CsvReader, TakesEveryLineEndAndALastLineWithoutOne) {
    const QList<CsvRecord> records = readAll("a\r\nb\nc\rd");
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[3].field(0), QStringLiteral("d"));
    EXPECT_EQ(records[3].line, 4);
    EXPECT_EQ(records[2].field(5), QString()); // a missing field reads as empty
}

TEST(CsvReader, FieldsKnowTheirLineAndColumn) {
    const QList<CsvRecord> records = readAll("x\r\n\"a\r\nb\",cd,\"e\"\r\n");
    ASSERT_EQ(records.size(), 2);
    const CsvRecord& r = records[1];
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.fields[0].line, 2);
    EXPECT_EQ(r.fields[0].column, 1);
    EXPECT_EQ(r.fields[1].line, 3);
    EXPECT_EQ(r.fields[1].column, 4);
    EXPECT_EQ(r.fields[2].column, 7);
}

TEST(CsvReader, TakesExactly256FieldsAndRefusesThe257th) {
    QByteArray line = QByteArray("f,").repeated(255) + "f";
    EXPECT_EQ(readAll(line).value(0).count(), 256);

    CsvProblem p;
    EXPECT_TRUE(readAll("ok\r\n" + line + ",g\r\nnot read\r\n", &p).size() == 1);
    EXPECT_EQ(p.error, CsvError::TooManyFields);
    EXPECT_EQ(p.line, 2);
    EXPECT_EQ(p.field, 256);
    EXPECT_EQ(p.column, 513);
}

TEST(CsvReader, TakesARecordOfTheCapAndRefusesOneByteMore) {
    for (const bool quoted : {false, true}) {
        SCOPED_TRACE(quoted);
        const QByteArray filler(csvMaxRecordBytes - (quoted ? 2 : 0), 'x');
        const QByteArray atCap = quoted ? '"' + filler + '"' : filler;
        EXPECT_EQ(readAll(atCap + "\r\n").value(0).field(0).size(), filler.size());
        CsvProblem p;
        EXPECT_TRUE(readAll(atCap + "y\r\n", &p).isEmpty());
        EXPECT_EQ(p.error, CsvError::TooLong);
    }
}

TEST(CsvReader, AnOpenQuoteRunsToTheEndAndIsReportedWhereItsFieldStarts) {
    CsvProblem p;
    const QList<CsvRecord> records = readAll("a,b\r\nc,\"open\r\nd,e\r\n", &p);
    EXPECT_EQ(records.size(), 1);
    EXPECT_EQ(p.error, CsvError::OpenQuote);
    EXPECT_EQ(p.line, 2);
    EXPECT_EQ(p.column, 3);
    EXPECT_EQ(p.field, 1);
}
