// RAM image files: their names, their lines, the import into a register, and their deletion.
#include "datafiles/RamImageFiles.h"
#include "datafiles_helpers.h"

#include "database/CommsLog.h"
#include "registers/RegSelect.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace datafiles;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

// A name is judged first, and its fields are compared only as far as that verdict makes them
// meaningful.
TEST(RamImageNames, ReadTypeAndRegisterByPositionInEitherCase) {
    struct Case {
        const char* name;
        AreName::Check check;
        int type;
        const char* regno;
    };
    // The name is read by position: "XT", four type digits, "R", the register number and a closing
    // ".ARE". "0370" reads as 370. In "XT0870R192.168.1.20.ARE" only the last four characters are
    // taken off, so the number keeps its own dots, and "XT0370R.ARE" passes with an empty number.
    const Case cases[] = {
        {"XT0370R000001.ARE", AreName::Ok, 370, "000001"},
        {"xt0370r000001.are", AreName::Ok, 370, "000001"},
        {"XT0870R192.168.1.20.ARE", AreName::Ok, 870, "192.168.1.20"},
        {"XT0370R0.ARE", AreName::Ok, 370, "0"},
        {"XT0370R.ARE", AreName::Ok, 370, ""},
        {"XT037AR000001.ARE", AreName::BadType, 0, "000001"},
        {"XT0370R00\xdf"
         "001.ARE",
         AreName::Ok, 370,
         "00\xdf"
         "001"}, // a letter that upper-cases to two
        {"XT0370R000001.TXT", AreName::NotAnExportFile, 0, ""},
        {"XY0370R000001.ARE", AreName::NotAnExportFile, 0, ""},
        {"XT03700000001.ARE", AreName::NotAnExportFile, 0, ""},
        {"XT0370RARE", AreName::NotAnExportFile, 0, ""}, // too short to hold ".ARE" after the "R"
        {"XT", AreName::NotAnExportFile, 0, ""},
        {"", AreName::NotAnExportFile, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The byte \xdf becomes one Latin-1 letter whose upper case is "SS". The expected number
        // still holds the single letter, so upper-casing the number, or cutting at positions
        // counted in an upper-cased name, would fail that case.
        const AreName are = readAreName(QLatin1String(c.name));
        EXPECT_EQ(are.check, c.check);
        if (c.check == AreName::Ok) {
            EXPECT_EQ(are.type, c.type);
        }
        // A bad type does not lose the register number: "XT037AR000001.ARE" still gives 000001.
        if (c.check != AreName::NotAnExportFile) {
            EXPECT_EQ(are.regno, QLatin1String(c.regno));
        }
    }
    // A type can be accepted and still have no logo: 5899 passes with width 0. The import stores
    // this width in RegisterLogoWidth, where the import tests below find it again.
    EXPECT_TRUE(isAcceptedRamImageType(5899));
    EXPECT_FALSE(isAcceptedRamImageType(999));
    EXPECT_EQ(logoWidthForType(5899), 0);
    EXPECT_EQ(logoWidthForType(160), 30);
    EXPECT_EQ(logoWidthForType(370), 21);
}

// A line that cannot be saved is skipped and the next one read; a line that cannot be split refuses the
// file whole, before anything is stored.
TEST(RamImageLines, ALineThatCannotBeSavedIsSkipped) {
    using P = RamLineProblem;
    // The skipped line numbers count from 1. Skipped and kept lines need not add up to the lines
    // of the file, since an empty line is in neither.
    struct Case {
        QByteArray bytes;
        QList<int> skipped; // lines
        P::Kind firstSkipped;
        int lines; // kept
    };
    // The cap itself is still allowed. The case beyond it adds two digits, not one, so that the
    // count stays even and only the length can be the reason for the refusal.
    const QByteArray atCap = "0,370,\"" + QByteArray(maxRamRecordHexChars, 'A') + "\"";
    const Case cases[] = {
        {"0,370,\"0A0B\"\r\n12,999,\"0a0b0c\"\r\n", {}, P::None, 2},
        {"0,370,\"0A0B\"\n1,370,\"FF\"", {}, P::None, 2},
        {atCap + "\r\n", {}, P::None, 1},
        {"0,370,\"" + QByteArray(maxRamRecordHexChars + 2, 'A') + "\"\r\n1,370,\"0A\"\r\n",
         {1},
         P::BadData,
         1},
        {"0,370,\"0A\"\r\n0,370,\"0B\"\r\n", {2}, P::RepeatedRecordNumber, 1},
        {"0,370,\"0G\"\r\n0,370,\"0B\"\r\n", {1}, P::BadData, 1}, // the number of a skipped row is free
        {"1.5,370,\"0A\"\r\n", {1}, P::BadRecordNumber, 0},
        {"-1,370,\"0A\"\r\n", {1}, P::BadRecordNumber, 0},
        {",370,\"0A\"\r\n", {1}, P::BadRecordNumber, 0},
        {"0,370,\"0A0\"\r\n", {1}, P::BadData, 0},
        {"0,370\r\n", {1}, P::BadData, 0},
        {"0,370,\"0A\"\r\n\r\n", {}, P::None, 1}, // an empty last line holds nothing
        {"\r\n0,370,\"0A\"\r\n\r\n\r\n1,370,\"0B\"", {}, P::None, 2},
        {"\xef\xbb\xbf"
         "0,370,\"0A\"\r\n",
         {},
         P::None,
         1}, // saved as UTF-8 with its mark
        {"", {}, P::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(40).toStdString());
        const RamImage image = readRamImage(c.bytes);
        // Skipped lines do not make a file unreadable, even when no line is left, and neither does
        // an empty file.
        EXPECT_EQ(image.unreadable.kind, P::None);
        QList<int> skipped;
        for (const P& p : image.skipped)
            skipped << p.line;
        EXPECT_EQ(skipped, c.skipped);
        // QList::value gives a default-built problem for an empty list, so the cases without
        // skipped lines compare that problem's kind with None.
        EXPECT_EQ(image.skipped.value(0).kind, c.firstSkipped);
        EXPECT_EQ(image.lines.size(), c.lines);
    }
    // The digits are kept in upper case, however the file spells them.
    EXPECT_EQ(readRamImage("12,999,\"0a0b0c\"").lines.value(0).data, QStringLiteral("0A0B0C"));

    const RamImage unreadable = readRamImage("0,370,\"0A\"\r\n1,2,\"0B\r\n2,370,\"0C\"\r\n");
    EXPECT_EQ(unreadable.unreadable.kind, P::Unreadable);
    EXPECT_EQ(unreadable.unreadable.line, 2);
    EXPECT_TRUE(unreadable.lines.isEmpty());
}

namespace {

// Runs the import command on scripted answers and reads the tables back as text. addRegister fills
// the three tables that an import replaces or clears, so that image, registerRow and a count of
// FreeKey show whether an old register was replaced or left alone.
class RamImageImport : public ::testing::Test, public DataFilesFixture {
protected:
    QString imageFile(const QString& name, const QByteArray& bytes) {
        dir.write(name, bytes);
        return dir.file(name);
    }
    // The old values are ones an import does not write: 'OLD' is not hexadecimal, and the baud
    // rate 38400 differs from the 19200 that new settings get. Finding them afterwards means the
    // register was not touched.
    void addRegister(const QString& regno, int type) {
        exec(QStringLiteral(
                 "INSERT INTO RegisterParameters (RegisterNumber, RegType, RegisterName, RegisterBaudRate) "
                 "VALUES (?, ?, 'Bar', 38400)"),
             {regno, type});
        exec(QStringLiteral(
                 "INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) VALUES (?, 0, ?, 'OLD')"),
             {regno, type});
        exec(QStringLiteral("INSERT INTO FreeKey (RegisterNumber, KeyNumber, KeyValue) VALUES (?, 1, 256)"),
             {regno});
    }
    // The order is fixed in the query because the tests compare whole lists. Each record comes
    // back as one string, such as 0|370|0A0B.
    QStringList image(const QString& regno) {
        return rows(
            QStringLiteral("SELECT RecordNumber, RegType, data FROM allram WHERE RegisterNumber = ? ORDER BY "
                           "RecordNumber"),
            {regno});
    }
    // The tests rely on this column order: RegisterLogoWidth is field 8 counted from 0, and a null
    // column reads as <null>.
    QStringList registerRow(const QString& regno) {
        return rows(
            QStringLiteral("SELECT RegType, RegisterName, RegisterPort, RegisterBaudRate, RegisterParity, "
                           "RegisterDataBits, RegisterStopBits, RegisterModified, RegisterLogoWidth, "
                           "RegisterCommsLog, RegisterCommsRetries, RegisterModemNumber FROM "
                           "RegisterParameters WHERE RegisterNumber = ?"),
            {regno});
    }
    // Gives the titles in the order asked. Only input boxes are marked; the file dialog's title
    // stands bare, like that of a message box.
    QStringList asked() const {
        QStringList out;
        for (const auto& a : prompts.asked())
            out << (a.kind == platform::ScriptedPrompter::Kind::InputBox ? QStringLiteral("input: ") + a.title
                                                                         : a.title);
        return out;
    }
};

} // namespace

// The type in the file name overrules the types in the lines: the second line says 370, yet both
// records and the register row end up as 5899.
TEST_F(RamImageImport, ReplacesTheRegisterWithTheFileAndNewCommsSettings) {
    addRegister(QStringLiteral("000001"), 370);
    // No answer is scripted for the register number box, and the import goes on with 000001 from
    // the file name.
    prompts.answerFile(
        imageFile(QStringLiteral("xt5899r000001.are"), "0,5899,\"0A0B\"\r\n12,370,\"0A0B0C\"\r\n"));
    prompts.answerMsg(vbYes); // the register exists
    mnuImportAllRam_Click();

    // Record numbers are stored as the file gives them, gaps included: 0 and 12, not 0 and 1.
    EXPECT_EQ(image(QStringLiteral("000001")),
              (QStringList{QStringLiteral("0|5899|0A0B"), QStringLiteral("12|5899|0A0B0C")}));
    // Nothing of the old settings survives: the name Bar and 38400 baud give way to the import's
    // own values. The 0 after -1 is the logo width for type 5899.
    EXPECT_EQ(registerRow(QStringLiteral("000001")),
              QStringList{QStringLiteral("5899|Register 000001|1|19200|Odd|7|1|-1|0|Yes|2|<null>")});
    // The free keys belonged to the replaced register and go with it.
    EXPECT_EQ(count(QStringLiteral("FreeKey")), 0);
    // The question about replacing comes after the register number is settled, because only then
    // is it known which register would be lost.
    EXPECT_EQ(asked(), (QStringList{QStringLiteral("Open Palquin Files"),
                                    QStringLiteral("input: Select ECR Number for "
                                                   "AllRam Import"),
                                    QStringLiteral("Import All RAM Data"), QStringLiteral("Import Result")}));
    EXPECT_EQ(texts().last(),
              QStringLiteral("AllRam Data for register 000001 successfully imported from file ") +
                  dir.file(QStringLiteral("xt5899r000001.are")) + QStringLiteral(" (2 records)."));
    EXPECT_EQ(registers::lastRegisterNumberUsed, QStringLiteral("000001"));
    EXPECT_FALSE(database::commsLogOpen);
}

// A line that cannot be saved is skipped and the import goes on: an empty last line says nothing, a
// line with a record that is lost is named in the result.
TEST_F(RamImageImport, ALineThatCannotBeSavedIsSkippedAndTheImportGoesOn) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString told; // after the result's first sentence
    } cases[] = {
        {"an empty last line", "0,370,\"0A0B\"\r\n12,370,\"0C\"\r\n\r\n", QString()},
        {"a repeated record number", "0,370,\"0A0B\"\r\n0,370,\"FF\"\r\n12,370,\"0C\"\r\n",
         QStringLiteral("\r\n\r\nThe data on the following lines could not be imported\r\n\r\nLines: 2 "
                        "\r\n\r\nLine 2, field 1: the record number came before")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these deletions the register of the first pass would still exist in the second,
        // and the import would ask to replace it, for which no answer is scripted.
        exec(QStringLiteral("DELETE FROM allram"));
        exec(QStringLiteral("DELETE FROM RegisterParameters"));
        prompts.clear();
        prompts.answerFile(imageFile(QStringLiteral("XT0370R000001.ARE"), c.bytes));
        mnuImportAllRam_Click();
        EXPECT_EQ(image(QStringLiteral("000001")),
                  (QStringList{QStringLiteral("0|370|0A0B"), QStringLiteral("12|370|0C")}));
        EXPECT_EQ(titles().last(), QStringLiteral("Import Result"));
        // The count is of the records stored, not of the lines: the second file has three lines
        // and reports 2.
        EXPECT_EQ(texts().last(),
                  QStringLiteral("AllRam Data for register 000001 successfully imported from file ") +
                      dir.file(QStringLiteral("XT0370R000001.ARE")) + QStringLiteral(" (2 records).") +
                      c.told);
    }
}

