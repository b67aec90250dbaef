// The product CSV file: the export of tblPluRetail, the product and scale PLU imports, on a copy of the
// shipped working database.
#include "datafiles/ProductCsv.h"
#include "datafiles_helpers.h"

#include "base/AnsiText.h"
#include "runstate/Progress.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace datafiles;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

namespace {

// Runs the product export and import the way a user would, by calling the menu procedures, and
// then checks the rows left in tblPluRetail, the boxes shown and the comms log. A test queues its
// file and box answers in prompts before the click, because the whole import or export runs inside
// that call. Rows, recorded boxes and log carry over from one step of a test to the next, so steps
// clear prompts and rely on a committed import replacing the old products. The flag bScaleImport
// is shared with the code under test and decides whether an import makes a second pass for scale
// codes.
class ProductCsv : public ::testing::Test, public DataFilesFixture {
protected:
    // The export menu command writes to this name in the test folder without being given a path,
    // so the name here has to stay equal to the one the command uses.
    QString exportPath() const { return dir.file(QStringLiteral("PalquinProducts.csv")); }
    QString importFile(const QByteArray& bytes) {
        dir.write(QStringLiteral("import.csv"), bytes);
        return dir.file(QStringLiteral("import.csv"));
    }
    // Queues only the file answer. A test that expects a question must queue its message answer
    // before calling this, since the import has finished when it returns.
    void import(const QByteArray& bytes) {
        prompts.answerFile(importFile(bytes));
        mnuImportProductData_Click();
    }
    // Code14 is the code padded with zeros to 14 digits, so sorting by it puts 99 before 100,
    // which sorting by the text of Code would not.
    QStringList codes() { return rows(QStringLiteral("SELECT Code FROM tblPluRetail ORDER BY Code14")); }
    // The field name is pasted into the SQL because a column name cannot be a bound parameter; the
    // code is bound. A null comes back as <null>, so that it differs from an empty text.
    QString stored(const QString& code, const QString& field) {
        const QVariant v =
            value(QStringLiteral("SELECT [%1] FROM tblPluRetail WHERE Code = ?").arg(field), {code});
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
};

// Gives n lines with consecutive codes and no header: linesOf(2) holds the products 1 and 2.
QByteArray linesOf(int n, int first = 1) {
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += productLine(QString::number(first + i));
    return out;
}

} // namespace

TEST_F(ProductCsv, ExportWritesTheGoldenBytesInCodeOrder) {
    // The rows go in as 100, 99, 1000 and must come out as 99, 100, 1000, so neither insertion
    // order nor text order would match. The comma and the quotes in the description test the
    // quoting.
    exec(QStringLiteral(
        "INSERT INTO tblPluRetail (Code, Code14, DeptNum, Description1, Price1, Price2, PintQty, "
        "GamingAllowAccrue, GamingAllowRedeem) VALUES ('100', '00000000000100', 3, 'Tea, \"hot\"', "
        "1.5, 2, 10, -1, 0)"));
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this row
    // tells the two encodings apart.
    exec(
        QStringLiteral("INSERT INTO tblPluRetail (Code, Code14, DeptNum, Description1, DisplayDesc7, Price7) "
                       "VALUES ('99', '00000000000099', 1, ?, 'CR LF', 0.125)"),
        {base::fromAnsi("Caf\xe9 \x80")});
    // Only the code columns are given, so the golden file also fixes how fields without a value
    // are written.
    exec(QStringLiteral("INSERT INTO tblPluRetail (Code, Code14) VALUES ('1000', '00000000001000')"));

    EXPECT_TRUE(ExportProductData(exportPath()));

    QFile golden(testsupport::fixture(QStringLiteral("datafiles/products-golden.csv")));
    // Opened without text mode, so line ends are compared as the bytes they are.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(dir.read(QStringLiteral("PalquinProducts.csv")), golden.readAll());
    EXPECT_TRUE(commsLog().contains(QStringLiteral("File: Exported Product Data to ") + exportPath() +
                                    QStringLiteral(" [3 records]")));
}

TEST_F(ProductCsv, ExportOfAnEmptyTableSaysSoAndWritesNoFile) {
    mnuExportProducts_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("There is no product Data to Export!")});
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Nothing to Do")});
    EXPECT_FALSE(QFile::exists(exportPath()));
}

