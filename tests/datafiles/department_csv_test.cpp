// The department CSV file: the export of tblDepartments and the department import.
#include "datafiles/DepartmentCsv.h"
#include "datafiles_helpers.h"

#include "datafiles/CsvCodec.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace datafiles;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

namespace {

// Runs the department export and import through their menu handlers on a test database, then
// checks the file bytes, the stored rows, the message boxes and the comms log. Imports go through
// import(), which writes the bytes to depts.csv, queues that path for the file prompt and clicks
// the menu command. An answer to a message box must be queued before that call, because the click
// runs the whole dialogue. Messages pile up in the fixture until prompts.clear(), so a test that
// checks the messages of several imports clears them in between.
class DepartmentCsv : public ::testing::Test, public DataFilesFixture {
protected:
    QString exportPath() const { return dir.file(QStringLiteral("PalquinDepartments.csv")); }
    void import(const QByteArray& bytes) {
        dir.write(QStringLiteral("depts.csv"), bytes);
        prompts.answerFile(dir.file(QStringLiteral("depts.csv")));
        mnuImportDepartmentData_Click();
    }
    // The codec supplies both the quoting and the line end, so records can simply be joined with
    // +. A malformed line has to be spelled out as raw bytes instead.
    static QByteArray line(const QStringList& fields) {
        QByteArray out;
        (void)appendCsvRecord(out, fields);
        return out;
    }
    static QByteArray header() { return line(departmentHeaders()); }
};

} // namespace

TEST_F(DepartmentCsv, ExportWritesNineQuotedColumnsInDepartmentOrder) {
    // Department 12 goes in before department 2, and the file must list 2 first. That rules out
    // insertion order and also text order, where "12" sorts before "2".
    exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum, DEPTDescription, Price, KeyAttribute, Halo, "
                        "ProgramTax) VALUES (12, 'Fish, \"fresh\"', 2.75, 3, 17, 1)"));
    exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum, DEPTDescription) VALUES (2, 'Veg')"));
    mnuExportDepartmentData_Click();
    // Null fields come out as quoted empty strings, and quotes inside a description are doubled.
    // ProgramTax 1 and Halo 17 land in the last two columns, Tax before Halo.
    EXPECT_EQ(dir.read(QStringLiteral("PalquinDepartments.csv")),
              QByteArray(
                  "\"DeptNum\",\"Description\",\"DisplayDescription\",\"Price\",\"KeyAttribute\",\"PointsX\","
                  "\"EntryType\",\"Tax\",\"Halo\"\r\n"
                  "\"2\",\"Veg\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                  "\"12\",\"Fish, \"\"fresh\"\"\",\"\",\"2.75\",\"3\",\"\",\"\",\"1\",\"17\"\r\n"));
    EXPECT_EQ(texts().value(0),
              QStringLiteral("Basic Department data has been exported to the comma delimited file ") +
                  exportPath() + u'.');
}

TEST_F(DepartmentCsv, ExportOfAnEmptyTableSaysSo) {
    mnuExportDepartmentData_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("There is no Department Data to Export!")});
    // An empty table must not leave even a file with just the header.
    EXPECT_FALSE(QFile::exists(exportPath()));
}

TEST_F(DepartmentCsv, StoresEachColumnByItsRuleAndTheFixedValues) {
    // column is the zero-based position in the CSV line, field the table column that is read back.
    // Column 0 marks a line that holds only the department number, used for values the import
    // fills in by itself.
    struct Case {
        int column;
        const char* text;
        const char* field;
        const char* stored;
    };
    // KeyAttribute keeps 1, 7 and 14, while 0, 15, text and an empty field all become 10. Empty
    // fields differ by column: PointsX gives 0, ProgramAmountEntry 1, but Price and Halo stay
    // null.
    const Case cases[] = {
        {4, "1", "KeyAttribute", "1"},
        {4, "7", "KeyAttribute", "7"},
        {4, "14", "KeyAttribute", "14"},
        {4, "0", "KeyAttribute", "10"},
        {4, "15", "KeyAttribute", "10"},
        {4, "blue", "KeyAttribute", "10"},
        {4, "", "KeyAttribute", "10"},
        {5, "", "PointsX", "0"},
        {6, "", "ProgramAmountEntry", "1"},
        {6, "3", "ProgramAmountEntry", "3"},
        {3, "", "Price", "<null>"},
        {8, "", "Halo", "<null>"},
        {1, "a, b", "DEPTDescription", "a, b"},
        {0, "", "Group", "1"},
        {0, "", "ProgramPrintOnClerkReport", "1"},
        {0, "", "PS2PrintOnReceipt", "1"},
        {0, "", "ProgramItemVP", "0"},
        {0, "", "TareTableTareNo", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.column).arg(c.text, c.field).toStdString());
        QStringList fields(9);
        fields[0] = QStringLiteral("5");
        // Column 0 is left alone, since its empty text would overwrite the department number 5
        // that the query below looks for.
        if (c.column > 0) fields[c.column] = QString::fromLatin1(c.text);
        import(header() + line(fields));
        // The brackets are needed because one of the columns is named Group, an SQL keyword.
        const QVariant v = value(
            QStringLiteral("SELECT [%1] FROM tblDepartments WHERE DeptNum = 5").arg(QLatin1String(c.field)));
        // A null would turn into an empty string, so it gets a visible name of its own.
        EXPECT_EQ(v.isNull() ? QStringLiteral("<null>") : v.toString(), QLatin1String(c.stored));
    }
}

