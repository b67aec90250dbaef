/*
 * Carries a database's schema up one version at a time. runVersionStep picks the function for a
 * version number from kSteps, and that function changes the shared working database through table
 * calls, SQL texts and the upgrade helpers. Old values are turned into new columns by SQL
 * expressions built here as text, so the engine converts the rows, not C++ code. Results that must
 * be good go through StepContext::check, which ends the step by throwing StepFailed. Steps build
 * on each other and must run in ascending order. The transaction belongs to the caller, except
 * that version 7 commits midway and begins a second one.
 */
#include "database/upgrade/UpgradeSteps.h"

#include "base/FailSafe.h"
#include "database/upgrade/Conversions.h"
#include "database/upgrade/UpgradeSql.h"
#include "database/upgrade/UpgradeSupport.h"
#include "database/upgrade/UpgradeTables.h"

#include <initializer_list>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace database::upgrade {

// The operation is an argument of the call, so it has already run when this body starts. An
// exception it throws itself therefore passes by this function untouched, and only its returned
// result is judged here.
void StepContext::check(const QString& code, int16_t result) {
    try {
        // The fault point comes before the result test, so an error raised here is reported with
        // its own description even when the result is non-zero as well.
        faultPoint(code);
    } catch (const base::RuntimeError& e) {
        throw StepFailed{code, e.description()};
    }
    // Zero means success. Any other value ends the step with the code alone, since a number brings
    // no description.
    if (result != 0) throw StepFailed{code, {}};
}