TEST_F(RamImageImport, ARetargetedImageGoesToTheTypedRegister) {
    const QString file = imageFile(QStringLiteral("XT0870R192.168.1.20.ARE"), "0,870,\"FF\"\r\n");
    prompts.answerFile(file);
    prompts.answerInput(QStringLiteral("192.168.1.21"));
    mnuImportAllRam_Click();
    // An address typed in place of another address is the same kind of number, so no confirmation
    // is scripted for it.
    EXPECT_EQ(image(QStringLiteral("192.168.1.21")), QStringList{QStringLiteral("0|870|FF")});
    EXPECT_EQ(registerRow(QStringLiteral("192.168.1.21")).value(0).section(u'|', 8, 8), QStringLiteral("30"));

    // Another kind of register number asks first; No asks for the number again.
    prompts.clear();
    prompts.answerFile(file);
    // The answers are used in this order: 5 is a plain number where the file has an address, so
    // the import asks, and No leads back to the box; abc is refused with an error to acknowledge;
    // 6 brings the question again and Yes accepts it.
    prompts.answerInput(QStringLiteral("5"));
    prompts.answerMsg(vbNo);
    prompts.answerInput(QStringLiteral("abc"));
    prompts.answerMsg(vbOK);
    prompts.answerInput(QStringLiteral("6"));
    prompts.answerMsg(vbYes);
    mnuImportAllRam_Click();
    // The typed 6 is stored as the six-digit 000006, so the check that nothing was kept for the
    // refused 5 has to look for 000005.
    EXPECT_EQ(image(QStringLiteral("000006")), QStringList{QStringLiteral("0|870|FF")});
    EXPECT_EQ(count(QStringLiteral("allram"), QStringLiteral("RegisterNumber = '000005'")), 0);
    EXPECT_EQ(titles().mid(0, 3),
              (QStringList{QStringLiteral("Import All Ram"), QStringLiteral("Entry Error"),
                           QStringLiteral("Import All Ram")}));
}

