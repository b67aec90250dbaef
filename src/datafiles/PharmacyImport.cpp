/*
 * Replaces the whole product table with the products of a pharmacy text file. The click handler
 * describes the import in an ImportCommand; importPharmacy then empties the table, lets
 * runImportPass feed the lines to storePharmacyLine, adds one miscellaneous product and commits.
 * Everything from the emptying on is in one transaction, so an import that ends early keeps the
 * old products. Names, field types, texts and values are matched by position throughout, in the
 * order set by pharmacyInsertFields.
 */
#include "datafiles/PharmacyImport.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "datafiles/ProductCsv.h"
#include "platform/Prompter.h"

namespace datafiles {

namespace {

const QString productTable = QStringLiteral("tblPluRetail");

// A code of at most this many characters may grow by a "9" when the miscellaneous code is taken.
constexpr int maxMiscCodeToGrow = 5;

ImportTexts pharmacyTexts(const QString& path) {
    (void)path; // the pharmacy's messages name no file
    ImportTexts t;
    t.preparing = QStringLiteral("Preparing to import Qld Pharmacy Data . . .");
    t.importing = QStringLiteral("Importing Qld Pharmacy Data from file ");
    t.recordsWord = false;
    t.noDataText = QStringLiteral("Sorry, the Pharmacy Data File has no data!");
    t.noDataTitle = QStringLiteral("Error Importing Pharmacy Data");
    t.unreadableStyle = platform::vbOKOnly;
    t.notFoundText = QStringLiteral(" cannot find the Qld Pharmacy Data File ");
    t.failedText = QStringLiteral("during Pharmacy Import.");
    t.failedLog = QStringLiteral("Error: Pharmacy import failed - Error ");
    return t;
}

// The question at a value that cannot be stored: true for OK, which goes on without it.
bool goOnAfterConversionError(int line, int inputField) {
    // Any answer other than OK counts as a cancel.
    return platform::prompter().msgBox(
               QStringLiteral("The contents of line %1 field %2 of the input file had a "
                              "conversion error!")
                   .arg(line)
                   .arg(inputField),
               platform::vbOKCancel + platform::vbExclamation,
               QStringLiteral("Pharmacy Data Import")) == platform::vbOK;
}

// One line of the file as a product. A value that cannot be stored is asked about: OK leaves it unset
// (the field keeps the table's default), Cancel ends the import; a product that cannot be saved (its
// code already stored, for example) is asked about too, and OK drops the line.
LineResult storePharmacyLine(const CsvRecord& record, const PharmacyOptions& options,
                             const InsertFields& fields, platform::dao::Statement& insert) {
    // names and values grow in step, so a value that is left out takes its column name with it.
    const QStringList allNames = pharmacyInsertFields();
    QStringList names;
    QVariantList values;
    const QList<PharmacyText> texts = pharmacyLineTexts(record, options);
    for (int i = 0; i < texts.size(); ++i) {
        // The same index serves the text, the column name and the field type. The question,
        // however, names the field of the input file: a problem with Code or with Code14 is shown
        // as field 1.
        const FieldValue v = convertForField(texts[i].text, fields[i]);
        if (v.ok()) {
            names << allNames[i];
            values << v.value;
        } else if (!goOnAfterConversionError(record.line, texts[i].inputField)) {
            return {LineResult::Cancelled, {}};
        }
    }
    // The columns after the texts have no input field: Price2 gets the concession price, DeptNum
    // is 1 and ProgramAmountEntry is 3, in the order of the remaining names.
    names << allNames.mid(int(texts.size()));
    values << options.concessionPrice << qlonglong(1) << qlonglong(3);
    try {
        // The prepared statement expects a value for every column. When one was left out, a
        // statement with the shorter column list is made for this line, because binding Null
        // instead would override the table's default.
        if (names.size() == allNames.size())
            insert.execute(values);
        else
            database::dbWorking.Execute(insertStatement(productTable, names), values);
    } catch (const base::RuntimeError& e) {
        // Only a refusal of the row itself is put to the user; other errors go on up and end the
        // import.
        if (!isStoreRefusal(e.number())) throw;
        // The refusal concerns the product as a whole, so the question always gives field 1, the
        // code.
        if (!goOnAfterConversionError(record.line, 1)) return {LineResult::Cancelled, {}};
        return {LineResult::Dropped, {}};
    }
    return {};
}

void addPharmacyDepartment(platform::dao::Database& db) {
    // The imported products are all stored with DeptNum 1, so that department has to exist. One
    // that is already there is kept as it is, whatever its description.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM tblDepartments WHERE DeptNum = 1")).toInt() > 0)
        return;
    db.Execute(
        QStringLiteral("INSERT INTO tblDepartments (DeptNum, [Group], DEPTDescription, ProgramAmountEntry, "
                       "Halo) VALUES (1, 1, ?, 1, 17)"),
        {QStringLiteral("Pharmacy")});
}

// Follows the column order of pharmacyInsertFields: seven texts, then Price2, DeptNum and
// ProgramAmountEntry. The last is 1 here, where the lines of the file get 3.
BuiltRow miscProductRow(const QString& code, const PharmacyOptions& options, const InsertFields& fields) {
    const QStringList texts{code,
                            code14Of(code),
                            QString(),
                            QStringLiteral("Miscellaneous Item"),
                            QStringLiteral("Misc Item ") + options.pharmacyCode,
                            QStringLiteral("1"),
                            QStringLiteral("0")};
    BuiltRow row;
    // Stops at the first text that does not convert; the row is then not ok and addMiscProduct
    // gives up without a message.
    for (int i = 0; i < texts.size() && row.ok(); ++i)
        appendValue(texts[i], fields[i], 0, row);
    if (row.ok()) row.values << options.concessionPrice << qlonglong(1) << qlonglong(1);
    return row;
}

// The miscellaneous product; a code already taken grows by a "9" while it is short, and the user is
// told to add it by hand when it can grow no more. A product that cannot be stored for another reason
// is left out unreported, and the import goes on.
void addMiscProduct(platform::dao::Statement& insert, const PharmacyOptions& options,
                    const InsertFields& fields) {
    // With a configured code "9999" that is taken, "99999" and then "999999" are tried. The length
    // is checked after the attempt, so a code of five characters may still grow to six, and one
    // that starts with six or more is tried just once.
    for (QString code = options.miscCode;; code += u'9') {
        const BuiltRow row = miscProductRow(code, options, fields);
        if (!row.ok()) return;
        try {
            insert.execute(row.values);
            return;
        } catch (const base::RuntimeError& e) {
            // Only a duplicate key is worth another try, since a longer code would not cure any
            // other error.
            if (e.number() != platform::dao::errc::DuplicateKey) return;
        }
        if (code.size() > maxMiscCodeToGrow) {
            platform::prompter().msgBox(
                QStringLiteral("Unable to create a miscellaneous PLU.  Please add this "
                               "manually to the products table."),
                platform::vbInformation, QStringLiteral("Error creating PLU"));
            return;
        }
    }
}

// Department 1 is added before the transaction: it stays when the rest is rolled back.
std::optional<ImportOutcome> importPharmacy(const ImportFile& file, const ImportTexts& texts) {
    auto& db = database::dbWorking;
    // The types are looked up once, in the order of the insert columns, and shared by all lines
    // and the miscellaneous product.
    const InsertFields fields = insertFieldsOf(pharmacyInsertFields(), fieldTypesOf(db, productTable));
    const PharmacyOptions options = pharmacyOptions();
    addPharmacyDepartment(db);
    platform::dao::Transaction transaction(database::dbWorkspace);
    // Emptied inside the transaction, so the old products come back if the function leaves before
    // the commit.
    db.Execute(QStringLiteral("DELETE * FROM tblPluRetail"));
    // Prepared once for the full column list and reused for each complete line and for the
    // miscellaneous product.
    platform::dao::Statement insert = db.Prepare(insertStatement(productTable, pharmacyInsertFields()));
    const auto store = [&](const CsvRecord& r) { return storePharmacyLine(r, options, fields, insert); };
    const auto outcome = runImportPass(file, texts, store);
    // Without an outcome the function leaves before the commit and the transaction undoes the
    // emptying and the inserts. An outcome that stopped short of the end of the file still goes on
    // to the commit, which is why the command has a message for a partly updated database.
    if (!outcome) return std::nullopt;
    // Comes after the lines of the file, so a product in the file that uses the miscellaneous code
    // keeps it and the miscellaneous product has to take a longer one.
    addMiscProduct(insert, options, fields);
    transaction.commit();
    return outcome;
}

} // namespace

PharmacyOptions pharmacyOptions() {
    PharmacyOptions o;
    o.pharmacyCode = base::getConfig(base::cfgQldPharmacyCode).toString();
    o.concessionPrice = base::getConfig(base::cfgConcessionPrice).toDouble();
    o.miscCode = base::getConfig(base::cfgPharmacyMiscPluCode).toString();
    return o;
}

// The order is relied on elsewhere: the first seven columns pair with the texts of
// pharmacyLineTexts and miscProductRow, and the last three with the constants those callers
// append. A new column needs its value at the same position in both.
QStringList pharmacyInsertFields() {
    return {QStringLiteral("Code"),         QStringLiteral("Code14"),
            QStringLiteral("UserCode"),     QStringLiteral("LongDescription"),
            QStringLiteral("Description1"), QStringLiteral("PricingQty"),
            QStringLiteral("Price1"),       QStringLiteral("Price2"),
            QStringLiteral("DeptNum"),      QStringLiteral("ProgramAmountEntry")};
}

QList<PharmacyText> pharmacyLineTexts(const CsvRecord& record, const PharmacyOptions& options) {
    const QString code = record.field(0);
    const QString description = record.field(2);
    return {{code, 1},
            {code14Of(code), 1},
            {record.field(1), 2},
            {description, 3},
            {description.left(9) + u' ' + options.pharmacyCode, 3},
            {record.field(3), 4},
            {record.field(4), 5}};
}

void mnuImportQldPharmacyData_Click() {
    FS_SUB("mnuImportQldPharmacyData_Click");
    const QString& shortName = base::programShortName;
    ImportCommand command;
    command.dialogTitle = QStringLiteral("Open Qld Pharmacy Data File");
    command.dialogFolder = base::programFolder;
    command.proposedName = QStringLiteral("Pharmacy.txt");
    command.filter = fileFilter(QStringLiteral("Text Files"), {QStringLiteral("txt")});
    command.logCancel = true;
    command.texts = pharmacyTexts;
    command.import = importPharmacy;
    // Captures by reference, which holds because the command is run before this function returns.
    command.succeeded = [&](const ImportFile& file, const ImportOutcome& outcome) {
        if (outcome.readToTheEnd()) {
            platform::prompter().msgBox(shortName + QStringLiteral(" database successfully updated from Qld "
                                                                   "Pharmacy Data File."),
                                        platform::vbInformation, QStringLiteral("Database Import"));
            database::LogNonCommsMessage(QStringLiteral("Info: Successfully imported ") +
                                         QString::number(file.records()) +
                                         QStringLiteral(" Product records."));
            return;
        }
        // The lines read before the stop have been committed by now, so both the message and the
        // log speak of a partial import and add where the reading stopped.
        platform::prompter().msgBox(
            shortName + QStringLiteral(" database partly updated from Qld Pharmacy Data File") +
                stoppedReadingText(outcome),
            platform::vbExclamation, QStringLiteral("Database Import"));
        database::LogNonCommsMessage(QStringLiteral("Info: Qld Pharmacy Data partly imported") +
                                     stoppedReadingText(outcome));
    };
    runImportCommand(command);
}

} // namespace datafiles
