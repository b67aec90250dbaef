// The pharmacy price file import: products of department 1, the concession price, the miscellaneous product.
#include "datafiles/PharmacyImport.h"
#include "datafiles_helpers.h"

#include <gtest/gtest.h>

using namespace datafiles;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

namespace {

class PharmacyImport : public ::testing::Test, public DataFilesFixture {
protected:
    void SetUp() override {
        setOptions("qldpharmacycode = QH\r\nconcessionprice = 6.3\r\n");
        ASSERT_EQ(pharmacyOptions().pharmacyCode, QStringLiteral("QH"));
    }
    void import(const QByteArray& bytes) {
        dir.write(QStringLiteral("Pharmacy.txt"), bytes);
        prompts.answerFile(dir.file(QStringLiteral("Pharmacy.txt")));
        mnuImportQldPharmacyData_Click();
    }
    QStringList products() {
        return rows(QStringLiteral(
            "SELECT Code, Code14, UserCode, LongDescription, Description1, PricingQty, Price1, "
            "Price2, DeptNum, ProgramAmountEntry FROM tblPluRetail ORDER BY Code14"));
    }
};

} // namespace

TEST_F(PharmacyImport, StoresEachLineInDepartmentOneAndEndsWithTheMiscellaneousProduct) {
    import("123,U1,Paracetamol tablets,24,3.95\r\n"
           "123456789012345,,Short\r\n"
           "77\r\n");
    EXPECT_EQ(
        products(),
        (QStringList{
            QStringLiteral("77|00000000000077|<null>|<null>| QH|<null>|<null>|6.3|1|3"),
            QStringLiteral("123|00000000000123|U1|Paracetamol tablets|Paracetam QH|24|3.95|6.3|1|3"),
            QStringLiteral("9999|00000000009999|<null>|Miscellaneous Item|Misc Item QH|1|0|6.3|1|1"),
            QStringLiteral("123456789012345|23456789012345|<null>|Short|Short QH|<null>|<null>|6.3|1|3")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DeptNum, [Group], DEPTDescription, ProgramAmountEntry, Halo FROM "
                                  "tblDepartments")),
              QStringList{QStringLiteral("1|1|Pharmacy|1|17")});
    EXPECT_EQ(texts().value(0),
              QStringLiteral("Palquin database successfully updated from Qld Pharmacy Data File."));
    EXPECT_TRUE(commsLog().contains(QStringLiteral("Info: Successfully imported 3 Product records.")));
}

TEST_F(PharmacyImport, KeepsAnExistingDepartmentOne) {
    exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum, DEPTDescription) VALUES (1, 'Chemist')"));
    import("1,,A\r\n");
    EXPECT_EQ(rows(QStringLiteral("SELECT DEPTDescription FROM tblDepartments")),
              QStringList{QStringLiteral("Chemist")});
}

TEST_F(PharmacyImport, ATakenMiscellaneousCodeGrowsByANine) {
    import("9999,,A\r\n99999,,B\r\n");
    EXPECT_EQ(
        value(QStringLiteral("SELECT Code FROM tblPluRetail WHERE LongDescription = 'Miscellaneous Item'")),
        QVariant(QStringLiteral("999999")));

    prompts.clear();
    import("9999,,A\r\n99999,,B\r\n999999,,C\r\n");
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 3);
    EXPECT_EQ(titles().value(0), QStringLiteral("Error creating PLU"));
}

// A miscellaneous product that cannot be stored for another reason than a taken code is left out
// without a word, and the import goes on: the lines are kept and the success follows.
TEST_F(PharmacyImport, AMiscellaneousProductRefusedForAnotherReasonIsLeftOutAndTheImportGoesOn) {
    exec(QStringLiteral("CREATE TRIGGER refuseMisc BEFORE INSERT ON tblPluRetail WHEN NEW.LongDescription = "
                        "'Miscellaneous Item' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    import("1,,A\r\n2,,B\r\n");
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM tblPluRetail ORDER BY Code14")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Palquin database successfully updated from Qld "
                                                   "Pharmacy Data File.")}));
    EXPECT_TRUE(commsLog().contains(QStringLiteral("Info: Successfully imported 2 Product records.")));
}