TEST_F(RamImageImport, RefusalsAndBadFilesLeaveTheRegisterAsItWas) {
    addRegister(QStringLiteral("000001"), 370);
    // Image and settings are joined in one list, so a single comparison after each case covers
    // both.
    const QStringList before = image(QStringLiteral("000001")) + registerRow(QStringLiteral("000001"));
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<int> answers; // message boxes in order
        bool cancelInput;
        const char* lastTitle;
        const char* told = ""; // in the last message
    };
    // The scripted answers show how far each import gets. The last three rows need none, because
    // the type or the file name is refused before the question about the existing register. The
    // rows with vbYes are confirmed first and fail on the content of the file.
    const Case cases[] = {
        {"XT0370R000001.ARE", "0,370,\"0A\"\r\n", {vbNo}, false, "Import All RAM Data"},
        {"XT0370R000001.ARE", "0,370,\"0A\"\r\n", {}, true, ""},
        {"XT0370R000001.ARE",
         "0,370,\"0A\"\r\n1,370,\"0A0\r\n",
         {vbYes},
         false,
         "Error Importing AllRam",
         "It may not be a valid Palquin AllRam Import.\r\n\r\nLine 2: the line cannot be read"},
        // Every line bad: the file is refused naming its first bad line, not told as an empty one.
        {"XT0370R000001.ARE",
         "0,370,\"0A0\"\r\n\r\n",
         {vbYes},
         false,
         "Error Importing AllRam",
         "It may not be a valid Palquin AllRam Import.\r\n\r\nLine 1, field 3: the record is not an even "
         "count of hexadecimal digits"},
        {"XT0370R000001.ARE", "", {vbYes}, false, "Error Importing AllRam", " was empty!"},
        {"XT0999R000001.ARE", "0,999,\"0A\"\r\n", {}, false, "Import Failure"},
        {"XT037AR000001.ARE", "0,370,\"0A\"\r\n", {}, false, "Error Opening Import File"},
        {"PALQUINPRODUCTS.ARE", "0,370,\"0A\"\r\n", {}, false, "File Selection Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (" " + c.bytes.left(30)).toStdString());
        prompts.clear();
        prompts.answerFile(imageFile(QLatin1String(c.name), c.bytes));
        if (c.cancelInput) prompts.answerInput(QString(), false);
        for (int a : c.answers)
            prompts.answerMsg(a);
        mnuImportAllRam_Click();
        // The register is added once for all the cases, so a case that changed it would make the
        // later ones fail too.
        EXPECT_EQ(image(QStringLiteral("000001")) + registerRow(QStringLiteral("000001")), before);
        EXPECT_EQ(count(QStringLiteral("FreeKey")), 1);
        // A cancelled input is told apart by its text, so the title in that row of the table is
        // not compared.
        if (c.cancelInput)
            EXPECT_EQ(texts().last(),
                      QStringLiteral("All Ram Import cancelled. Either the Register Number was blank "
                                     "or you selected Cancel."));
        else
            EXPECT_EQ(titles().last(), QLatin1String(c.lastTitle));
        EXPECT_TRUE(texts().value(texts().size() - 1).contains(QLatin1String(c.told)))
            << texts().value(texts().size() - 1).toStdString();
        // The communications log must be closed on the refused paths as well as after a successful
        // import.
        EXPECT_FALSE(database::commsLogOpen);
        QFile::remove(dir.file(QLatin1String(c.name)));
    }
}