// The header is recognised in upper or lower case and from its first field alone. "dairy" is
// stored as department 0, and " 7 " loses its blanks and becomes 7.
TEST_F(DepartmentCsv, ANumberThatIsNoneIsStoredAsZeroAndASecondHeaderIsSkipped) {
    import(line({QStringLiteral("DEPTNUM")}) + line({QStringLiteral("dairy"), QStringLiteral("Milk")}) +
           line({QStringLiteral("deptnum"), QStringLiteral("second header")}) +
           line({QStringLiteral(" 7 "), QStringLiteral("Bread")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DeptNum, DEPTDescription FROM tblDepartments ORDER BY DeptNum")),
              (QStringList{QStringLiteral("0|Milk"), QStringLiteral("7|Bread")}));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Database Import")});
}

TEST_F(DepartmentCsv, AnExportedFileImportsBackAndProductsKeepTheirDepartments) {
    // The seven numbers all differ, so two columns swapped on the way out or back would show. The
    // comma in the description tests the quoting.
    exec(QStringLiteral(
        "INSERT INTO tblDepartments (DeptNum, DEPTDescription, DEPTDispDesc, Price, KeyAttribute, "
        "PointsX, ProgramAmountEntry, ProgramTax, Halo) VALUES (3, 'Wine, red', 'WINE', 9.99, 2, 5, "
        "4, 1, 8)"));
    // Department 9 is not in tblDepartments, so the import must leave a product's number alone
    // even when no such department exists.
    exec(
        QStringLiteral("INSERT INTO tblPluRetail (Code, Code14, DeptNum) VALUES ('1', '00000000000001', 9)"));
    const QString nine =
        QStringLiteral("SELECT DeptNum, DEPTDescription, DEPTDispDesc, Price, KeyAttribute, PointsX, "
                       "ProgramAmountEntry, ProgramTax, Halo FROM tblDepartments");
    const QStringList before = rows(nine);
    ASSERT_TRUE(ExportDepartmentData(exportPath()));
    // With the table emptied, the rows compared below can only come from the file.
    exec(QStringLiteral("DELETE FROM tblDepartments"));
    prompts.answerFile(exportPath());
    mnuImportDepartmentData_Click();
    EXPECT_EQ(rows(nine), before);
    EXPECT_EQ(value(QStringLiteral("SELECT DeptNum FROM tblPluRetail")).toInt(), 9);
}

TEST_F(DepartmentCsv, BadLinesAndRefusalsKeepTheOldDepartments) {
    exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum, DEPTDescription) VALUES (1, 'Old')"));
    // A department number outside the field's range, a repeated number, a first line that is no header.
    prompts.answerMsg(vbNo);
    import(header() + line({QStringLiteral("2")}) + line({QStringLiteral("40000")}) +
           line({QStringLiteral("2")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DEPTDescription FROM tblDepartments")),
              QStringList{QStringLiteral("Old")});
    EXPECT_TRUE(texts().value(0).contains(QStringLiteral("Lines: 3 4 ")));
    EXPECT_TRUE(texts().value(0).contains(
        QStringLiteral("Line 3, field 1 (DeptNum): outside the range of the field")));
    EXPECT_EQ(titles().value(0), QStringLiteral("Department Import Error"));

    prompts.clear();
    import(line({QStringLiteral("Number"), QStringLiteral("Name")}) + line({QStringLiteral("2")}));
    // A wrong first line is refused outright: one box, no question, and the old department stays.
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Error Importing Departments")});
    EXPECT_EQ(count(QStringLiteral("tblDepartments")), 1);

    prompts.clear();
    prompts.answerMsg(vbYes);
    import(header() + line({QStringLiteral("2")}) + line({QStringLiteral("40000")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DeptNum FROM tblDepartments")), QStringList{QStringLiteral("2")});
    // The 3 equals the lines of the file, with the header and the refused line included, although
    // one department is stored.
    EXPECT_TRUE(commsLog().contains(QStringLiteral("File: Department Data successfully imported from [") +
                                    dir.file(QStringLiteral("depts.csv")) + QStringLiteral("] 3 records.")));
}

// The import's dialogue: an unreadable line asked about at that line (OK keeps the lines before it,
// Cancel the old table), a file without departments empties the table with no further question, and
// every blank line says it has no data.
TEST_F(DepartmentCsv, TheImportAsksAtEachLineAsItComes) {
    struct Case {
        const char* name;
        QByteArray file;
        int answer; // to the first question
        QStringList departments;
        QStringList titles;
    };
    const QString noData = QStringLiteral("Error Importing Departments");
    const Case cases[] = {
        {"unreadable line 3, OK",
         header() + line({QStringLiteral("2")}) + "\"3\",\"open\r\n",
         vbOK,
         {QStringLiteral("2")},
         {QString(), QStringLiteral("Database Import")}},
        {"unreadable line 3, Cancel",
         header() + line({QStringLiteral("2")}) + "\"3\",\"open\r\n",
         platform::vbCancel,
         {QStringLiteral("1")},
         {QString()}},
        {"the header alone", header(), 0, {}, {QStringLiteral("Database Import")}},
        {"an empty file", QByteArray(), 0, {}, {QStringLiteral("Database Import")}},
        {"two blank lines",
         header() + "\r\n" + line({QStringLiteral("2")}) + "\r\n",
         0,
         {QStringLiteral("2")},
         {noData, noData, QStringLiteral("Database Import")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from department 1 alone, so a kept table can be told from a replaced
        // one.
        exec(QStringLiteral("DELETE FROM tblDepartments"));
        exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum, DEPTDescription) VALUES (1, 'Old')"));
        prompts.clear();
        if (c.answer) prompts.answerMsg(c.answer);
        import(c.file);
        EXPECT_EQ(rows(QStringLiteral("SELECT DeptNum FROM tblDepartments ORDER BY DeptNum")), c.departments);
        EXPECT_EQ(titles(), c.titles);
    }
    // These are the messages of the last case, so the one with two blank lines must stay at the
    // end of the table. Index 1 is the box for the second blank line.
    EXPECT_EQ(texts().value(1), QStringLiteral("Sorry, [") + dir.file(QStringLiteral("depts.csv")) +
                                    QStringLiteral("] has no data!"));
}

// A line that stops the reading: the progress shows the lines handled before it while the question is
// open, and the closing box and the log line tell the records stored and the line.
TEST_F(DepartmentCsv, AnUnreadableLineIsToldWithTheRecordsStoredAndItsLine) {
    prompts.answerMsg(vbOK);
    import(header() + line({QStringLiteral("2")}) + line({QStringLiteral("3")}) + "\"4\",\"open\r\n" +
           line({QStringLiteral("5")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DeptNum FROM tblDepartments ORDER BY DeptNum")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // Five lines in the file, three handled before the question: the header and departments 2 and
    // 3.
    EXPECT_EQ(prompts.progressAtMessages.value(0), QStringLiteral("Record 3 of 5"));
    const QString from = QStringLiteral("[") + dir.file(QStringLiteral("depts.csv")) + u']';
    // Message 0 is the question, message 1 the closing box. Its count leaves out the header, so it
    // says 2 where the progress says 3.
    EXPECT_EQ(texts().value(1), QStringLiteral("Palquin database partly updated from ") + from +
                                    QStringLiteral(": 2 records stored, reading stopped at line 4."));
    EXPECT_EQ(prompts.messages().value(1).style, platform::vbExclamation);
    EXPECT_TRUE(
        commsLog().trimmed().endsWith(QStringLiteral("File: Department Data partly imported from ") + from +
                                      QStringLiteral(": 2 records stored, reading stopped at line 4.")));
}

// A file saved by a spreadsheet as UTF-8, with the byte-order mark or without, imports to the rows of the
// same file saved as Windows-1252.
TEST_F(DepartmentCsv, AFileSavedAsUtf8ImportsToTheRowsOfTheWindows1252One) {
    const QString select = QStringLiteral("SELECT DeptNum, DEPTDescription, DEPTDispDesc, Price, "
                                          "KeyAttribute, ProgramTax, Halo FROM tblDepartments "
                                          "ORDER BY DeptNum");
    QStringList windows1252;
    // cp1252 must come first, because the rows of the first import become the reference for the
    // other two.
    for (const char* saved : {"cp1252", "utf8", "utf8-bom"}) {
        SCOPED_TRACE(saved);
        prompts.clear();
        prompts.answerFile(
            testsupport::fixture(QStringLiteral("datafiles/departments-%1.csv").arg(QLatin1String(saved))));
        mnuImportDepartmentData_Click();
        EXPECT_EQ(titles(), QStringList{QStringLiteral("Database Import")});
        if (windows1252.isEmpty()) windows1252 = rows(select);
        EXPECT_EQ(rows(select), windows1252);
    }
    // Three imports that all stored nothing would agree with each other, so the row count is
    // checked too, before the rows are indexed.
    ASSERT_EQ(windows1252.size(), 3);
    EXPECT_EQ(windows1252[0], QStringLiteral("5|Caf\u00e9 & Bar|CAF\u00c9|2.5|3|1|17"));
    // The curly quotes and the euro sign have codes in Windows-1252 but none in Latin-1, so
    // decoding the file as Latin-1 would fail here.
    EXPECT_EQ(windows1252[1],
              QStringLiteral("6|\u201cFish\u201d, \u00a3 and \u20ac|Cr\u00e8me|<null>|10|<null>|<null>"));
    // SQLite's length counts characters of a text, not bytes, so accented letters do not raise the
    // figure.
    EXPECT_EQ(
        value(QStringLiteral("SELECT length(DEPTDescription) FROM tblDepartments WHERE DeptNum = 7")).toInt(),
        255);
}