// A value that cannot be stored is asked about at its line and field: OK keeps the product with that
// value unset, and a product that cannot be saved (its code already taken) is dropped; Cancel rolls
// the import back, while the department 1 it added stays.
TEST_F(PharmacyImport, AConversionErrorIsAskedAboutAtItsLineAndField) {
    exec(QStringLiteral("INSERT INTO tblPluRetail (Code, Code14) VALUES ('old', '00000000000old')"));
    import("1,,A,1,3.50\r\n2,,B,1,abc\r\n1,,C\r\n");
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Price1, LongDescription FROM tblPluRetail ORDER BY Code14")),
              (QStringList{QStringLiteral("1|3.5|A"), QStringLiteral("2|<null>|B"),
                           QStringLiteral("9999|0|Miscellaneous Item")}));
    EXPECT_EQ(
        texts().mid(0, 2),
        (QStringList{
            QStringLiteral("The contents of line 2 field 5 of the input file had a conversion error!"),
            QStringLiteral("The contents of line 3 field 1 of the input file had a conversion error!")}));
    EXPECT_EQ(titles().mid(0, 2),
              (QStringList{QStringLiteral("Pharmacy Data Import"), QStringLiteral("Pharmacy Data Import")}));
    EXPECT_EQ(prompts.messages().value(0).style, platform::vbOKCancel + platform::vbExclamation);
    EXPECT_EQ(texts().value(2),
              QStringLiteral("Palquin database successfully updated from Qld Pharmacy Data File."));

    // Cancel: the products are as they were, department 1 was added all the same.
    exec(QStringLiteral("DELETE FROM tblDepartments"));
    prompts.clear();
    prompts.answerMsg(platform::vbCancel);
    import("5,,E\r\n6,,F,1,abc\r\n");
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 3);
    EXPECT_EQ(count(QStringLiteral("tblDepartments"), QStringLiteral("DeptNum = 1")), 1);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_FALSE(commsLog().contains(QStringLiteral("Info: Successfully imported 2 Product records.")));
}

// Every blank line says the file has no data; an empty file leaves the miscellaneous product alone,
// with nothing asked.
TEST_F(PharmacyImport, EmptyLinesAndFiles) {
    import("1,,A\r\n\r\n,x\r\n2,,B\r\n");
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 3);
    EXPECT_EQ(titles().count(QStringLiteral("Error Importing Pharmacy Data")), 2);
    EXPECT_EQ(texts().value(0), QStringLiteral("Sorry, the Pharmacy Data File has no data!"));

    prompts.clear();
    import("");
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM tblPluRetail")), QStringList{QStringLiteral("9999")});
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Database Import")});
    EXPECT_TRUE(commsLog().contains(QStringLiteral("Info: Successfully imported 0 Product records.")));
}

// An unreadable line, told with OK alone, ends the reading there: the lines before it and the
// miscellaneous product are stored, and the closing box and the log line tell the records stored and the
// line where reading stopped.
TEST_F(PharmacyImport, AnUnreadableLineEndsTheReading) {
    mnuImportQldPharmacyData_Click(); // the dialog cancelled
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_TRUE(commsLog().contains(QStringLiteral("Error: Pharmacy import failed - Error 32755.")));
    EXPECT_EQ(prompts.asked().value(0).detail, QStringLiteral("Pharmacy.txt"));

    exec(QStringLiteral("INSERT INTO tblPluRetail (Code, Code14) VALUES ('old', '00000000000old')"));
    prompts.clear();
    import("1,,A\r\n2,\"B\r\n3,,C\r\n");
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM tblPluRetail ORDER BY Code14")),
              (QStringList{QStringLiteral("1"), QStringLiteral("9999")}));
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_EQ(texts().value(0),
              QStringLiteral("There was a problem with line 2 of the input file. Its contents "
                             "could not be understood!"));
    EXPECT_EQ(prompts.messages().value(0).style, platform::vbOKOnly);
    EXPECT_EQ(prompts.progressAtMessages.value(0), QStringLiteral("Record 1 of 3"));
    EXPECT_EQ(texts().value(1),
              QStringLiteral("Palquin database partly updated from Qld Pharmacy Data File: 1 "
                             "records stored, reading stopped at line 2."));
    EXPECT_EQ(count(QStringLiteral("tblDepartments"), QStringLiteral("DeptNum = 1")), 1);
    EXPECT_TRUE(commsLog().contains(QStringLiteral(
        "Info: Qld Pharmacy Data partly imported: 1 records stored, reading stopped at line 2.")));

    // A line dropped after its question is not counted as stored.
    prompts.clear();
    prompts.answerMsg(vbOK); // the code 1 taken already: drop the line
    prompts.answerMsg(vbOK); // the unreadable line
    import("1,,A\r\n1,,B\r\n3,\"C\r\n");
    EXPECT_TRUE(texts().value(2).endsWith(QStringLiteral(": 1 records stored, reading stopped at line 3.")))
        << texts().value(2).toStdString();
}

// The file read as UTF-8 when it is saved so, as every import reads it; a character the registers' code
// page cannot hold is a conversion error of its field.
TEST_F(PharmacyImport, ReadsAUtf8FileAndAsksAtACharacterOutsideWindows1252) {
    prompts.answerMsg(vbOK); // the conversion error: go on without the value
    import(QStringLiteral("123,U1,Cr\u00e8me \u00e0 l\u2019ar\u00f4me,24,3.95\r\n124,U\u4e2d,Plain,1,1\r\n")
               .toUtf8());
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, UserCode, LongDescription FROM tblPluRetail WHERE Code <> "
                                  "'9999' ORDER BY Code14")),
              (QStringList{QStringLiteral("123|U1|Cr\u00e8me \u00e0 l\u2019ar\u00f4me"),
                           QStringLiteral("124|<null>|Plain")}));
    EXPECT_EQ(texts().value(0),
              QStringLiteral("The contents of line 2 field 2 of the input file had a conversion error!"));
}