TEST_F(ProductCsv, ExportAsksBeforeOverwritingAndClearsTheReadOnlyFlagOnYes) {
    addProducts(db(), 2);
    dir.write(QStringLiteral("PalquinProducts.csv"), "old");
    // The flag matters for the second half: a Yes has to get past the read-only file as well as
    // the question.
    QFile::setPermissions(exportPath(), QFile::ReadOwner);

    prompts.answerMsg(vbNo);
    mnuExportProducts_Click();
    EXPECT_EQ(dir.read(QStringLiteral("PalquinProducts.csv")), QByteArray("old"));
    // The question is the sole box: after a No neither a success nor an error is told.
    EXPECT_EQ(texts().size(), 1);

    prompts.clear();
    prompts.answerMsg(vbYes);
    mnuExportProducts_Click();
    EXPECT_TRUE(dir.read(QStringLiteral("PalquinProducts.csv")).startsWith("\"Code\",\"Dept\""));
    // Box 0 is the overwrite question, so the closing message is box 1.
    EXPECT_EQ(texts().value(1),
              QStringLiteral("Basic product data has been exported to the comma delimited file ") +
                  exportPath() + u'.');
}

TEST_F(ProductCsv, AFailedExportKeepsTheOldFile) {
    addProducts(db(), 2);
    dir.write(QStringLiteral("PalquinProducts.csv"), "old");
    QFile::setPermissions(exportPath(), QFile::ReadOwner);
    // Called directly, without the menu command that asks and clears the read-only flag, so
    // opening the file fails with error 70.
    EXPECT_FALSE(ExportProductData(exportPath()));
    EXPECT_EQ(texts().value(0), QStringLiteral("Permission denied opening file ") + exportPath() + u'.');
    EXPECT_TRUE(commsLog().contains(QStringLiteral("Error: Product data export failed - Error 70.")));

    // Makes the file writable again, so that the failures below can come only from the value and
    // not from the file.
    QFile::setPermissions(exportPath(), QFile::ReadOwner | QFile::WriteOwner);
    // A value the file cannot hold, or that would end its record inside its quotes, is refused by name.
    const struct {
        QString value;
        const char* told;
    } unwritable[] = {
        {QStringLiteral("\u4e2d"), "a character"},
        {QStringLiteral("two\r\nlines"), "a line break"},
        {QStringLiteral("cr\ronly"), "a line break"},
    };
    for (const auto& c : unwritable) {
        SCOPED_TRACE(c.told);
        prompts.clear();
        // addProducts numbers from 1000, so 1001 is the second of the two products: the export
        // meets the bad value after a good record, and the old file must still be whole. Each
        // round overwrites the value of the round before.
        exec(QStringLiteral("UPDATE tblPluRetail SET Description3 = ? WHERE Code = '1001'"), {c.value});
        EXPECT_FALSE(ExportProductData(exportPath()));
        EXPECT_EQ(dir.read(QStringLiteral("PalquinProducts.csv")), QByteArray("old"));
        EXPECT_EQ(texts().value(0), QStringLiteral("Product 1001: the Description3 value holds ") +
                                        QLatin1String(c.told) + QStringLiteral(" that the file ") +
                                        exportPath() + QStringLiteral(" cannot hold."));
        EXPECT_TRUE(commsLog().contains(QStringLiteral("Error: Product data export failed - Error 5.")));
    }
}

