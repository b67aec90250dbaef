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
    EXPECT_FALSE(appendCsvRecord(out, {QStringLiteral("a\"b"), QStringLiteral("c,d"), QString(), highBytes}));
    EXPECT_EQ(out, QByteArray("\"a\"\"b\",\"c,d\",\"\",\"\x80\x9f\xa0\xe9\xff\"\r\n"));
}

// A record is a line: a value that the import could not read back is refused, naming its field, and
// nothing of the record is written.
TEST(CsvWriter, RefusesALineBreakOrACharacterOutsideTheCodePage) {
    const struct {
        QString value;
        CsvRefusal::Kind kind;
    } cases[] = {
        {QStringLiteral("x\u4e2dy"), CsvRefusal::Character},
        {QStringLiteral("two\r\nlines"), CsvRefusal::LineBreak},
        {QStringLiteral("lf\nonly"), CsvRefusal::LineBreak},
        {QStringLiteral("cr\ronly"), CsvRefusal::LineBreak},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        QByteArray out("kept\r\n");
        const CsvRefusal refused =
            appendCsvRecord(out, {QStringLiteral("ok"), QStringLiteral("fine"), c.value});
        EXPECT_EQ(refused.kind, c.kind);
        EXPECT_EQ(refused.field, 2);
        EXPECT_EQ(out, QByteArray("kept\r\n"));
    }
}

TEST(CsvCodec, ReadsBackWhatItWrote) {
    const QList<QStringList> cases{
        {QStringLiteral("plain"), QStringLiteral("two words")},
        {QStringLiteral("comma, inside"), QStringLiteral("\"quoted\""), QStringLiteral("a\"\"b")},
        {highBytes, QString(), QStringLiteral(",")},
        {QStringLiteral("\"")},
    };
    QByteArray bytes;
    for (const QStringList& fields : cases)
        ASSERT_FALSE(appendCsvRecord(bytes, fields));
    const QList<CsvRecord> records = readAll(bytes);
    ASSERT_EQ(records.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(textsOf(records[i]), cases[i]) << i;
        EXPECT_EQ(records[i].line, i + 1);
    }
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

TEST(CsvReader, FieldsKnowTheirColumn) {
    const QList<CsvRecord> records = readAll("x\r\n\"ab\",cd,\"e\"\r\n");
    ASSERT_EQ(records.size(), 2);
    const CsvRecord& r = records[1];
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.fields[0].column, 1);
    EXPECT_EQ(r.fields[1].column, 6);
    EXPECT_EQ(r.fields[2].column, 9);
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

// A quote left open ends its line's record as unreadable: the line break and the lines after it are
// not taken into the value.
TEST(CsvReader, AQuoteLeftOpenAtTheEndOfItsLineIsUnreadableThere) {
    const QByteArray before("a,b\r\n\"105\",\"1\",\"Widget");
    for (const QByteArray& rest : {QByteArray("\r\n\"106\",\"1\",\"Gadget\"\r\n"), QByteArray("\n\"106\"\n"),
                                   QByteArray("\r\"106\"\r"), QByteArray()}) {
        SCOPED_TRACE(rest.toStdString());
        CsvProblem p;
        const QList<CsvRecord> records = readAll(before + rest, &p);
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(textsOf(records[0]), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_EQ(p.error, CsvError::OpenQuote);
        EXPECT_EQ(p.line, 2);
        EXPECT_EQ(p.column, 11);
        EXPECT_EQ(p.field, 2);
    }
}

// A file with the UTF-8 byte-order mark, or valid UTF-8 holding a character beyond ASCII, reads as UTF-8;
// any other as Windows-1252. The mark is no part of the first field.
TEST(CsvReader, ReadsUtf8FilesAsUtf8AndEveryOtherAsWindows1252) {
    const QString accented = QStringLiteral("Caf\u00e9 \u00a3 \u20ac \u201cx\u201d");
    const QByteArray utf8 = accented.toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
        bool utf8;
        QString first;
    } cases[] = {
        {"UTF-8 with the mark", "\xef\xbb\xbf\"" + utf8 + "\",2\r\n", true, accented},
        {"UTF-8 without it", "\"" + utf8 + "\",2\r\n", true, accented},
        {"ASCII with the mark",
         "\xef\xbb\xbf"
         "Code,2\r\n",
         true, QStringLiteral("Code")},
        {"Windows-1252", "\"Caf\xe9 \xa3 \x80 \x93x\x94\",2\r\n", false, accented},
        {"ASCII", "Code,2\r\n", false, QStringLiteral("Code")},
        {"Windows-1252 that is UTF-8 in one field but not in the next", "\xc3\xa9,\xe9\r\n", false,
         QStringLiteral("\u00c3\u00a9")},
        {"the mark before bytes that are no UTF-8", "\xef\xbb\xbf\xe9,2\r\n", true,
         QString(QChar::ReplacementCharacter)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::ImportDecoder(c.bytes).utf8(), c.utf8);
        const QList<CsvRecord> records = readAll(c.bytes);
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].field(0), c.first);
    }
}