// A row the database refuses ends the import with the register as it was, its all-files dump included.
TEST_F(RamImageImport, ARefusedRowLeavesTheRegisterAndItsDump) {
    addRegister(QStringLiteral("000001"), 370);
    dir.write(QStringLiteral("Suck000001.txt"), "the dump");
    const QStringList before = image(QStringLiteral("000001")) + registerRow(QStringLiteral("000001"));
    // The trigger lets record 0 pass and refuses record 12, the file's second row. The failure
    // thus comes part way through the new image, and finding the old one afterwards shows that the
    // whole import was undone.
    exec(QStringLiteral("CREATE TRIGGER refuseRecord12 BEFORE INSERT ON allram WHEN NEW.RecordNumber = 12 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    prompts.answerFile(imageFile(QStringLiteral("XT0370R000001.ARE"), "0,370,\"0A\"\r\n12,370,\"0B\"\r\n"));
    prompts.answerMsg(vbYes); // the register exists
    mnuImportAllRam_Click();

    // Only the start is compared, since the error's own details follow the bracket.
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("Palquin encountered an error (")))
        << texts().last().toStdString();
    EXPECT_EQ(image(QStringLiteral("000001")) + registerRow(QStringLiteral("000001")), before);
    EXPECT_EQ(count(QStringLiteral("FreeKey")), 1);
    EXPECT_EQ(dir.read(QStringLiteral("Suck000001.txt")), QByteArray("the dump"));
    // Listing by pattern also shows that no renamed or temporary copy of the dump is left beside
    // it.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Suck*")}),
              QStringList{QStringLiteral("Suck000001.txt")});
}

TEST_F(RamImageImport, DeletionTakesEitherLetterCase) {
    // The confirmation comes before the search, so it is answered even when there is nothing to
    // delete.
    prompts.answerMsg(vbOK);
    mnuDeleteAllRamExports_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("There were no AllRam Export Files to delete."));

    // The two exports differ in the case of name and extension, so a case-sensitive match would
    // leave one of them behind. The csv file must survive.
    for (const char* name : {"XT0370R000001.ARE", "xt0370r000002.are", "keep.csv"})
        dir.write(QLatin1String(name), "x");
    prompts.clear();
    // Cancel must leave the files in place; the next run then deletes the same ones.
    prompts.answerMsg(platform::vbCancel);
    mnuDeleteAllRamExports_Click();
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("XT0370R000001.ARE"))));

    prompts.clear();
    prompts.answerMsg(vbOK);
    mnuDeleteAllRamExports_Click();
    EXPECT_EQ(texts().last(), QStringLiteral("ALL AllRam Export Files have been deleted."));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("XT0370R000001.ARE"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("xt0370r000002.are"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("keep.csv"))));
}
