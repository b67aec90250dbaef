/*
 * Moves product data between tblPluRetail and a CSV file, with one column list supplying the
 * headers, fields and value rules for both directions. Export hands a layout made from that list
 * to the shared CSV writer. Import builds a row from each record, adds a few derived fields and
 * stores it, inside one transaction per pass. A plain import makes one pass; a scale import goes
 * through the same file twice and changes the codes the second time. The scale command selects
 * this through a shared flag that it sets before running the ordinary import command.
 */
#include "datafiles/ProductCsv.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/NonCommsLog.h"
#include "database/Session.h"
#include "datafiles/CsvExport.h"
#include "link/LinkWait.h"
#include "platform/Prompter.h"
#include "runstate/Progress.h"

#include <cmath>

namespace datafiles {

namespace {

// The DELETE statement in importProducts spells this table name out, so a change here has to be
// made there too.
const QString productTable = QStringLiteral("tblPluRetail");

// A department number "greater than 0 and less than 100".
const double aboveZero = std::nextafter(0.0, 1.0);
// nextafter steps to the neighbouring double, which lets the open range be given as two closed
// bounds: 99.5 lies within them, 100 does not.
const double belowHundred = std::nextafter(100.0, 0.0);

// The order here is the order of the file and of the stored values. Code has to stay first,
// because buildProductRow changes and reads field 0 as the code.
QList<ColumnRule> makeProductColumns() {
    using K = ColumnRule;
    QList<ColumnRule> c;
    c << ColumnRule{"Code", "Code"};
    c << ColumnRule{"Dept", "DeptNum", K::InRangeOnly, 1, aboveZero, belowHundred};
    static const char* const descriptions[] = {"Description1", "Description2", "Description3", "Description4",
                                               "Description5", "Description6", "Description7"};
    static const char* const displays[] = {"DisplayDesc1", "DisplayDesc2", "DisplayDesc3", "DisplayDesc4",
                                           "DisplayDesc5", "DisplayDesc6", "DisplayDesc7"};
    static const char* const prices[] = {"Price1", "Price2", "Price3", "Price4",
                                         "Price5", "Price6", "Price7"};
    static const char* const points[] = {"Points1", "Points2", "Points3", "Points4",
                                         "Points5", "Points6", "Points7"};
    static const char* const pints[] = {"PintPrice1", "PintPrice2", "PintPrice3", "PintPrice4",
                                        "PintPrice5", "PintPrice6", "PintPrice7"};
    // The repeated fields are grouped by kind, not by level: Code and Dept are followed by seven
    // descriptions, seven display texts and then the prices, so Price3 is column 19.
    for (const char* f : descriptions)
        c << ColumnRule{f, f};
    for (const char* f : displays)
        c << ColumnRule{f, f};
    for (const char* f : prices)
        c << ColumnRule{f, f, K::EmptyGives, 0};
    for (const char* f : points)
        c << ColumnRule{f, f};
    for (const char* f : pints)
        c << ColumnRule{f, f};
    c << ColumnRule{"PintQty", "PintQty", K::EmptyGives, 10};
    c << ColumnRule{"KeyAttribute", "KeyAttribute", K::InRange, 13, 1, 14};
    c << ColumnRule{"PointsX", "PointsX", K::EmptyGives, 0};
    // The default for this column depends on the pass, so it is not given here: buildProductRow
    // hands it to buildColumns.
    c << ColumnRule{"EntryType", "ProgramAmountEntry", K::PassDefault};
    c << ColumnRule{"Tax", "ProgramTax"};
    c << ColumnRule{"KP1", "KP1", K::EmptyGives, 0};
    c << ColumnRule{"KP2", "KP2", K::EmptyGives, 0};
    c << ColumnRule{"CondimentTableNo", "CondimentTableNo"};
    c << ColumnRule{"CondimentProgram", "CondimentProgram"};
    c << ColumnRule{"PrintOnReceipt", "PS2PrintOnReceipt", K::EmptyGives, 1};
    c << ColumnRule{"GamingAllowAccrue", "GamingAllowAccrue"};
    c << ColumnRule{"GamingAllowRedeem", "GamingAllowRedeem"};
    c << ColumnRule{"GamingUseMultiplier", "GamingUseMultiplier"};
    return c;
}

// Walks the same list as productHeaders, so the nth field belongs to the nth header. The two texts
// can differ, as with Dept and DeptNum.
QStringList productFields() {
    QStringList fields;
    for (const ColumnRule& c : productColumns())
        fields << QLatin1String(c.field);
    return fields;
}

// Built at the first call and kept for the rest of the run, so callers may hold the reference.
const ExportLayout& productExport() {
    static const ExportLayout layout{
        productTable,
        QStringLiteral("Code14"),
        productHeaders(),
        productFields(),
        QStringLiteral("Code"),
        QStringLiteral("Product"),
        QStringLiteral("There is no product Data to Export!"),
        QStringLiteral("Exporting Product Data to file "),
        QStringLiteral("File: Exported Product Data to "),
        QStringLiteral("Error: Product data export failed - Error "),
    };
    return layout;
}

ImportTexts productTexts(const QString& path, bool scale) {
    const QString& shortName = base::programShortName;
    ImportTexts t;
    // Only this text depends on the kind of import; the others are the same for plain and scale.
    t.preparing = scale ? QStringLiteral("Preparing to import Scale Product Data . . .")
                        : QStringLiteral("Preparing to import All Product Data . . .");
    t.importing = QStringLiteral("Importing Product Data from file ");
    t.recordsWord = true;
    t.headerWord = QStringLiteral("code");
    t.notHeaderText = QStringLiteral("Sorry, the file ") + path +
                      QStringLiteral(" doesn't appear to ba a valid ") + shortName +
                      QStringLiteral(" Product import file.");
    t.notHeaderTitle = QStringLiteral("Error Importing Products");
    t.noDataText = QStringLiteral("Sorry, [") + path + QStringLiteral("] has no data!");
    t.noDataTitle = QStringLiteral("Error Importing Product Data");
    t.tooManyText =
        QStringLiteral("There have been 20 lines in the Product import file ") + path +
        QStringLiteral(" that couldn't be imported.  ") + shortName +
        QStringLiteral(" will cancel this import.  Please check the file before trying the import "
                       "again.");
    t.tooManyTitle = QStringLiteral("Errors Importing Products");
    t.questionTitle = QStringLiteral("Product Import Error");
    t.unreadableStyle = platform::vbOKCancel + platform::vbExclamation;
    t.notFoundText = QStringLiteral(" cannot find the Import File ");
    t.failedText = QStringLiteral("during Product Import.");
    t.failedLog = QStringLiteral("Error: Import of product Data failed - ");
    return t;
}

// The order matters: ScaleFirst empties the table, so running it after ScaleSecond would remove
// the rows that pass had added.
QList<ProductPass> passesOf(bool scale) {
    if (scale) return {ProductPass::ScaleFirst, ProductPass::ScaleSecond};
    return {ProductPass::Plain};
}

// Each pass is a transaction of its own: the first replaces the table, the second of a scale import
// adds the scale codes to what the first committed.
std::optional<ImportOutcome> importProducts(const ImportFile& file, const ImportTexts& texts, bool scale) {
    auto& db = database::dbWorking;
    const FieldTypes types = fieldTypesOf(db, productTable);
    ImportOutcome outcome;
    for (const ProductPass pass : passesOf(scale)) {
        // The first pass ended with ResetProgressForm, so the second has to start the progress
        // display again.
        if (pass == ProductPass::ScaleSecond) startImportProgress(texts);
        platform::dao::Transaction transaction(database::dbWorkspace);
        // Runs inside the transaction, so the removal of the old products is committed together
        // with the new rows.
        if (pass != ProductPass::ScaleSecond) db.Execute(QStringLiteral("DELETE * FROM tblPluRetail"));
        // This one list gives both the insert statement and the field details, which keeps the
        // values and their placeholders in the same order.
        const QStringList names = productInsertFields(pass);
        const InsertFields fields = insertFieldsOf(names, types);
        platform::dao::Statement insert = db.Prepare(insertStatement(productTable, names));
        const auto build = [&](const CsvRecord& r) { return buildProductRow(r, pass, fields); };
        const auto passOutcome = runImportPass(file, texts, storeBuiltRow(build, insert, productHeaders()));
        // Leaves before commit is called for this pass. When the second scale pass ends here, the
        // rows of the first are already committed.
        if (!passOutcome) return std::nullopt;
        transaction.commit();
        runstate::ResetProgressForm(true);
        outcome.add(*passOutcome);
    }
    return outcome;
}

} // namespace

const QList<ColumnRule>& productColumns() {
    static const QList<ColumnRule> columns = makeProductColumns();
    return columns;
}

QStringList productHeaders() {
    QStringList headers;
    for (const ColumnRule& c : productColumns())
        headers << QLatin1String(c.header);
    return headers;
}

// Code 12 becomes 00012 and then 200012000000, which is 12 characters. Only the last five
// characters count, so 1234567 and 34567 give the same result.
QString scaleCode(const QString& code) {
    return QStringLiteral("2") + (QStringLiteral("00000") + code).right(5) + QStringLiteral("000000");
}

// Code 123 gives 00000000000123, and the scale code 200012000000 gives 00200012000000.
QString code14Of(const QString& code) {
    return (QStringLiteral("00000000000000") + code).right(14);
}

QStringList productInsertFields(ProductPass pass) {
    QStringList fields = productFields();
    // These follow the 50 file columns, so Code14 is at index 50 and PluString at 51.
    // buildProductRow appends its values in this order; a field added here needs its value there
    // at the same place.
    fields << QStringLiteral("Code14") << QStringLiteral("PluString") << QStringLiteral("GroupNumber")
           << QStringLiteral("ProgramPrintOnClerkReport");
    if (pass != ProductPass::Plain) fields << QStringLiteral("TareTableScaleEntry");
    return fields;
}

BuiltRow buildProductRow(const CsvRecord& record, ProductPass pass, const InsertFields& fields) {
    // A copy, because the second scale pass replaces the code while the caller's record must stay
    // as read.
    CsvRecord stored = record;
    if (pass == ProductPass::ScaleSecond && !stored.fields.isEmpty())
        stored.fields[0].text = scaleCode(stored.fields[0].text);
    // The default for ProgramAmountEntry: 3 in the first scale pass, 2 in a plain import and in
    // the second scale pass.
    const qlonglong entryDefault = pass == ProductPass::ScaleFirst ? 3 : 2;
    BuiltRow row;
    buildColumns(productColumns(), stored, fields, entryDefault, row);
    // A row with a problem goes back without the derived values; the caller has to test ok()
    // before storing it.
    if (!row.ok()) return row;
    // Taken from the changed copy, so in the second scale pass code 12 is stored here as
    // 00200012000000.
    const QString code14 = code14Of(stored.field(0));
    const int code14Field = int(productColumns().size());
    // Code14 and PluString receive the same 14 characters.
    appendValue(code14, fields[code14Field], 0, row);
    appendValue(code14, fields[code14Field + 1], 0, row);
    // GroupNumber 1 and ProgramPrintOnClerkReport 0, for each product.
    row.values << qlonglong(1) << qlonglong(0);
    // TareTableScaleEntry. The condition must match the one in productInsertFields, or the row
    // would have more or fewer values than the statement has fields.
    if (pass != ProductPass::Plain) row.values << qlonglong(1);
    return row;
}

bool ExportProductData(const QString& export_filename) {
    FS_FUNC_ARGS("ExportProductData", export_filename);
    return exportCsvFile(productExport(), export_filename);
}

void mnuExportProducts_Click() {
    FS_SUB("mnuExportProducts_Click");
    runExportCommand(productExport(), QStringLiteral("Products.csv"),
                     QStringLiteral("Basic product data has been exported to the comma delimited file "));
}

void mnuImportProductData_Click() {
    FS_SUB("mnuImportProductData_Click");
    // Copied once, so the texts and the passes chosen by the lambdas below agree with each other
    // and do not depend on the flag afterwards.
    const bool scale = bScaleImport;
    const QString& shortName = base::programShortName;
    ImportCommand command;
    command.dialogTitle = QStringLiteral("Open Product Import Data File");
    command.dialogFolder = base::databaseFolder;
    command.proposedName =
        shortName + (scale ? QStringLiteral("ScaleProducts.csv") : QStringLiteral("Products.csv"));
    command.filter = fileFilter(QStringLiteral("Text Files"), {QStringLiteral("csv"), QStringLiteral("txt")});
    command.texts = [scale](const QString& path) { return productTexts(path, scale); };
    command.import = [scale](const ImportFile& file, const ImportTexts& texts) {
        return importProducts(file, texts, scale);
    };
    command.succeeded = [](const ImportFile& file, const ImportOutcome& outcome) {
        tellImportOutcome(file, outcome, QStringLiteral("Product Data"), [] { comms::pumpEventsOnce(); });
    };
    runImportCommand(command);
}

void mnuImportScalePLUData_Click() {
    FS_SUB("mnuImportScalePLUData_Click");
    // Has to be set before the call below, which reads it at its start. The local object's
    // destructor clears it on an exception too, so a later plain import does not run as a scale
    // import.
    bScaleImport = true;
    struct Cleared {
        ~Cleared() { bScaleImport = false; }
    } cleared;
    mnuImportProductData_Click();
}

} // namespace datafiles