TEST_F(ProductCsv, AnExportedFileImportsBackToTheSameProducts) {
    // The values differ from what a blank field would give (KeyAttribute 13, PintQty 10,
    // PS2PrintOnReceipt 1), so a column lost on the way shows up as its default.
    exec(QStringLiteral(
             "INSERT INTO tblPluRetail (Code, Code14, DeptNum, Description1, Description2, Price1, "
             "KeyAttribute, GamingUseMultiplier, PintQty, PS2PrintOnReceipt) VALUES ('7', '00000000000007', "
             "5, ?, ?, 3.25, 4, -1, 6, 0)"),
         {QStringLiteral("a, \"b\""), base::fromAnsi("two lines \xff")});
    const QString fields =
        QStringLiteral("Code, Code14, PluString, DeptNum, Description1, Description2, Price1, "
                       "KeyAttribute, GamingUseMultiplier, PintQty, PS2PrintOnReceipt");
    ASSERT_TRUE(ExportProductData(exportPath()));
    // With the table emptied, the row compared below can only have come from the file.
    exec(QStringLiteral("DELETE FROM tblPluRetail"));
    prompts.answerFile(exportPath());
    mnuImportProductData_Click();
    // PluString was never inserted; the import fills it with the same 14 digits as Code14.
    EXPECT_EQ(rows(QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM tblPluRetail")),
              QStringList{QStringLiteral(
                  "7|00000000000007|00000000000007|5|a, \"b\"|two lines \u00ff|3.25|4|-1|6|0")});
    // The success box comes first, which shows that no line was asked about as bad.
    EXPECT_EQ(titles().value(0), QStringLiteral("Database Import"));
}

TEST_F(ProductCsv, StoresEachColumnByItsRule) {
    struct Case {
        // Counted from 0, while the messages count fields from 1: column 1 here is "field 2
        // (Dept)" there. Column 0 holds the code, so 0 is free to mean that the line is left as
        // productLine builds it.
        int column;
        const char* text;
        const char* field;
        const char* stored;
    };
    // Out of range and blank are not errors here: department 0, 100 or blank becomes 1, and
    // KeyAttribute 0, 15, blank or "red" becomes 13. Blank fields differ by column: Price1 becomes
    // 0 and PintQty 10, while ProgramTax and Points1 stay null. True and False are stored as -1
    // and 0.
    const Case cases[] = {
        {1, "0", "DeptNum", "1"},
        {1, "100", "DeptNum", "1"},
        {1, "", "DeptNum", "1"},
        {1, "99", "DeptNum", "99"},
        {1, " 42 ", "DeptNum", "42"},
        {38, "5", "KeyAttribute", "5"},
        {38, "0", "KeyAttribute", "13"},
        {38, "15", "KeyAttribute", "13"},
        {38, "", "KeyAttribute", "13"},
        {38, "red", "KeyAttribute", "13"},
        {16, "", "Price1", "0"},
        {22, "2.5", "Price7", "2.5"},
        {37, "", "PintQty", "10"},
        {39, "", "PointsX", "0"},
        {42, "", "KP1", "0"},
        {43, "", "KP2", "0"},
        {46, "", "PS2PrintOnReceipt", "1"},
        {40, "", "ProgramAmountEntry", "2"},
        {40, "4", "ProgramAmountEntry", "4"},
        {47, "True", "GamingAllowAccrue", "-1"},
        {48, "False", "GamingAllowRedeem", "0"},
        {41, "", "ProgramTax", "<null>"},
        {23, "", "Points1", "<null>"},
        {2, "", "Description1", "<null>"},
        {0, "", "GroupNumber", "1"},
        {0, "", "ProgramPrintOnClerkReport", "0"},
        {0, "", "TareTableScaleEntry", "<null>"},
        {0, "", "Modified", "0"},
        {0, "", "Code14", "00000000000123"},
        {0, "", "PluString", "00000000000123"},
    };
    // Every round can reuse the code 123 because the import replaces the table; if rows were added
    // instead, the second round would meet a duplicate key.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.column).arg(c.text, c.field).toStdString());
        prompts.clear();
        QList<QPair<int, QString>> columns;
        if (c.column > 0) columns << qMakePair(c.column, QString::fromLatin1(c.text));
        import(productHeaderLine() + productLine(QStringLiteral("123"), columns));
        EXPECT_EQ(stored(QStringLiteral("123"), QLatin1String(c.field)), QLatin1String(c.stored));
    }
}

