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

enum PharmacyOption : int { optQldPharmacyCode = 1, optConcessionPrice = 7, optPharmacyMiscPluCode = 11 };

// A code of at most this many characters may grow by a "9" when the miscellaneous code is taken.
constexpr int maxMiscCodeToGrow = 5;

const QStringList& pharmacyColumnNames() {
    static const QStringList names{QStringLiteral("Code"), QStringLiteral("UserCode"),
                                   QStringLiteral("Description"), QStringLiteral("PricingQty"),
                                   QStringLiteral("Price")};
    return names;
}

ImportTexts pharmacyTexts(const QString& path) {
    const QString& shortName = startup::programShortName;
    ImportTexts t;
    t.preparing = QStringLiteral("Preparing to import Qld Pharmacy Data . . .");
    t.importing = QStringLiteral("Importing Qld Pharmacy Data from file ");
    t.recordsWord = false;
    t.noDataText = QStringLiteral("Sorry, the Pharmacy Data File has no data!");
    t.noDataTitle = QStringLiteral("Error Importing Pharmacy Data");
    t.tooManyText =
        QStringLiteral("There have been 20 lines in the Qld Pharmacy Data File ") + path +
        QStringLiteral(" that couldn't be imported.  ") + shortName +
        QStringLiteral(" will cancel this import.  Please check the file before trying the import "
                       "again.");
    t.tooManyTitle = QStringLiteral("Errors Importing Pharmacy Data");
    t.questionTitle = QStringLiteral("Pharmacy Import Error");
    t.emptyQuestion = QStringLiteral("The file [") + path +
                      QStringLiteral("] holds no products.  Importing it will delete every product of the "
                                     "database.  Do you wish to continue?");
    t.emptyTitle = QStringLiteral("Database Import");
    t.unreadableStyle = platform::vbOKOnly;
    t.notFoundText = QStringLiteral(" cannot find the Qld Pharmacy Data File ");
    t.failedText = QStringLiteral("during Pharmacy Import.");
    t.failedLog = QStringLiteral("Error: Pharmacy import failed - Error ");
    return t;
}

void addPharmacyDepartment(dao::Database& db) {
    if (db.scalar(QStringLiteral("SELECT count(*) FROM tblDepartments WHERE DeptNum = 1")).toInt() > 0)
        return;
    db.Execute(
        QStringLiteral("INSERT INTO tblDepartments (DeptNum, [Group], DEPTDescription, ProgramAmountEntry, "
                       "Halo) VALUES (1, 1, ?, 1, 17)"),
        {QStringLiteral("Pharmacy")});
}

BuiltRow miscProductRow(const QString& code, const PharmacyOptions& options, const InsertFields& fields) {
    const QStringList texts{code,
                            code14Of(code),
                            QString(),
                            QStringLiteral("Miscellaneous Item"),
                            QStringLiteral("Misc Item ") + options.pharmacyCode,
                            QStringLiteral("1"),
                            QStringLiteral("0")};
    BuiltRow row;
    for (int i = 0; i < texts.size() && row.ok(); ++i)
        appendValue(texts[i], fields[i], 0, row);
    if (row.ok()) row.values << options.concessionPrice << qlonglong(1) << qlonglong(1);
    return row;
}

// The miscellaneous product; a code already taken grows by a "9" while it is short. A product that
// cannot be stored for another reason is left out, as the import always did.
void addMiscProduct(dao::Statement& insert, const PharmacyOptions& options, const InsertFields& fields) {
    for (QString code = options.miscCode;; code += u'9') {
        const BuiltRow row = miscProductRow(code, options, fields);
        if (!row.ok()) return;
        try {
            insert.execute(row.values);
            return;
        } catch (const fs::RuntimeError& e) {
            if (e.number() == dao::errc::RequiredField) return;
            if (e.number() != dao::errc::DuplicateKey) throw;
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

bool importPharmacy(const ImportFile& file, const ImportTexts& texts) {
    auto& db = database::dbWorking;
    const InsertFields fields = insertFieldsOf(pharmacyInsertFields(), fieldTypesOf(db, productTable));
    const PharmacyOptions options = pharmacyOptions();
    dao::Transaction transaction(database::dbWorkspace);
    addPharmacyDepartment(db);
    db.Execute(QStringLiteral("DELETE * FROM tblPluRetail"));
    dao::Statement insert = db.Prepare(insertStatement(productTable, pharmacyInsertFields()));
    const auto build = [&](const CsvRecord& r) { return buildPharmacyRow(r, options, fields); };
    if (!runImportPass(file, texts, build, insert, pharmacyColumnNames())) return false;
    addMiscProduct(insert, options, fields);
    transaction.commit();
    return true;
}

} // namespace

PharmacyOptions pharmacyOptions() {
    PharmacyOptions o;
    o.pharmacyCode = startup::getConfig(optQldPharmacyCode).toString();
    o.concessionPrice = startup::getConfig(optConcessionPrice).toDouble();
    o.miscCode = startup::getConfig(optPharmacyMiscPluCode).toString();
    return o;
}

QStringList pharmacyInsertFields() {
    return {QStringLiteral("Code"),         QStringLiteral("Code14"),
            QStringLiteral("UserCode"),     QStringLiteral("LongDescription"),
            QStringLiteral("Description1"), QStringLiteral("PricingQty"),
            QStringLiteral("Price1"),       QStringLiteral("Price2"),
            QStringLiteral("DeptNum"),      QStringLiteral("ProgramAmountEntry")};
}

BuiltRow buildPharmacyRow(const CsvRecord& record, const PharmacyOptions& options,
                          const InsertFields& fields) {
    const auto type = [&](int i) { return fields[i]; };
    const QString code = record.field(0);
    const QString description = record.field(2);
    BuiltRow row;
    appendValue(code, type(0), 0, row);
    if (row.ok()) appendValue(code14Of(code), type(1), 0, row);
    if (row.ok()) appendValue(record.field(1), type(2), 1, row);
    if (row.ok()) appendValue(description, type(3), 2, row);
    if (row.ok()) appendValue(description.left(9) + u' ' + options.pharmacyCode, type(4), 2, row);
    if (row.ok()) appendValue(record.field(3), type(5), 3, row);
    if (row.ok()) appendValue(record.field(4), type(6), 4, row);
    if (row.ok()) row.values << options.concessionPrice << qlonglong(1) << qlonglong(3);
    return row;
}

void mnuImportQldPharmacyData_Click() {
    FS_SUB("mnuImportQldPharmacyData_Click");
    const QString& shortName = startup::programShortName;
    ImportCommand command;
    command.dialogTitle = QStringLiteral("Open Qld Pharmacy Data File");
    command.dialogFolder = startup::programFolder;
    command.proposedName = QStringLiteral("Pharmacy.txt");
    command.filter = fileFilter(QStringLiteral("Text Files"), {QStringLiteral("txt")});
    command.logCancel = true;
    command.texts = pharmacyTexts;
    command.import = importPharmacy;
    command.succeeded = [&](const ImportFile& file) {
        platform::prompter().msgBox(shortName +
                                        QStringLiteral(" database successfully updated from Qld Pharmacy "
                                                       "Data File."),
                                    platform::vbInformation, QStringLiteral("Database Import"));
        startup::LogNonCommsMessage(QStringLiteral("Info: Successfully imported ") +
                                    QString::number(file.records()) + QStringLiteral(" Product records."));
    };
    runImportCommand(command);
}

} // namespace datafiles