namespace {

const QString kPlu = QStringLiteral("tblPluRetail");
const QString kDept = QStringLiteral("tblDepartments");
const QString kTcp = QStringLiteral("tblTcpConfig");
const QString kRegParams = QStringLiteral("RegisterParameters");

// Asks for the working database on each call instead of keeping a reference, because version 7
// closes and reopens it in the middle of its step.
platform::dao::Database& db() {
    return working();
}
platform::dao::TableDef table(const QString& name) {
    return working().tableDef(name);
}

// One field, or one numbered series of fields, to be added under an error code. With a count the
// name is a stem: HourlyGroup with 3 gives the HourlyGroup1 to HourlyGroup3 that version 3 fills.
// The code need not be unique, and several lists use one code for more than one field.
struct FieldStep {
    const char* code;
    const char* table;
    const char* field;
    // The number of the field type, written as text because addSimilarFields takes it that way.
    const char* type;
    int count = 0;
};

// Adds the fields in the order listed. The first failure throws out of the loop, so the entries
// after it are not tried.
void addFields(StepContext& ctx, std::initializer_list<FieldStep> steps) {
    for (const auto& s : steps)
        ctx.check(QString::fromLatin1(s.code),
                  addSimilarFields(QString::fromLatin1(s.table), QString::fromLatin1(s.field),
                                   QString::fromLatin1(s.type), s.count));
}

// Sets name and type only; whatever else a FieldSpec holds keeps its default.
platform::dao::FieldSpec fieldDef(const QString& name, platform::dao::DataType type) {
    platform::dao::FieldSpec f;
    f.name = name;
    f.type = type;
    return f;
}

// What a drop of columns does with a column the table lacks.
enum class Absent { Skipped, Refused };

// The columns go, taking their indexes with them, in one rewrite of the rows that also gives the fields
// of `values` theirs. A column the table lacks is skipped, or refused as the engine refuses its drop.
void rewriteWithout(const QString& t, std::initializer_list<const char*> columns,
                    const QList<platform::dao::FieldValue>& values = {}, Absent absent = Absent::Skipped) {
    // Collects all drops and values first and hands them over together. The expressions in values
    // may therefore read columns that the same call removes, which is how version 3 derives its
    // new fields from Program and HourlyGroupNo.
    platform::dao::TableDef td = table(t);
    platform::dao::FieldChanges changes;
    changes.set = values;
    for (const char* name : columns) {
        const QString column = QString::fromLatin1(name);
        if (!fieldNamed(td, column)) {
            // Asking for the missing field makes the engine raise its own error. This happens
            // before RewriteRows, so no row has been changed by then.
            if (absent == Absent::Refused) (void)td.field(column);
            continue;
        }
        // The index has to go before its column is dropped.
        DeleteIndex(td, column);
        changes.drop << column;
    }
    // When none of the columns exist and no values are given, the costly pass over the rows is
    // left out.
    if (!changes.drop.isEmpty() || !changes.set.isEmpty()) td.RewriteRows(changes);
}

// The name is put into the statement unquoted, so it must be a plain identifier, as those passed
// here are.
void dropTableIfPresent(const QString& t) {
    if (tableNamed(db(), t)) db().Execute(QStringLiteral("DROP TABLE ") + t);
}

// `value` read as a 16-bit number: Null or text that is no number reads as 0.
QString int16Of(const QString& column) {
    // The cast does not narrow the number to 16 bits; bits() does that with its modulo.
    return QStringLiteral("CAST(COALESCE(%1, 0) AS INTEGER)").arg(column);
}

// bitS: the bits of `value` from `position`, `width` wide, of its 16-bit pattern. Written without "&",
// which the engine's SQL reads as text concatenation.
QString bits(const QString& value, int position, int width) {
    // Adding 65536 between the two modulo steps brings negative numbers to their unsigned pattern,
    // since the remainder of a negative number is negative in SQL: -1 becomes 65535.
    const QString pattern = QStringLiteral("(((") + value + QStringLiteral(" % 65536) + 65536) % 65536)");
    // Dividing shifts the wanted bits down and the modulo cuts off those above. For 181, position
    // 4 and width 2, 181 / 16 is 11 and 11 % 4 is 3. The operators have equal rank and work from
    // left to right, so the division comes first.
    return QStringLiteral("(") + pattern + QStringLiteral(" / ") + QString::number(1 << position) +
           QStringLiteral(" % ") + QString::number(1 << width) + QStringLiteral(")");
}

// The fields' values as bits of `source`, for a rewrite of the rows.
void addBits(QList<platform::dao::FieldValue>& values, const QString& source,
             const std::vector<std::tuple<const char*, int, int>>& fields) {
    // Appends to the list, so one table's values can be gathered from several sources and go into
    // a single rewrite.
    for (const auto& [name, position, width] : fields)
        values << platform::dao::FieldValue{QString::fromLatin1(name), bits(source, position, width)};
}

// The old `program` column of a table, as a 16-bit number.
QString programOf() {
    return int16Of(QStringLiteral("program"));
}

// The tare byte: the old TareTable column where the table still has it.
QString tareOf(const QString& t) {
    // Looks at the table at the moment of the call, so it must be called before the rewrite that
    // drops TareTable. The fallback matters for departments, where that column may be missing; the
    // product table is refused without it.
    return table(t).hasField(QStringLiteral("TareTable")) ? int16Of(QStringLiteral("TareTable"))
                                                          : programOf();
}

// scan_hexbyte of characters `at` and `at`+1 of `text`: -1 when either is not an upper-case hex digit.
QString hexPair(const QString& text, int at) {
    // instr counts from 1 and gives 0 for a character it does not find, so subtracting 1 yields
    // the digit's value or -1.
    const QString hi = QStringLiteral("(instr('0123456789ABCDEF', substr(%1, %2, 1)) - 1)").arg(text).arg(at);
    const QString lo =
        QStringLiteral("(instr('0123456789ABCDEF', substr(%1, %2, 1)) - 1)").arg(text).arg(at + 1);
    // Both halves are tested before they are combined, so one bad digit makes the whole pair -1.
    // "1F" gives 1 * 16 + 15 = 31, while "1f" gives -1.
    return QStringLiteral("(CASE WHEN %1 < 0 OR %2 < 0 THEN -1 ELSE %1 * 16 + %2 END)").arg(hi, lo);
}

// hexPair of the old HourlyGroupNo as six digits, characters `at` and `at`+1. A whole number >= 0 is
// all decimal digits there, so its digits are worked out by arithmetic rather than from its text.
QString hourlyPair(int at) {
    // Zeros in front and the last six characters give a fixed width: the text 1F becomes 00001F,
    // whose third pair is 31.
    const QString hourly = QStringLiteral("substr('000000' || CAST(HourlyGroupNo AS TEXT), -6)");
    const auto digit = [](int position) {
        // The divisor is 10 to the power of 6 - position: 100000 for the first digit and 1 for the
        // sixth. The modulo 10 in the expression drops higher digits, so a number longer than six
        // digits counts by its last six, as it does in the text form.
        int divisor = 1;
        for (int i = position; i < 6; ++i)
            divisor *= 10;
        return QStringLiteral("(HourlyGroupNo / %1 % 10)").arg(divisor);
    };
    // The decimal digits are still read as hex digits, hence the factor 16. 120000 is the digits 1
    // and 2 in the first pair and gives 18; 10203 is read as 010203 and gives 1, 2 and 3 for the
    // three pairs. Text and negative numbers take the slower text branch.
    return QStringLiteral("(CASE WHEN typeof(HourlyGroupNo) = 'integer' AND HourlyGroupNo >= 0 THEN %1 * 16 "
                          "+ %2 ELSE %3 END)")
        .arg(digit(at), digit(at + 1), hexPair(hourly, at));
}

void version1(StepContext& ctx) {
    // Both operations run in the version's one transaction. A register table committed on its own before
    // the result is tested would outlive a failure, and its creation, which refuses an existing table,
    // would then fail every later run: the database could never be upgraded again.
    ctx.check(QStringLiteral("db1-ARPT"), dbuAddRegisterParametersTable(ctx.dbName()));
    ctx.check(QStringLiteral("db1-CRNFTT"), dbuChangeRegisterNumberFieldsToText(ctx.dbName()));
}

// Registers two models and gives the 380 its key functions. The table made here for the 380 gets
// its SKG column later, in version 6.
void version2(StepContext& ctx) {
    ctx.check(QStringLiteral("db2-ANR360"), AddNewRegisterModel(360, QStringLiteral("Tavik KV-360")));
    ctx.check(QStringLiteral("db2-ANR380"), AddNewRegisterModel(380, QStringLiteral("Tavik KV-380")));
    ctx.check(QStringLiteral("db2-AFKF380"), AddNewRegisterFreeKeyFunctions(380, false));
    ctx.check(QStringLiteral("db2-ALZTC"),
              AddLeadingZerosToPluNumbers(QStringLiteral("CondimentTables"), QStringLiteral("CondoPluNum")));
    ctx.check(QStringLiteral("db2-ALZTM"),
              AddLeadingZerosToPluNumbers(QStringLiteral("PluMenuPreset"), QStringLiteral("MenuPluNum")));
    addFields(ctx, {{"db2-APP", "tblPluRetail", "PintPrice", "5", 7}});
}

// Splits the packed program, tare and hourly numbers of products and departments into fields of
// their own. The new fields must exist before the rewrites at the end fill them, and the old ones
// must stay until then because the expressions read them.
void version3(StepContext& ctx) {
    addFields(ctx, {{"db3-AHALO", "tblDepartments", "Halo", "3"},
                    {"db3-AHH", "tblPluRetail", "HappyHour", "3"},
                    {"db3-APLUS", "tblPluRetail", "PluStock", "4"},
                    {"db3-APLUMS", "tblPluRetail", "PluMinimumStock", "4"},
                    {"db3-ADPAE", "tblDepartments", "ProgramAmountEntry", "3"},
                    {"db3-ADPRT", "tblDepartments", "ProgramReceiptType", "3"},
                    {"db3-ADP3", "tblDepartments", "Program3", "3"},
                    {"db3-ADPSICS", "tblDepartments", "ProgramSICS", "3"},
                    {"db3-ADPPOCR", "tblDepartments", "ProgramPrintOnClerkReport", "3"},
                    {"db3-ADPIVP", "tblDepartments", "ProgramItemVP", "3"}});
    // The new fields' values come from the old program, tare and hourly fields, worked out in the one
    // rewrite of each table's rows that also takes the old fields away.
    QList<platform::dao::FieldValue> dept;
    QList<platform::dao::FieldValue> plu;
    // Each entry is name, lowest bit and width. A program of 181 (binary 10110101) gives
    // ProgramItemVP 1, ProgramPrintOnClerkReport 0, ProgramSICS 3, Program3 0, ProgramReceiptType
    // 1 and ProgramAmountEntry 1.
    addBits(dept, programOf(),
            {{"ProgramItemVP", 7, 1},
             {"ProgramPrintOnClerkReport", 6, 1},
             {"ProgramSICS", 4, 2},
             {"Program3", 3, 1},
             {"ProgramReceiptType", 2, 1},
             {"ProgramAmountEntry", 0, 2}});
    // A fixed start value: all existing departments get 17, whatever they held before.
    dept << platform::dao::FieldValue{QStringLiteral("Halo"), QStringLiteral("17")};

    addFields(ctx, {{"db3-APHG", "tblPluRetail", "HourlyGroup", "3", 3}});
    const QString grouped = QStringLiteral("COALESCE(HourlyGroupNo, 0) <> 0");
    // Group n is read from characters 2n - 1 and 2n of the six digits, so the pairs begin at 1, 3
    // and 5. A Null or zero HourlyGroupNo gives 0 in all three fields.
    for (int n = 1; n <= 3; ++n)
        plu << platform::dao::FieldValue{
            QStringLiteral("HourlyGroup%1").arg(n),
            QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(grouped, hourlyPair(2 * n - 1))};

    addFields(ctx, {{"db3-APPPS", "tblPluRetail", "ProgramPriceShift", "3"},
                    {"db3-APPAE", "tblPluRetail", "ProgramAmountEntry", "3"},
                    {"db3-APPPOCR", "tblPluRetail", "ProgramPrintOnClerkReport", "3"},
                    {"db3-APPNAR", "tblPluRetail", "ProgramNonAccessedRecord", "3"},
                    {"db3-APP3T4", "tblPluRetail", "Program3to4", "3"}});
    // The product layout of the program number is not that of the departments, so the two lists
    // cannot be shared: bit 7 is ProgramPrintOnClerkReport here and ProgramItemVP there.
    addBits(plu, programOf(),
            {{"ProgramPrintOnClerkReport", 7, 1},
             {"ProgramPriceShift", 4, 2},
             {"Program3to4", 3, 2},
             {"ProgramNonAccessedRecord", 2, 1},
             {"ProgramAmountEntry", 0, 2}});

    // One layout serves both tables. A tare byte of 147 gives TareTableTareNo 147 % 16 = 3,
    // TareTableScaleEntry 147 / 16 % 4 = 1 and TareTable6to7 147 / 64 % 4 = 2.
    const std::vector<std::tuple<const char*, int, int>> tareFields{
        {"TareTableTareNo", 0, 4}, {"TareTableScaleEntry", 4, 2}, {"TareTable6to7", 6, 2}};
    addFields(ctx, {{"db3-APTTTN", "tblPluRetail", "TareTableTareNo", "3"},
                    {"db3-APTTSE", "tblPluRetail", "TareTableScaleEntry", "3"},
                    {"db3-APTT6T7", "tblPluRetail", "TareTable6to7", "3"}});
    addBits(plu, tareOf(kPlu), tareFields);
    addFields(ctx, {{"db3-ADTTTN", "tblDepartments", "TareTableTareNo", "3"},
                    {"db3-ADTTSE", "tblDepartments", "TareTableScaleEntry", "3"},
                    {"db3-ADTT6T7", "tblDepartments", "TareTable6to7", "3"}});
    addBits(dept, tareOf(kDept), tareFields);

    const std::vector<std::tuple<const char*, int, int>> ps2Fields{{"PS2PrintOnReceipt", 0, 1},
                                                                   {"PS21to7", 1, 7}};
    addFields(ctx, {{"db3-APPS2POR", "tblPluRetail", "PS2PrintOnReceipt", "3"},
                    {"db3-APPS21T7", "tblPluRetail", "PS21to7", "3"}});
    addBits(plu, programOf(), ps2Fields);
    addFields(ctx, {{"db3-ADPS2POR", "tblDepartments", "PS2PrintOnReceipt", "3"},
                    {"db3-ADPS21T7", "tblDepartments", "PS21to7", "3"}});
    addBits(dept, programOf(), ps2Fields);

    // The old product columns and the index Barcode must be there; a department column may be missing.
    table(kPlu).DeleteIndex(QStringLiteral("Barcode"));
    rewriteWithout(kPlu, {"Program", "Barcode", "TareTable", "HourlyGroupNo"}, plu, Absent::Refused);
    // No expression reads Tax1 and Tax2, so their contents end here, while Program and TareTable
    // live on in the fields split from them.
    rewriteWithout(kDept, {"Tax1", "Tax2", "Program", "TareTable"}, dept);
}

// No result is tested here; an error of the rename reaches the caller as it is, and the step code
// db4 set by runVersionStep tells where it arose.
void version4(StepContext&) {
    table(kPlu).RenameField(QStringLiteral("Description"), QStringLiteral("Description1"));
}

void version5(StepContext&) {
    (void)CreatePluMenuQuerydef();
    // The table gets 53 fields: these three, then SKSN1 to SKSN25, then Layout1 to Layout25.
    QList<platform::dao::FieldSpec> fields{fieldDef(QStringLiteral("RegisterNumber"), platform::dao::dbText),
                                           fieldDef(QStringLiteral("RegType"), platform::dao::dbInteger),
                                           fieldDef(QStringLiteral("KeyNumber"), platform::dao::dbInteger)};
    for (const char* base : {"SKSN", "Layout"})
        for (int i = 1; i <= 25; ++i)
            fields << fieldDef(QString::fromLatin1(base) + QString::number(i), platform::dao::dbLong);
    db().CreateTable(QStringLiteral("tblAutoKey"), fields);
}

// Creates the table and fills it straight away; neither call has a result to test, so an engine
// error leaves as an exception.
void createAndFillKeyGroups(const QString& name) {
    db().Execute(sql::createSkgTable(name));
    copyKeyGroupRows(name);
}

void version6(StepContext& ctx) {
    // Runs before the tables for 5800 and 5801 are added below, so it touches only the
    // key-function tables left by earlier versions. The prefix has 15 characters and the
    // comparison heeds upper and lower case.
    for (auto td : db().TableDefs()) {
        if (td.Name().left(15) != QLatin1String("FreeKeyFunction")) continue;
        td.AppendField(fieldDef(QStringLiteral("SKG"), platform::dao::dbLong));
        // Integer division by 256 leaves the part above the low byte: 7689 / 256 is 30, the very
        // pair passed for CREDIT 9 below.
        db().Execute(
            QStringLiteral("UPDATE %1 SET SKG = CAST(KeyValue AS INTEGER) / 256").arg(ident(td.Name())));
    }
    createAndFillKeyGroups(QStringLiteral("SKGs"));
    createAndFillKeyGroups(QStringLiteral("SKGb"));
    ctx.check(QStringLiteral("db6-AFKF5800"), AddNewRegisterFreeKeyFunctions(5800, true));
    ctx.check(QStringLiteral("db6-AFKF5801"), AddNewRegisterFreeKeyFunctions(5801, true));
    addFields(ctx,
              {{"db6-APPX", "tblPluRetail", "PointsX", "3"}, {"db6-ADPX", "tblDepartments", "PointsX", "3"}});
    // Comes after the loop because the row carries a key group, and the 380 table of version 2 has
    // no SKG column until the loop adds it.
    ctx.check(QStringLiteral("db6-ANFKFC9"),
              AddNewFreeKeyFunction(380, QStringLiteral("CREDIT 9"), 7689, 30));
    ctx.check(QStringLiteral("db6-ATCT"), dbuAddTcpConfigTable(ctx.dbName()));
}

// The result of making tblTcpConfig is deliberately left untested here; version 6 has already made
// and tested that table.
void version7(StepContext& ctx) {
    (void)dbuAddTcpConfigTable(ctx.dbName());
    // The table made first is committed; the rest of the version runs in a second transaction, on the
    // database opened again without exclusive use.
    workspace().CommitTrans();
    // Table objects fetched before this point belong to the closed database, so those needed later
    // are fetched anew.
    closeWorking();
    (void)openWorking(false);
    // The caller ends this second transaction. Rolling it back cannot undo what was committed
    // above, so a repeated run of this version must cope with finding tblTcpConfig in place.
    workspace().BeginTrans();
    addFields(ctx, {{"db7-ATCPGSP", "tblTcpConfig", "GamingServerPort", "4"},
                    {"db7-ATCPGST", "tblTcpConfig", "GamingServerTimeout", "3"},
                    {"db7-ATCPGCT", "tblTcpConfig", "GamingCountdownTimer", "3"}});
    // The table keeps no index on RegisterNumber afterwards.
    DeleteIndex(table(kTcp), QStringLiteral("RegisterNumber"));
    // The table is looked up again instead of being kept from the index removal above.
    removeTextFieldLengthRestrictions(table(kTcp));
    createAndFillKeyGroups(QStringLiteral("SKG160"));
    db().Execute(sql::createFreeKeyFunction(160, true));
    copyKeyFunctionRows(QStringLiteral("FreeKeyFunction160"), KeyGroups::FromReference);
    ctx.check(QStringLiteral("db7-AFKF891"), AddNewRegisterFreeKeyFunctions(891, true));
    addFields(ctx, {{"db7-ARPTDN", "RegisterParameters", "ECRDeveloperName", "10"},
                    {"db7-ARPTM", "RegisterParameters", "ECRModel", "10"},
                    {"db7-ARPTSBV", "RegisterParameters", "ECRTavikBaseVersion", "10"},
                    {"db7-ARPTDV", "RegisterParameters", "ECRDeveloperVersion", "10"},
                    {"db7-ARPTBO", "RegisterParameters", "ECRBuildOptions", "10"},
                    {"db7-ARPTSBD", "RegisterParameters", "ECRSoftwareBuildDate", "10"},
                    {"db7-AFDSTBN", "fds", "MaxBlockNo", "3"},
                    {"db7-AFDS160TBN", "fds160", "MaxBlockNo", "3"}});
}

void version8(StepContext& ctx) {
    // Creates the table with a single field and leaves the others to addFields, so that each has
    // an error code. There is no test for an existing table, so one left over would make this step
    // fail.
    db().CreateTable(QStringLiteral("ModemConfig"),
                     {fieldDef(QStringLiteral("ModemConfigPreamble"), platform::dao::dbInteger)});
    addFields(ctx, {{"db8-AMCPW", "ModemConfig", "ModemConfigPreambleWait", "1"},
                    {"db8-AMCN", "ModemConfig", "ModemConfigName", "10"},
                    {"db8-AMCS1-3", "ModemConfig", "ModemConfigString", "10", 3},
                    {"db8-AMCS1-3", "ModemConfig", "ModemConfigStringWait", "1", 3},
                    {"db8-AMCPOST", "ModemConfig", "ModemConfigPostamble", "3"},
                    {"db8-AMCPOST", "ModemConfig", "ModemConfigPostambleWait", "1"},
                    {"db8-AMCPOSTP", "ModemConfig", "ModemConfigPostambleProfileNum", "3"},
                    {"db8-AMCPORT", "ModemConfig", "ModemConfigPort", "3"},
                    {"db8-AMCBR", "ModemConfig", "ModemConfigBaudRate", "3"},
                    {"db8-AMCPARITY", "ModemConfig", "ModemConfigParity", "10"},
                    {"db8-AMCDB", "ModemConfig", "ModemConfigDataBits", "3"},
                    {"db8-AMCSB", "ModemConfig", "ModemConfigStopBits", "3"}});
    // The index is removed first because the field beneath it is about to change its type.
    DeleteIndex(table(QStringLiteral("fds")), QStringLiteral("NumRecords"));
    convertIntegerFieldToLong(table(QStringLiteral("fds")), QStringLiteral("NumRecords"));
}

void version9(StepContext& ctx) {
    addFields(ctx, {{"db9-ARPNN", "RegisterParameters", "RegisterNetName", "10"},
                    {"db9-ARPNP", "RegisterParameters", "RegisterNetPassword", "10"}});
}

void version10(StepContext& ctx) {
    // A short-lived column: version 11 drops it again without reading it.
    addFields(ctx, {{"db10-ATCPGC2", "tblTcpConfig", "GamingConfig2", "4"}});
}

void version11(StepContext& ctx) {
    addFields(ctx, {{"db11-ATCPGAR", "tblTcpConfig", "GamingAccrueRounding", "3"},
                    {"db11-ATCPGAML", "tblTcpConfig", "GamingAccrueMinLevel", "4"},
                    {"db11-ATCPGAM", "tblTcpConfig", "GamingAccrueMultiple", "4"},
                    {"db11-ATCPGAPC", "tblTcpConfig", "GamingAccruePointsCalc", "3"},
                    {"db11-ATCPGRR", "tblTcpConfig", "GamingRedeemRounding", "3"},
                    {"db11-ATCPGRML", "tblTcpConfig", "GamingRedeemMinLevel", "4"},
                    {"db11-ATCPGRM", "tblTcpConfig", "GamingRedeemMultiple", "4"},
                    {"db11-ATCPGRPC", "tblTcpConfig", "GamingRedeemPointsCalc", "3"},
                    {"db11-ATCPGVR", "tblTcpConfig", "GamingVoidsRedeem", "1"},
                    {"db11-ATCPGRFR", "tblTcpConfig", "GamingRefundsRedeem", "1"},
                    {"db11-ATCPGMPL", "tblTcpConfig", "GamingMemberPriceLevel", "3"},
                    {"db11-ATCPGPT", "tblTcpConfig", "GamingPointsTab", "3"},
                    {"db11-APLUGAA", "tblPluRetail", "GamingAllowAccrue", "1"},
                    {"db11-APLUGAR", "tblPluRetail", "GamingAllowRedeem", "1"},
                    {"db11-APLUGUM", "tblPluRetail", "GamingUseMultiplier", "1"},
                    {"db11-ADEPTGAA", "tblDepartments", "GamingAllowAccrue", "1"},
                    {"db11-ADEPTGAR", "tblDepartments", "GamingAllowRedeem", "1"},
                    {"db11-ADEPTGUM", "tblDepartments", "GamingUseMultiplier", "1"}});
    // Bit 0 of the old GamingConfig becomes the member price level, so 5 gives 1 and 4 gives 0. It
    // has to happen between adding the new field and dropping the old one. Without the old field
    // the new one stays as it was added.
    if (fieldNamed(table(kTcp), QStringLiteral("GamingConfig")))
        db().Execute(QStringLiteral("UPDATE tblTcpConfig SET GamingMemberPriceLevel = %1")
                         .arg(bits(int16Of(QStringLiteral("GamingConfig")), 0, 1)));
    rewriteWithout(kTcp, {"GamingConfig", "GamingConfig2"});
}

// Format(value, "00000000000000") of an old key value, Null as the empty text.
QString keyValue14(const QString& column) {
    // Null gives the empty text, and pure digits are padded to 14 places, so 123 becomes
    // 00000000000123. Other text, including blanks and signed numbers, passes unchanged. The
    // separate test for blank text is needed because an empty string contains no non-digit and
    // would otherwise be padded to zeros. The parts are joined with + because arg() could take the
    // start of %014d for a place marker.
    const QString c = column;
    return QStringLiteral("(CASE WHEN ") + c + QStringLiteral(" IS NULL THEN '' WHEN trim(") + c +
           QStringLiteral(") <> '' AND trim(") + c +
           QStringLiteral(") NOT GLOB '*[^0-9]*' THEN printf('%014d', CAST(trim(") + c +
           QStringLiteral(") AS INTEGER)) ELSE CAST(") + c + QStringLiteral(" AS TEXT) END)");
}

QString lastOf(const QString& text, const QString& count) {
    // The guard is needed because substr with a start of 0 returns the whole text and a positive
    // start counts from the left. Both values go into one arg() call, which does not scan inserted
    // text again; chained calls could damage the %014d inside it.
    return QStringLiteral("(CASE WHEN %2 <= 0 THEN '' ELSE substr(%1, -(%2)) END)").arg(text, count);
}

// Replaces the type and value pairs of direct keys with ready-made level codes. The order is
// fixed: add the level fields, note the registers without a code length, fill the levels, then
// drop the old pairs.
void version12(StepContext& ctx) {
    addFields(ctx, {{"db12-ADKCL", "DirectKey", "CodeLevel", "10", 3}});
    // The code length comes from each row's own register: twice the label size of its single PLU
    // file entry. A register without one keeps its levels empty, and the run notes it.
    const QString digits =
        QStringLiteral("(SELECT 2 * MAX(f.LabelSize) FROM fds f WHERE f.FileNumber = 17 AND "
                       "f.RegisterNumber = DirectKey.RegisterNumber HAVING COUNT(*) = 1)");
    // The inner query gives Null when a register has no entry for file 17, has several of them, or
    // has one without a label size. DISTINCT yields one note for each register, not one for each
    // key.
    platform::dao::Recordset missing = db().OpenRecordset(
        QStringLiteral("SELECT DISTINCT RegisterNumber FROM DirectKey WHERE %1 IS NULL").arg(digits));
    for (; !missing.eof(); missing.MoveNext())
        notes::add(QStringLiteral("Maint: Direct keys of register %1 left without level codes: "
                                  "no PLU file entry in its file directory")
                       .arg(missing.value(0).toString()));
    // The same code length for the update, worked out once for each register rather than for each key.
    const QString registerDigits =
        QStringLiteral("(SELECT RegisterNumber AS fileRegister, 2 * MAX(LabelSize) AS fileDigits FROM fds "
                       "WHERE FileNumber = 17 GROUP BY RegisterNumber HAVING COUNT(*) = 1) AS d");
    const QString fileDigits = QStringLiteral("d.fileDigits");
    QStringList sets;
    // Types 0 and 1 spend two places on the prefix FF or FE, so two digits fewer are taken and the
    // length stays the same. With a label size of 3 the length is 6: value 1234 gives FF1234 for
    // type 0, FE1234 for type 1 and 001234 for type 2. Other types, and Null, leave the level as
    // it is.
    for (int n = 1; n <= 3; ++n) {
        const QString type = QStringLiteral("KeyType%1").arg(n);
        const QString value = keyValue14(QStringLiteral("KeyValue%1").arg(n));
        const QString level = QStringLiteral("CodeLevel%1").arg(n);
        sets << QStringLiteral("%1 = CASE CAST(%2 AS INTEGER) WHEN 0 THEN 'FF' || %3 WHEN 1 THEN 'FE' || %3 "
                               "WHEN 2 THEN %4 ELSE %1 END")
                    .arg(level, type, lastOf(value, fileDigits + QStringLiteral(" - 2")),
                         lastOf(value, fileDigits));
    }
    // All three levels are set in one pass over the keys. The join leaves out registers without a
    // usable length, the same ones noted above.
    db().Execute(
        QStringLiteral("UPDATE DirectKey SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
        registerDigits +
        QStringLiteral(" WHERE d.fileRegister = DirectKey.RegisterNumber AND d.fileDigits IS NOT NULL"));
    // The drop applies to the whole table, so the old pairs of the noted registers go as well.
    rewriteWithout(QStringLiteral("DirectKey"),
                   {"KeyType1", "KeyType2", "KeyType3", "KeyValue1", "KeyValue2", "KeyValue3"});
}

void version13(StepContext& ctx) {
    addFields(ctx, {{"db13-AGTL", "tblTcpConfig", "GamingTransIdLow", "4"},
                    {"db13-AGTH", "tblTcpConfig", "GamingTransIdHigh", "4"},
                    {"db13-AGTC", "tblTcpConfig", "GamingTransIdCurrent", "4"},
                    {"db13-AGTC", "tblTcpConfig", "GamingAccrueMaxLevel", "4"},
                    {"db13-AGTC", "tblTcpConfig", "GamingRedeemMaxLevel", "4"},
                    {"db13-ARSNUM", "RegisterParameters", "RegisterSiteNumber", "3"},
                    {"db13-ARSNAME", "RegisterParameters", "RegisterSiteName", "10"},
                    {"db13-ARLNAME", "RegisterParameters", "RegisterLocationName", "3"}});
    // Version 37 moves the rows of this table to LocationMaster and then drops it.
    ctx.check(QStringLiteral("db13-ALMT"), dbuAddLocationMaintenanceTable(ctx.dbName()));
}

void version14(StepContext& ctx) {
    addFields(ctx, {{"db14-AGMCEM", "tblTcpConfig", "GamingManualCardEntryMGR", "1"},
                    {"db14-AGMCEV", "tblTcpConfig", "GamingManualCardEntryVOID", "1"},
                    {"db14-AGCDTD", "tblTcpConfig", "GamingCardDigitsToDisplay", "3"},
                    {"db14-ATCPGSRT", "tblTcpConfig", "GamingServerRedeemTimeout", "3"},
                    {"db14-AGAPC", "tblTcpConfig", "GamingPointsCalc", "3"}});
    // The two columns came with version 11. Their settings are not carried into GamingPointsCalc,
    // which starts out as addFields leaves it.
    rewriteWithout(kTcp, {"GamingRedeemPointsCalc", "GamingAccruePointsCalc"});
}

void version15(StepContext& ctx) {
    addFields(ctx, {{"db15-AGPCP", "tblTcpConfig", "GamingPreCheckPoints", "1"},
                    {"db15-AGAPPOST", "tblTcpConfig", "GamingAllowPPtsOnServerTimeout", "1"}});
}

void version16(StepContext& ctx) {
    addFields(ctx, {{"db16-AGDEOST", "tblTcpConfig", "GamingSuppressErrorOnServerTimeout", "1"}});
}

void version17(StepContext& ctx) {
    addFields(ctx, {{"db17-AGAMCER", "tblTcpConfig", "GamingManualCardEntryREG", "1"},
                    {"db17-AGPBPMCER", "tblTcpConfig", "GamingPPtsOnManualCardEntryREG", "1"}});
}

void version18(StepContext& ctx) {
    // The last argument is the key group and must match the key value divided by 256, as version 6
    // computes it: 15872 / 256 is 62 and 24066 / 256 is 94.
    ctx.check(QStringLiteral("db18-AFKF370ME"),
              AddNewFreeKeyFunction(370, QStringLiteral("MEMBER ENQUIRY"), 15872, 62));
    ctx.check(QStringLiteral("db18-AFKF890ME"),
              AddNewFreeKeyFunction(890, QStringLiteral("MEMBER ENQUIRY"), 24066, 94));
}

void version19(StepContext& ctx) {
    addFields(ctx, {{"db19-AGPES", "tblTcpConfig", "GamingPosnEqualSign", "3"}});
    // Reaches only the tables that exist at this point. One created later has to bring its own
    // DateUpdated, as tblGraphicLogo does in version 22.
    ctx.check(QStringLiteral("db19-ADF"),
              addFieldToAllTables(db(), QStringLiteral("DateUpdated"), QStringLiteral("10")));
    ctx.check(QStringLiteral("db19-ANR120"), AddNewRegisterModel(120, QStringLiteral("Tavik MC-B120")));
    ctx.check(QStringLiteral("db19-ANR130"), AddNewRegisterModel(130, QStringLiteral("Tavik MC-B130")));
}

void version20(StepContext& ctx) {
    // An existing table is kept as it stands, whatever its columns.
    if (!tableNamed(db(), QStringLiteral("tblLinkedBarcodes"))) db().Execute(sql::createLinkedBarcodes());
    addFields(ctx, {{"db20-ALN", "tblPluRetail", "LocationNumber", "3"},
                    {"db20-ALN", "tblDepartments", "LocationNumber", "3"}});
}

void version21(StepContext& ctx) {
    ctx.check(QStringLiteral("db21-AFKF130"), AddNewRegisterFreeKeyFunctions(130, true));
    ctx.check(QStringLiteral("db21-ASKG130"), AddNewRegisterSKGtable(130));
}

void version22(StepContext&) {
    // Only the name is tested; a table already there keeps its columns and rows.
    if (tableNamed(db(), QStringLiteral("tblGraphicLogo"))) return;
    QList<platform::dao::FieldSpec> fields{fieldDef(QStringLiteral("RegisterNumber"), platform::dao::dbText),
                                           fieldDef(QStringLiteral("RegType"), platform::dao::dbInteger),
                                           fieldDef(QStringLiteral("GLogoNumber"), platform::dao::dbInteger),
                                           fieldDef(QStringLiteral("DateUpdated"), platform::dao::dbText)};
    // With the four fields above this makes 144 fields, one for each of the 140 logo lines.
    for (int i = 1; i <= 140; ++i)
        fields << fieldDef(QStringLiteral("GLogoLine%1").arg(i), platform::dao::dbText);
    db().CreateTable(QStringLiteral("tblGraphicLogo"), fields);
}

void version23(StepContext& ctx) {
    addFields(ctx, {{"db23-ACGRCV", "tblTcpConfig", "GamingComputaGameReConvertRate", "4"}});
}

void version24(StepContext& ctx) {
    addFields(ctx, {{"db24-ADPPBP", "tblTcpConfig", "GamingDisallowPartPPts", "1"},
                    {"db24-ARPPTAP", "tblTcpConfig", "GamingRestrictPPtsToAccruePoints", "1"},
                    {"db24-ARPP1", "tblTcpConfig", "GamingRestrictPPtsToOncePerTransaction", "1"}});
}

void version25(StepContext& ctx) {
    ctx.check(QStringLiteral("db25-ANR107"), AddNewRegisterModel(107, QStringLiteral("Tavik LZ-C107")));
    ctx.check(QStringLiteral("db25-AFKF107"), AddNewRegisterFreeKeyFunctions(107, true));
}

// Makes the key functions of the 130 afresh. Versions 26, 34 and 36 call it, each with its own
// code, so that a failure shows which rebuild it was.
void rebuildKeyFunctions130(StepContext& ctx, const char* code) {
    // The old table goes with all its rows, including any altered since it was made, and its
    // absence is no error.
    dropTableIfPresent(QStringLiteral("FreeKeyFunction130"));
    ctx.check(QString::fromLatin1(code), AddNewRegisterFreeKeyFunctions(130, true));
}

void version26(StepContext& ctx) {
    rebuildKeyFunctions130(ctx, "db26-AFKF130-2ND");
    // The models 362 and 382 last until version 30, which folds them into 360 and 380.
    ctx.check(QStringLiteral("db26-ANR362"), AddNewRegisterModel(362, QStringLiteral("Tavik KV-360 HTTP")));
    ctx.check(QStringLiteral("db26-ANR382"), AddNewRegisterModel(382, QStringLiteral("Tavik KV-380 HTTP")));
}

void version27(StepContext& ctx) {
    addFields(ctx, {{"db27-ATCPTSA", "tblTcpConfig", "TLogServerAddress", "10"},
                    {"db27-ATCPTSE", "tblTcpConfig", "TLogSendingEnabled", "1"}});
}

void version28(StepContext&) {
    dropTableIfPresent(QStringLiteral("tblMYOBsalesPLU"));
    dropTableIfPresent(QStringLiteral("tblMYOBsalesTRANS"));
}

void version29(StepContext& ctx) {
    addFields(ctx, {{"db29-ARPTT", "RegisterParameters", "RegisterTransportType", "3"}});
}

// Moves registers of one model to another, finding them by RegType in RegisterParameters. A
// register missing from that table is not reached. The result of each change is dropped, so one
// that reports failure does not stop the others.
void mergeRegisterType(int httpType, int baseType) {
    platform::dao::Recordset rs =
        db().OpenRecordset(QStringLiteral("SELECT * FROM RegisterParameters WHERE RegType = ?"), {httpType});
    for (; !rs.eof(); rs.MoveNext())
        (void)changeRegTypeInAllTables(db(), rs.value(QStringLiteral("registerNumber")).toString(), baseType);
}

// Takes both model entries away first, then moves their registers to the base models, so that no
// register keeps a type that is no longer listed.
void version30(StepContext&) {
    db().Execute(
        QStringLiteral("DELETE FROM tblRegisterTypes WHERE RegisterCode = 362 OR RegisterCode = 382"));
    mergeRegisterType(362, 360);
    mergeRegisterType(382, 380);
}

// Does nothing but hold its place: kSteps is indexed by version number, and leaving the entry out
// would shift all later steps by one.
void version31(StepContext&) {}

void version32(StepContext& ctx) {
    // Both codes begin with db31 although this is step 32; the step code in the context reads
    // db32.
    addFields(ctx, {{"db31-AGMBR", "tblTcpConfig", "GamingModemBaudRate", "3"},
                    {"db31-ADPVT", "tblTcpConfig", "GamingDisallowPartVisaTend", "1"}});
}

void version33(StepContext& ctx) {
    // With no register on file the step ends here, and the rebuild of the menu query is not
    // requested either.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM RegisterParameters")).toLongLong() == 0) return;
    db().Execute(QStringLiteral("UPDATE RegisterParameters SET RegisterModemNumber = NULL "
                                "WHERE length(RegisterModemNumber) = 0"));
    // Only places the request with the context; the query is not rebuilt at this point.
    ctx.requestMenuQueryRebuild();
}

void version34(StepContext& ctx) {
    rebuildKeyFunctions130(ctx, "db34-AFKF130-3RD");
}
// Makes the same call as version 5, again without testing its result.
void version35(StepContext&) {
    (void)CreatePluMenuQuerydef();
}
void version36(StepContext& ctx) {
    rebuildKeyFunctions130(ctx, "db36-AFKF130-4TH");
}

void version37(StepContext&) {
    if (!tableNamed(db(), QStringLiteral("LocationMaster"))) db().Execute(sql::createLocationMaster());
    // Without the old table there is nothing to move, and the new one simply stays. Otherwise
    // numbers already in LocationMaster keep their entry there: if it holds 1 and the old table
    // holds 1, 2 and a Null, then 2 and the Null row are copied. The inner query leaves out Null
    // because a single Null in the list would make NOT IN reject all numbers.
    if (!tableNamed(db(), QStringLiteral("tblLocationMaintenance"))) return;
    // The locations kept so far move to their successor before the old table goes: dropped alone, the
    // table would take every location of the site with it.
    db().Execute(
        QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc) SELECT LocationNumber, LocationName "
                       "FROM tblLocationMaintenance WHERE LocationNumber IS NULL OR LocationNumber NOT IN "
                       "(SELECT LocNum FROM LocationMaster WHERE LocNum IS NOT NULL)"));
    db().Execute(QStringLiteral("DROP TABLE tblLocationMaintenance"));
}

using Step = void (*)(StepContext&);
// The position is the version number. Entry 0 is empty because runVersionStep refuses versions
// below 1. A new step goes at the end, and the upper bound follows from the size of the array.
const Step kSteps[] = {nullptr,   version1,  version2,  version3,  version4,  version5,  version6,  version7,
                       version8,  version9,  version10, version11, version12, version13, version14, version15,
                       version16, version17, version18, version19, version20, version21, version22, version23,
                       version24, version25, version26, version27, version28, version29, version30, version31,
                       version32, version33, version34, version35, version36, version37};

} // namespace

// Runs one step and returns normally on success; failures leave as exceptions.
void runVersionStep(int version, StepContext& ctx) {
    FS_SUB_ARGS("runVersionStep", QString::number(version));
    // A version outside 1 to 37 is passed over without an error and leaves the step code
    // unchanged.
    if (version < 1 || version >= static_cast<int>(std::size(kSteps))) return;
    // An error outside a tested result still names the version it happened in.
    ctx.stepCode = QStringLiteral("db%1").arg(version);
    // Stands outside check(), so an error raised here arrives as it is and not as StepFailed.
    faultPoint(ctx.stepCode);
    kSteps[version](ctx);
}

} // namespace database::upgrade