TEST_F(ProductCsv, ScaleImportCommitsEachPass) {
    // A scale code is 2, the last five digits of the code padded with zeros, then six zeros: 123
    // gives 2 00123 000000, and 9876543 loses its 98 and gives 2 76543 000000.
    EXPECT_EQ(scaleCode(QStringLiteral("123")), QStringLiteral("200123000000"));
    EXPECT_EQ(scaleCode(QStringLiteral("9876543")), QStringLiteral("276543000000"));
    prompts.answerFile(importFile(productHeaderLine() + productLine(QStringLiteral("123"))));
    mnuImportScalePLUData_Click();
    // One line of the file gives two rows, one for each pass: the plain code with
    // ProgramAmountEntry 3 and the scale code with 2. Both get the tare entry 1, which a plain
    // import leaves null.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Code, ProgramAmountEntry, TareTableScaleEntry FROM tblPluRetail ORDER BY "
                            "Code14")),
        (QStringList{QStringLiteral("123|3|1"), QStringLiteral("200123000000|2|1")}));
    EXPECT_EQ(prompts.asked().value(0).detail, QStringLiteral("PalquinScaleProducts.csv"));
    // The command must reset the flag when it ends, or the next plain import would also make a
    // scale pass.
    EXPECT_FALSE(bScaleImport);

    // 100123 and 200123 share a scale code: a bad line of the second pass. No rolls back that pass
    // alone: the first pass replaced the table and stays.
    addProducts(db(), 1);
    prompts.clear();
    prompts.answerFile(importFile(productHeaderLine() + productLine(QStringLiteral("100123")) +
                                  productLine(QStringLiteral("200123"))));
    prompts.answerMsg(vbNo);
    mnuImportScalePLUData_Click();
    // The product added before the import is gone and no scale code is left: the first pass was
    // committed, the second undone.
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("100123"), QStringLiteral("200123")}));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Product Import Error")});
    EXPECT_TRUE(texts().value(0).contains(QStringLiteral("Lines: 3 ")));

    // A plain import after it: no second pass, no tare field.
    prompts.clear();
    import(productHeaderLine() + productLine(QStringLiteral("5")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, TareTableScaleEntry, ProgramAmountEntry FROM tblPluRetail")),
              QStringList{QStringLiteral("5|<null>|2")});
}

TEST_F(ProductCsv, TwentyBadLinesAskAndTheTwentyFirstCancels) {
    addProducts(db(), 3);
    const QStringList old = codes();
    QByteArray twenty = productHeaderLine() + linesOf(2);
    for (int i = 0; i < 20; ++i)
        twenty += productLine(QStringLiteral("B%1").arg(i), {{1, QStringLiteral("x")}});

    // Twenty bad lines are still put to the user as one question, after the file is read; No
    // brings the old products back.
    prompts.answerMsg(vbNo);
    import(twenty);
    EXPECT_EQ(codes(), old);
    ASSERT_EQ(titles(), QStringList{QStringLiteral("Product Import Error")});
    EXPECT_TRUE(
        texts()[0].contains(QStringLiteral("Lines: 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 ")));
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("Line 4, field 2 (Dept): not a number")));

    prompts.clear();
    prompts.answerMsg(vbYes);
    import(twenty);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The count is of lines read, not of rows stored: 1 header, 2 good and 20 bad lines make 23.
    EXPECT_TRUE(commsLog().contains(QStringLiteral("File: Product Data successfully imported from [") +
                                    dir.file(QStringLiteral("import.csv")) +
                                    QStringLiteral("] 23 records.")));

    // The new products 1000 to 1002 join 1 and 2 from the import above, which is why five codes
    // are expected after the cancelled import.
    addProducts(db(), 3);
    prompts.clear();
    import(twenty + productLine(QStringLiteral("B20"), {{38, QString(300, u'x')},
                                                        { 2,
                                                          QString(256, u'y') }}));
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1000"),
                                    QStringLiteral("1001"), QStringLiteral("1002")}));
    // No answer is queued, because the twenty-first bad line ends the import without a choice. Its
    // description has 256 characters, one more than the field takes.
    ASSERT_EQ(titles(), QStringList{QStringLiteral("Errors Importing Products")});
    EXPECT_TRUE(
        texts()[0].startsWith(QStringLiteral("There have been 20 lines in the Product import file ")));
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("22 23 24 ")));
}

TEST_F(ProductCsv, ADuplicateCodeIsABadLine) {
    prompts.answerMsg(vbYes);
    import(productHeaderLine() + productLine(QStringLiteral("1")) + productLine(QStringLiteral("1")));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(
        texts().value(0).contains(QStringLiteral("Line 3: a row with the same key is already stored")));
}

TEST_F(ProductCsv, AFirstLineThatIsNoHeaderIsRefused) {
    addProducts(db(), 2);
    const QStringList old = codes();
    import(productLine(QStringLiteral("1")) + productLine(QStringLiteral("2")));
    // The old products survive, so the refusal must not leave the table emptied.
    EXPECT_EQ(codes(), old);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Error Importing Products")});
    EXPECT_TRUE(texts().value(0).endsWith(
        QStringLiteral("doesn't appear to ba a valid Palquin Product import file.")));
}

// An unreadable line is asked about at that line: OK keeps and commits the lines stored before it and
// reads no further, Cancel keeps the old table.
TEST_F(ProductCsv, AnUnreadableLineIsAskedAboutAtThatLine) {
    const QByteArray twoLines =
        productHeaderLine() + productLine(QStringLiteral("1")) + productLine(QStringLiteral("2"));
    // Each use puts one more field in front, so the line has 257 filled fields ahead of its last
    // comma.
    const QByteArray tooManyFields = QByteArray("x,").repeated(256) + "\r\n";
    const QStringList oneAndTwo{QStringLiteral("1"), QStringLiteral("2")};
    struct Case {
        const char* name;
        QByteArray file;
        int answer;
        int line;
        QStringList codes; // afterwards when the import succeeded
        bool succeeded;
    };
    const Case cases[] = {
        {"257 fields on line 4, OK", twoLines + "3," + tooManyFields + productLine(QStringLiteral("5")), vbOK,
         4, oneAndTwo, true},
        {"257 fields on line 4, Cancel", twoLines + "3," + tooManyFields, platform::vbCancel, 4, {}, false},
        {"a quote left open on line 4, OK", twoLines + "3,\"open\r\n", vbOK, 4, oneAndTwo, true},
        // The line ends the record: nothing of it is stored, and the lines after it are not read into it.
        {"a stray quote on line 4 before another product, OK",
         twoLines + "\"105\",\"1\",\"Widget\r\n" + productLine(QStringLiteral("106")), vbOK, 4, oneAndTwo,
         true},
        {"line 1 unreadable, OK: the table is left empty", "\"code\"," + tooManyFields, vbOK, 1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cancelled round leaves the products 1000 and 1001 in place, and adding them again
        // would repeat their keys.
        exec(QStringLiteral("DELETE FROM tblPluRetail"));
        addProducts(db(), 2);
        const QStringList old = codes();
        prompts.clear();
        prompts.answerMsg(c.answer);
        import(c.file);
        EXPECT_EQ(codes(), c.succeeded ? c.codes : old);
        ASSERT_FALSE(prompts.messages().isEmpty());
        const auto asked = prompts.messages().first();
        EXPECT_EQ(asked.prompt, QStringLiteral("There was a problem with line %1 of the input file. Its "
                                               "contents could not be understood!")
                                    .arg(c.line));
        EXPECT_EQ(asked.style, platform::vbOKCancel + platform::vbExclamation);
        // The closing box has this title, so it must appear after OK and be absent after Cancel.
        EXPECT_EQ(titles().contains(QStringLiteral("Database Import")), c.succeeded);
    }
}

// A line that stops the reading is no whole success: while its question is open the progress shows the
// lines handled before it, out of every line of the file; the closing box and the log line tell the
// records stored and the line where reading stopped.
TEST_F(ProductCsv, AnUnreadableLineIsToldWithTheRecordsStoredAndItsLine) {
    const QByteArray threeLines =
        productHeaderLine() + productLine(QStringLiteral("1")) + productLine(QStringLiteral("2"));
    const struct {
        const char* name;
        QByteArray file;
        QString progress; // while the question is open
    } cases[] = {
        {"a stray quote on line 4 of 8",
         threeLines + "\"105\",\"1\",\"Widget\r\n" + productLine(QStringLiteral("106")) +
             productLine(QStringLiteral("107")) + productLine(QStringLiteral("108")) +
             productLine(QStringLiteral("109")),
         QStringLiteral("Record 3 of 8 records")},
        {"257 fields on line 4, two lines after it",
         threeLines + QByteArray("x,").repeated(256) + "x\r\n" + productLine(QStringLiteral("5")) + "6",
         QStringLiteral("Record 3 of 6 records")},
        {"a quote left open on line 4 up to the end", threeLines + "3,\"open\r\n5\r\n6\r\n",
         QStringLiteral("Record 3 of 6 records")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        prompts.progressAtMessages.clear();
        prompts.answerMsg(vbOK);
        import(c.file);
        EXPECT_EQ(codes(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_EQ(prompts.progressAtMessages.value(0), c.progress);
        const QString from = QStringLiteral("[") + dir.file(QStringLiteral("import.csv")) + u']';
        // Box 0 is the question about the line, so the closing box is box 1.
        EXPECT_EQ(texts().value(1), QStringLiteral("Palquin database partly updated from ") + from +
                                        QStringLiteral(": 2 records stored, reading stopped at line 4."));
        EXPECT_EQ(prompts.messages().value(1).style, platform::vbExclamation);
        EXPECT_EQ(titles().value(1), QStringLiteral("Database Import"));
        // The log grows over the rounds, so its end is checked: the entry for the partial import
        // must be the last one, with no success entry after it.
        EXPECT_TRUE(commsLog().trimmed().endsWith(QStringLiteral("File: Product Data partly imported from ") +
                                                  from +
                                                  QStringLiteral(": 2 records stored, reading stopped at "
                                                                 "line 4.")))
            << commsLog().right(200).toStdString();
    }

    // A scale import reads the file twice and stops at the line on each pass.
    prompts.clear();
    prompts.answerMsg(vbOK);
    prompts.answerMsg(vbOK);
    // import() clicks the plain menu command, so the flag is set by hand to get the second pass,
    // and cleared by hand afterwards so that it does not reach later imports.
    bScaleImport = true;
    import(threeLines + "3,\"open\r\n");
    bScaleImport = false;
    // Two products in each of two passes give 4 rows, and the closing box counts both passes
    // together. It is box 2, after the two questions.
    EXPECT_EQ(codes().size(), 4);
    EXPECT_TRUE(texts().value(2).endsWith(QStringLiteral(": 4 records stored, reading stopped at line 4.")))
        << texts().value(2).toStdString();
}

// An empty file or one holding only the header empties the table and reports success; nothing more is
// asked.
TEST_F(ProductCsv, AnEmptyOrHeaderOnlyFileEmptiesTheTable) {
    const struct {
        QByteArray file;
        // The number the log must give. It counts lines read, so a file with only a header logs 1
        // record although nothing is stored.
        int lines;
    } cases[] = {{productHeaderLine(), 1}, {QByteArray(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The same two products can be added again in the second round because the first import
        // emptied the table.
        addProducts(db(), 2);
        prompts.clear();
        import(c.file);
        EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 0);
        EXPECT_EQ(titles(), QStringList{QStringLiteral("Database Import")});
        EXPECT_TRUE(commsLog().contains(QStringLiteral("] %1 records.").arg(c.lines)));
    }
}

TEST_F(ProductCsv, EveryBlankLineSaysNoDataAndTheImportGoesOn) {
    import(productHeaderLine() + productLine(QStringLiteral("1")) + "\r\n\r\n" +
           productLine(QStringLiteral("2")) + "\"CODE\"\r\n");
    // Product 2 comes after the blank lines, so a blank line does not end the reading. The closing
    // "CODE" line is taken as a repeated header, in capitals too: it gives no product and no bad
    // line.
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Error Importing Product Data"),
                                     QStringLiteral("Error Importing Product Data"),
                                     QStringLiteral("Database Import")}));
    EXPECT_EQ(texts().value(1), QStringLiteral("Sorry, [") + dir.file(QStringLiteral("import.csv")) +
                                    QStringLiteral("] has no data!"));
}

TEST_F(ProductCsv, AMissingFileOrACancelledDialogChangesNothing) {
    addProducts(db(), 1);
    // No file answer is queued, which stands for a cancelled dialog: it must end without a box.
    mnuImportProductData_Click(); // cancelled
    EXPECT_TRUE(texts().isEmpty());

    // This file is never written, so the import fails with error 53 before it touches the stored
    // product.
    prompts.answerFile(dir.file(QStringLiteral("none.csv")));
    mnuImportProductData_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Palquin cannot find the Import File ") +
                                   dir.file(QStringLiteral("none.csv")) + QStringLiteral(". ")});
    EXPECT_TRUE(commsLog().contains(QStringLiteral("Error: Import of product Data failed - 53.")));
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 1);
}

// Written as the export of older versions wrote it: quotes undoubled, a short line, "Code" in capitals.
TEST_F(ProductCsv, AnOldFileImportsAsTheLineScannerReadIt) {
    prompts.answerFile(testsupport::fixture(QStringLiteral("datafiles/old-products.csv")));
    mnuImportProductData_Click();
    // The quotes inside the description of product 12 are kept as two characters. Product 13 is
    // the short line: its missing fields follow the rules for blank ones, giving department 1,
    // price 0 and PintQty 10.
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, DeptNum, Description1, Description2, Price1, PintQty, "
                                  "GamingAllowAccrue FROM tblPluRetail ORDER BY Code14")),
              (QStringList{QStringLiteral("12|4|Ham, cheese|Say hi\"\"|2.5|10|-1"),
                           QStringLiteral("13|1|Short|<null>|0|10|0")}));
}

// A file saved by a spreadsheet as UTF-8, with the byte-order mark or without, imports to the rows of the
// same file saved as Windows-1252; a 255-character text of accented letters fits its field.
TEST_F(ProductCsv, AFileSavedAsUtf8ImportsToTheRowsOfTheWindows1252One) {
    const QString select = QStringLiteral("SELECT Code, DeptNum, Description1, Description2, DisplayDesc1, "
                                          "Price1 FROM tblPluRetail ORDER BY Code14");
    QStringList windows1252;
    // cp1252 has to stay first: its rows become the reference for the two UTF-8 files.
    for (const char* saved : {"cp1252", "utf8", "utf8-bom"}) {
        SCOPED_TRACE(saved);
        prompts.clear();
        prompts.answerFile(
            testsupport::fixture(QStringLiteral("datafiles/products-%1.csv").arg(QLatin1String(saved))));
        mnuImportProductData_Click();
        // The success box alone shows that no accented text was reported as a bad line.
        EXPECT_EQ(titles(), QStringList{QStringLiteral("Database Import")});
        if (windows1252.isEmpty()) windows1252 = rows(select);
        EXPECT_EQ(rows(select), windows1252);
    }
    ASSERT_EQ(windows1252.size(), 3);
    // The rounds above only compare the files with each other; these literal texts would also
    // catch all three being read wrongly in the same way.
    EXPECT_EQ(windows1252[0],
              QStringLiteral("101|3|Caf\u00e9 & Bar|Cr\u00e8me br\u00fbl\u00e9e, \u00a34.50|Caf\u00e9|4.5"));
    EXPECT_EQ(
        windows1252[1],
        QStringLiteral(
            "102|4|\u201cBest\u201d offer \u20ac2|L\u2019\u00e9t\u00e9 \u00e0 No\u00ebl|\u00c9T\u00c9|2"));
    // Read after the last round, so this is the UTF-8 file with the mark. The length is counted in
    // characters; in UTF-8 an accented letter takes two bytes, so a limit counted in bytes would
    // refuse this text.
    EXPECT_EQ(stored(QStringLiteral("103"), QStringLiteral("Description1")).size(), 255);
}

// What the registers' code page cannot hold makes its line bad, naming the field.
TEST_F(ProductCsv, ACharacterOutsideWindows1252IsABadLineNamingItsField) {
    prompts.answerMsg(vbYes); // import the rest
    import(productHeaderLine() + productLine(QStringLiteral("8")) +
           QStringLiteral("\"7\",\"1\",\"Caf\u00e9\",\"ok\",\"\u4e2d\"\r\n").toUtf8());
    // The whole line is dropped, not just the field that cannot be held. The accented letter in
    // the same line is no error, because Windows-1252 has it.
    EXPECT_EQ(codes(), QStringList{QStringLiteral("8")});
    ASSERT_EQ(titles().value(0), QStringLiteral("Product Import Error"));
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("Lines: 3 ")));
    EXPECT_TRUE(texts()[0].contains(
        QStringLiteral("Line 3, field 5 (Description3): holds a character outside Windows-1252")))
        << texts()[0].toStdString();
}
