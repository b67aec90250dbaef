/*
 * Takes a version-0 database through its structure update: old fields and tables are converted,
 * renamed or dropped, then missing fields, tables and fixed rows are added. The steps share the
 * working database and the maint text, which the entry function writes to the comms log at the
 * end. Order matters most for the products table. Its text fields are noted by place and its
 * indexes dropped at the start, the steps between append fields or change them in place, and one
 * rewrite near the end relies on the noted places.
 */
#include "database/upgrade/UpdateToV1.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/upgrade/Conversions.h"
#include "database/upgrade/UpgradeSql.h"
#include "database/upgrade/UpgradeSupport.h"
#include "database/upgrade/UpgradeTables.h"

#include <initializer_list>
#include <utility>

namespace database::upgrade {

namespace {

const QString kPlu = QStringLiteral("tblPluRetail");

// Asked for again at each use instead of being kept, because closingSteps closes the working
// database and opens it again before making its own changes.
platform::dao::Database& db() {
    return working();
}
platform::dao::TableDef table(const QString& name) {
    return working().tableDef(name);
}

// Only these three members are set; the others keep the defaults of FieldSpec, so a text field
// added through here is given no length of its own.
platform::dao::FieldSpec field(const QString& name, platform::dao::DataType type,
                               bool allowZeroLength = false) {
    platform::dao::FieldSpec f;
    f.name = name;
    f.type = type;
    f.allowZeroLength = allowZeroLength;
    return f;
}
platform::dao::FieldSpec textEmptyAllowed(const QString& name) {
    return field(name, platform::dao::dbText, true);
}

// Both ends are included: base F from 48 to 79 with suffix Size gives the 32 fields F48Size to
// F79Size. Nothing here looks for fields that are already there, so callers first test one field
// that stands for the whole run.
void addNumbered(platform::dao::TableDef& td, const QString& base, int from, int to, const QString& suffix,
                 platform::dao::DataType type, bool allowZeroLength = false) {
    for (int i = from; i <= to; ++i)
        td.AppendField(field(base + QString::number(i) + suffix, type, allowZeroLength));
}

// The field probe of the early steps: a missing table reads as a missing field, names without
// regard to case as the engine looks them up.
bool probeMissing(const QString& t, const QString& f) {
    try {
        return !table(t).hasField(f);
    } catch (const base::RuntimeError&) {
        // True does not prove that the table exists. addFieldIfProbeMissing then goes to the same
        // table outside any catch, so a missing table comes to light there instead of being passed
        // over.
        return true;
    }
}

// The field check of the later steps: the table must exist; the field is looked for by exact name.
bool checkMissing(const QString& t, const QString& f) {
    // There is no catch here, unlike in probeMissing: the error for a missing table passes up to
    // the caller.
    return !fieldNamed(table(t), f);
}

// Guarded create: nothing when the table exists; the statement's failure is held, not raised.
bool guardedCreate(const QString& name, const QString& createSql) {
    // False means that nothing was created, whether the table was there already or the statement
    // failed. Callers fill and report a table only on true, so the rows of an existing table are
    // not mixed with the fixed ones.
    if (tableNamed(db(), name)) return false;
    try {
        db().Execute(createSql);
        return true;
    } catch (const base::RuntimeError&) {
        return false;
    }
}

// Inserts each fixed row on its own; true when none failed.
bool insertEach(const sql::FixedRows& rows) {
    bool allDone = true;
    for (const auto& row : rows.rows) {
        try {
            db().Execute(rows.insertSql, row);
        } catch (const base::RuntimeError&) {
            // One refused row does not stop those after it; the false result only keeps the caller
            // from recording the table as added.
            allDone = false;
        }
    }
    return allDone;
}

bool registerTypeAbsent(int code) {
    platform::dao::Recordset rs =
        db().OpenRecordset(QStringLiteral("SELECT * from tblRegisterTypes where RegisterCode = ?"), {code});
    // Only an empty recordset is at both ends at once.
    return rs.bof() && rs.eof();
}

// Looks at the code alone, so a row with this code under another name is kept and not renamed, and
// running the step again adds no second row.
void addRegisterTypeIfAbsent(int code, const QString& name) {
    if (!registerTypeAbsent(code)) return;
    db().Execute(QStringLiteral("INSERT INTO tblRegisterTypes (registerType, RegisterCode) VALUES (?, ?)"),
                 {name, code});
    maint::record(QStringLiteral("Maint: Added ") + name);
}

// For 870 this looks in FreeKeyFunction870 for key value 65535 and, when no row has it, adds the
// row 870, 65535, INHIBIT. A row already there is kept whatever its function is. Errors are not
// held, so the table has to exist.
void addKeyInhibit(int typeCode) {
    const QString t = ident(QStringLiteral("FreeKeyFunction%1").arg(typeCode));
    platform::dao::Recordset rs =
        db().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE KeyValue = 65535").arg(t));
    if (!(rs.bof() && rs.eof())) return;
    db().Execute(
        QStringLiteral("INSERT INTO %1 (RegType, KeyValue, KeyFunction) VALUES (?, 65535, 'INHIBIT')").arg(t),
        {typeCode});
    maint::record(QStringLiteral("Maint: Updated Table Structure (FKI%1)").arg(typeCode));
}

// The line is recorded after the append, so a field that could not be added is not reported as
// added.
void addFieldIfProbeMissing(const QString& t, const platform::dao::FieldSpec& f, const QString& tag) {
    if (!probeMissing(t, f.name)) return;
    table(t).AppendField(f);
    maint::record(QStringLiteral("Maint: Updated Table Structure (%1)").arg(tag));
}

// Silent for a table that was there before or could not be created, since guardedCreate answers
// false for both.
void createAndRecord(const QString& name, const QString& createSql, const QString& message) {
    if (guardedCreate(name, createSql)) maint::record(message);
}

// The early return leaves the rows of an existing table alone; only a table made by this call is
// filled. The false passed for the SQL and KeyGroups::None belong together: the table is made
// without an SKG column, so there is no place for key groups.
void createKeyFunctionTable(int typeCode) {
    const QString name = QStringLiteral("FreeKeyFunction%1").arg(typeCode);
    if (!guardedCreate(name, sql::createFreeKeyFunction(typeCode, false))) return;
    copyKeyFunctionRows(name, KeyGroups::None);
    maint::record(QStringLiteral("Maint: Added Table (FKF%1)").arg(typeCode));
}

// The index takes the name of its field. restructure drops the product indexes by the names Code,
// Code14 and Barcode, and rebuildPluString makes them again under the same names.
platform::dao::IndexInfo singleFieldIndex(const QString& name, bool unique) {
    platform::dao::IndexInfo ix;
    ix.name = name;
    ix.fields = {platform::dao::IndexField{name, false}};
    ix.unique = unique;
    return ix;
}

// The product table as block A finds it. Its text fields are freed of their lengths, and its code
// indexes made afresh, in the one rewrite of the products at step 49 that also gives every product its
// PluString: the fields between change nothing of theirs, and the products are read and written once.
struct ProductsAtBlockA {
    // Counted from 0 in the order of Fields(). Places are kept instead of names because
    // renamesAndRemovals may turn Dept# into DeptNum before they are used; they stay right only
    // while the steps between add fields at the end and remove none.
    QList<int> textFields; // their places
    // The number of fields at that moment, so a field at this place or beyond was added later.
    int fields = 0;
};

// Block A: key values, text fields and the product indexes of any version-0 layout.
ProductsAtBlockA restructure() {
    // Comes before the loop, which also takes in DirectKey, so that the fields just turned into
    // text are among those it handles.
    convertKeyValueLongFieldsToText(table(QStringLiteral("DirectKey")));
    for (const char* name :
         {"tblRegisterTypes", "Defaults", "DirectKey", "FreeKeyFunction240", "FreeKeyFunction260",
          "FreeKeyFunction370", "FreeKeyFunction371", "FreeKeyFunction870", "FreeKeyFunction871", "FuncText",
          "KeyTypeDescription", "Registers", "tblLogoText", "tblDepartments"})
        removeTextFieldLengthRestrictions(table(QString::fromLatin1(name)));
    // The products are left out of the list above: their text fields are only noted here and
    // changed in rebuildPluString. Until then the table is without these three indexes.
    platform::dao::TableDef plu = table(kPlu);
    for (const char* name : {"Code", "Code14", "Barcode"})
        DeleteIndex(plu, QString::fromLatin1(name));
    ProductsAtBlockA products;
    const QList<platform::dao::FieldInfo> fields = plu.Fields();
    products.fields = int(fields.size());
    // A table of five fields with text in the second and the fourth gives places 1 and 3 and a
    // count of 5.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].type == platform::dao::dbText) products.textFields << i;
    return products;
}

// Block B: renames and removals, every error ignored.
void renamesAndRemovals() {
    // Each table has its own try, so a failure in the products, such as a field renamed earlier,
    // does not keep the departments from being renamed.
    for (const QString& t : {kPlu, QStringLiteral("tblDepartments")}) {
        try {
            table(t).RenameField(QStringLiteral("Dept#"), QStringLiteral("DeptNum"));
        } catch (const base::RuntimeError&) {
        }
    }
    try {
        for (const auto& r : db().Relations())
            if (r.name == QLatin1String("tblDepartmentstblPluRetail")) db().DeleteRelation(r.name);
    } catch (const base::RuntimeError&) {
    }
    try {
        platform::dao::Recordset rs =
            db().OpenRecordset(QStringLiteral("SELECT * FROM tblRegisterTypes WHERE RegisterCode = 892"));
        if (anyData(rs)) {
            rs.Delete();
            // Reached only once the delete has gone through, since an error jumps to the empty
            // handler.
            maint::record(QStringLiteral("Maint: Removed RT892"));
        }
    } catch (const base::RuntimeError&) {
    }
}

// Either field may be there without the other: each is added when missing, so that a database with
// only one of them is upgraded instead of stopping every start.
void departmentFields() {
    const QString t = QStringLiteral("tblDepartments");
    // Kept in a variable because the answer is needed twice: after the append below, a second
    // probe would find the field and the record at the end would be skipped.
    const bool keyAttributeMissing = probeMissing(t, QStringLiteral("KeyAttribute"));
    platform::dao::TableDef td = table(t);
    if (keyAttributeMissing) td.AppendField(field(QStringLiteral("KeyAttribute"), platform::dao::dbInteger));
    // A field that is already there is made to accept empty text, so both branches end with the
    // same rule for it. Neither is recorded by itself; the line at the end depends on KeyAttribute
    // alone.
    if (!td.hasField(QStringLiteral("DEPTDispDesc")))
        td.AppendField(textEmptyAllowed(QStringLiteral("DEPTDispDesc")));
    else
        setAllowZeroLength(td, QStringLiteral("DEPTDispDesc"));
    if (keyAttributeMissing) maint::record(QStringLiteral("Maint: Updated Table Structure (DEPT58)"));
}

void productFields58() {
    // KeyAttribute stands for the whole group: when it is missing, 23 fields are added, 1 + 4 + 6
    // + 1 + 4 + 7 in the order below, and when it is there the others are not looked at.
    if (!probeMissing(kPlu, QStringLiteral("KeyAttribute"))) return;
    platform::dao::TableDef td = table(kPlu);
    td.AppendField(field(QStringLiteral("KeyAttribute"), platform::dao::dbInteger));
    addNumbered(td, QStringLiteral("Price"), 4, 7, {}, platform::dao::dbCurrency);
    addNumbered(td, QStringLiteral("Description"), 2, 7, {}, platform::dao::dbText, true);
    td.AppendField(field(QStringLiteral("PromotionTableNo"), platform::dao::dbInteger));
    addNumbered(td, QStringLiteral("RecipeTableNo"), 4, 7, {}, platform::dao::dbInteger);
    addNumbered(td, QStringLiteral("DisplayDesc"), 1, 7, {}, platform::dao::dbText, true);
    maint::record(QStringLiteral("Maint: Updated Table Structure (PLU58)"));
}

void myobSalesTrans() {
    const QString t = QStringLiteral("tblMYOBsalesTRANS");
    // An exact match ends it here with the table untouched. Without one the create is tried, and
    // only its failure leads to the conversion below.
    if (tableNamed(db(), t)) return;
    if (guardedCreate(t, sql::createMyobSalesTrans())) {
        maint::record(QStringLiteral("Maint: Added Table (MST)"));
        return;
    }
    // The table exists under another letter case. Dropping TransNumber and adding it again would lose its
    // values, and stop every start on a table without it: it becomes Text with its values kept instead.
    platform::dao::TableDef td = table(t);
    if (td.hasField(QStringLiteral("TransNumber")))
        convertFieldToText(td, QStringLiteral("TransNumber"));
    else
        td.AppendField(field(QStringLiteral("TransNumber"), platform::dao::dbText));
}

// Steps 8 to 28: tested additions to the version-0 tables.
void firstAdditions() {
    // Only the first of the 32 fields is tested; the rest are taken to be missing or present with
    // it.
    if (probeMissing(QStringLiteral("fds"), QStringLiteral("F48Size"))) {
        platform::dao::TableDef td = table(QStringLiteral("fds"));
        addNumbered(td, QStringLiteral("F"), 48, 79, QStringLiteral("Size"), platform::dao::dbInteger);
        maint::record(QStringLiteral("Maint: Updated Table Structure (FDS58)"));
    }
    departmentFields();
    productFields58();
    addFieldIfProbeMissing(kPlu, textEmptyAllowed(QStringLiteral("UserCode")), QStringLiteral("PLUUC"));
    {
        platform::dao::TableDef td = table(kPlu);
        (void)td.field(QStringLiteral("Description"));
        // Nothing in this update adds Description itself, as productFields58 starts at
        // Description2, so the field has to come from the version-0 table.
        setAllowZeroLength(td, QStringLiteral("Description"));
    }
    const QString registers = QStringLiteral("Registers");
    addFieldIfProbeMissing(registers, field(QStringLiteral("Ticked"), platform::dao::dbBoolean),
                           QStringLiteral("REGT"));
    addFieldIfProbeMissing(registers, field(QStringLiteral("KbdCopied"), platform::dao::dbBoolean),
                           QStringLiteral("REGKC"));
    addKeyInhibit(870);
    addKeyInhibit(871);
    addFieldIfProbeMissing(registers, textEmptyAllowed(QStringLiteral("PhoneNumber")),
                           QStringLiteral("REGPN"));
    const QString defaults = QStringLiteral("Defaults");
    addFieldIfProbeMissing(defaults, textEmptyAllowed(QStringLiteral("ExtraString")),
                           QStringLiteral("DEFES"));
    addFieldIfProbeMissing(defaults, textEmptyAllowed(QStringLiteral("DialType")), QStringLiteral("DEFDT"));
    addFieldIfProbeMissing(defaults, field(QStringLiteral("ModemTimeout"), platform::dao::dbInteger),
                           QStringLiteral("DEFMT"));
    addFieldIfProbeMissing(defaults, textEmptyAllowed(QStringLiteral("PathToMYOB")),
                           QStringLiteral("DEFPTM"));
    addFieldIfProbeMissing(defaults, textEmptyAllowed(QStringLiteral("MYOBcr")), QStringLiteral("DEFMCR"));
    addFieldIfProbeMissing(defaults, textEmptyAllowed(QStringLiteral("MYOBdr")), QStringLiteral("DEFMDR"));
    createAndRecord(QStringLiteral("MYOBInvoice"), sql::createMyobInvoice(),
                    QStringLiteral("Maint: Added Table (MI)"));
    myobSalesTrans();
    createAndRecord(QStringLiteral("tblMYOBsalesPLU"), sql::createMyobSalesPlu(),
                    QStringLiteral("Maint: Added Table (MSP)"));
    addRegisterTypeIfAbsent(5801, QStringLiteral("TavikSmart KV-5800"));
    addRegisterTypeIfAbsent(160, QStringLiteral("Tavik MC-B160"));
}

// Steps 29 to 42: the MC-B160 directory, the KV-5800 keyboard tables, condiments, menus, program types.
void keyboardCondimentAndMenuTables() {
    if (guardedCreate(QStringLiteral("FDS160"), sql::createFds160())) {
        // These inserts are not held like those of insertEach: a failed row raises its error out
        // of this step instead of leaving a directory with gaps.
        const sql::FixedRows rows = sql::fds160Rows();
        for (const auto& row : rows.rows)
            db().Execute(rows.insertSql, row);
        maint::record(QStringLiteral("Maint: Added Table (F1)"));
    }
    createAndRecord(QStringLiteral("DirectKey5800"), sql::createDirectKey5800(),
                    QStringLiteral("Maint: Added Table (DK58)"));
    createAndRecord(QStringLiteral("FreeKey5800"), sql::createFreeKey5800(),
                    QStringLiteral("Maint: Added Table (FK58)"));
    createAndRecord(QStringLiteral("KeyAttribute5800"), sql::createKeyAttribute5800(),
                    QStringLiteral("Maint: Added Table (KA58)"));
    createAndRecord(QStringLiteral("KeyboardName5800"), sql::createKeyboardName5800(),
                    QStringLiteral("Maint: Added Table (KN58)"));
    // The operands run from left to right, so the 16 colours go in only after a create by this
    // call. If one of them fails, the other rows are still tried, but no line is recorded.
    if (guardedCreate(QStringLiteral("KeyColours5800"), sql::createKeyColours5800()) &&
        insertEach(sql::keyColourRows()))
        maint::record(QStringLiteral("Maint: Added Table (KC58)"));
    createAndRecord(QStringLiteral("KeySize5800"), sql::createKeySize5800(),
                    QStringLiteral("Maint: Added Table (KS58)"));
    // Their rows go with them: nothing is carried over into CondimentTables, and the drop adds no
    // maint line.
    for (const char* old : {"CondimentHeader", "CondimentTable"}) {
        const QString name = QString::fromLatin1(old);
        if (tableNamed(db(), name)) db().Execute(QStringLiteral("DROP TABLE ") + name);
    }
    createAndRecord(QStringLiteral("CondimentTables"), sql::createCondimentTables(),
                    QStringLiteral("Maint: Added Tables (CT)"));
    // Step 39: condiment PLU numbers of up to six characters take zeros in front to fourteen; longer ones
    // stay as they are, and only a change is recorded.
    if (padPluNumbersTo14(QStringLiteral("CondimentTables"), QStringLiteral("CondoPluNum")) > 0)
        maint::record(QStringLiteral("Maint: CPN to 14"));
    createAndRecord(QStringLiteral("PluMenuPreset"), sql::createPluMenuPreset(),
                    QStringLiteral("Maint: Added Table (PMP)"));
    if (guardedCreate(QStringLiteral("tblProgramTypes"), sql::createProgramTypes()) &&
        insertEach(sql::programTypeRows()))
        maint::record(QStringLiteral("Maint: Added Table (PT)"));
    // Points3 speaks for Points3 to Points7. The new fields land behind those noted by
    // restructure, where rebuildPluString expects them.
    if (checkMissing(kPlu, QStringLiteral("Points3"))) {
        platform::dao::TableDef td = table(kPlu);
        addNumbered(td, QStringLiteral("Points"), 3, 7, {}, platform::dao::dbInteger);
        maint::record(QStringLiteral("Maint: Updated Table Structure (PLUP37)"));
    }
}

// Tables made earlier in this run already have RegType from their create statement and are passed
// over; only older ones get the field. KeyColours5800 is not listed because its layout has no
// RegType.
void stampKeyboardTables() {
    const std::pair<const char*, const char*> tables[] = {{"DirectKey5800", "DK58"},
                                                          {"FreeKey5800", "FK58"},
                                                          {"KeyAttribute5800", "KA58"},
                                                          {"KeyboardName5800", "KN58"},
                                                          {"KeySize5800", "KS58"}};
    for (const auto& [name, tag] : tables) {
        const QString t = QString::fromLatin1(name);
        if (!checkMissing(t, QStringLiteral("RegType"))) continue;
        table(t).AppendField(field(QStringLiteral("RegType"), platform::dao::dbInteger));
        // Gives the rows already in the table their type, since the field has just been added
        // without a value.
        db().Execute(QStringLiteral("UPDATE %1 SET RegType = 5800").arg(ident(t)));
        maint::record(QStringLiteral("Maint: Added RegType (%1)").arg(QString::fromLatin1(tag)));
    }
}

// Step 49: every product gets its code as a 14-character text in the rewrite of the products that
// finishes block A, decided row by row (by the first product alone, a long or Null first code lost every
// PluString); a code of more than 14 characters gets none rather than being cut to another number. The
// table ends as block A and the steps between leave it: block A's text fields after the others, then the
// fields added since, then PluString, made afresh.
void rebuildPluString(const ProductsAtBlockA& atBlockA) {
    const QString name = QStringLiteral("PluString");
    platform::dao::TableDef td = table(kPlu);
    // Read before PluString is deleted or appended below, while the places noted by restructure
    // still match this list.
    const QList<platform::dao::FieldInfo> now = td.Fields();
    QList<platform::dao::FieldMove> moves;
    for (int place : atBlockA.textFields)
        moves << textFieldFreedOfItsLength(now[place].name);
    // Moved without any change, only to keep them behind the older fields; otherwise the text
    // fields moved above would end up after them.
    for (int i = atBlockA.fields; i < now.size(); ++i)
        moves << platform::dao::FieldMove{now[i].name, std::nullopt, {}};
    if (!fieldNamed(td, name)) {
        td.AppendField(field(name, platform::dao::dbText));
        maint::record(QStringLiteral("Maint: Updated Table Structure (PLUPS14)"));
    } else {
        // Deleted and appended rather than kept, so an old PluString of another type or length
        // ends as plain text, with its values worked out again below.
        td.DeleteField(name);
        td.AppendField(field(name, platform::dao::dbText));
    }
    // An old PluString may stand in either group above. Its move is taken out so that the one left
    // for this field is the move that computes the value.
    moves.removeIf(
        [&](const platform::dao::FieldMove& m) { return m.field.compare(name, Qt::CaseInsensitive) == 0; });
    // A Code of 123 is put behind the zeros and the last 14 characters are taken, giving
    // 00000000000123. A Code of 14 characters comes out unchanged, a Null gives zeros only, and
    // one of 15 meets no WHEN, so the CASE yields Null.
    moves << platform::dao::FieldMove{
        name, std::nullopt,
        QStringLiteral("CASE WHEN Code IS NULL THEN '00000000000000' WHEN length(CAST(Code AS TEXT)) <= 14 "
                       "THEN substr('00000000000000' || CAST(Code AS TEXT), -14) END")};
    platform::dao::FieldChanges changes;
    changes.moveToEnd = moves;
    td.RewriteRows(changes);
    // Made after the rewrite, with errors not held: a unique index cannot be built over two
    // products with the same Code or Code14, which ends the step. Barcode is not unique, so
    // products may share one.
    td.CreateIndex(singleFieldIndex(QStringLiteral("Code"), true));
    td.CreateIndex(singleFieldIndex(QStringLiteral("Code14"), true));
    td.CreateIndex(singleFieldIndex(QStringLiteral("Barcode"), false));
}

// Steps 43 to 64.
void closingSteps(const ProductsAtBlockA& products) {
    // What the earlier steps opened was local to them and is gone by now, and products holds only
    // numbers, so nothing here still refers to the database being closed.
    closeWorking();
    (void)openWorking(true); // a failed reopen shows in the next table access
    stampKeyboardTables();
    // Has to follow the additions to the products made so far, which it moves along, and comes
    // before LongDescription and PricingQty, which therefore end up behind PluString.
    rebuildPluString(products);
    addRegisterTypeIfAbsent(890, QStringLiteral("Tavik MC-B890"));
    // CodeLevel4 decides for the seven fields CodeLevel4 to CodeLevel10.
    if (checkMissing(QStringLiteral("DirectKey"), QStringLiteral("CodeLevel4"))) {
        platform::dao::TableDef td = table(QStringLiteral("DirectKey"));
        addNumbered(td, QStringLiteral("CodeLevel"), 4, 10, {}, platform::dao::dbText);
        maint::record(QStringLiteral("Maint: Updated Table Structure (DK89)"));
    }
    createKeyFunctionTable(890);
    createKeyFunctionTable(872);
    createAndRecord(QStringLiteral("SRVParameter"), sql::createSrvParameter(),
                    QStringLiteral("Maint: Added Table (SRV)"));
    {
        // The enclosing block ends the recordset before the count and the delete below work on the
        // same table.
        platform::dao::Recordset rs =
            db().OpenRecordset(QStringLiteral("SELECT * from FreeKeyFunction260 where KeyValue = 10241"));
        if (anyData(rs)) {
            rs.Delete();
            maint::record(QStringLiteral("Maint: Removed CLK# (FKF260)"));
        }
    }
    // Counted first so that the line is recorded only when there is something to remove. BETWEEN
    // includes both ends, which makes five key values, 6918 to 6922.
    if (db().scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM FreeKeyFunction260 WHERE KeyValue BETWEEN 6918 AND 6922"))
            .toLongLong() > 0) {
        db().Execute(QStringLiteral("DELETE FROM FreeKeyFunction260 WHERE KeyValue BETWEEN 6918 AND 6922"));
        maint::record(QStringLiteral("Maint: Removed AUTO6-10 (FKF260)"));
    }
    // A DirectKey5800 created in this run has RowType already. For an older table the field is
    // only added; unlike with RegType, no value is written to its rows.
    if (checkMissing(QStringLiteral("DirectKey5800"), QStringLiteral("RowType"))) {
        table(QStringLiteral("DirectKey5800"))
            .AppendField(field(QStringLiteral("RowType"), platform::dao::dbInteger));
        maint::record(QStringLiteral("Maint: Updated Table Structure (DK58RT)"));
    }
    addRegisterTypeIfAbsent(872, QStringLiteral("Breckmoor Scanning MC-B870"));
    addRegisterTypeIfAbsent(350, QStringLiteral("Tavik MC-B350"));
    addRegisterTypeIfAbsent(891, QStringLiteral("TavikSmart MC-B890"));
    // Code 244 decides for both types: when it is there, 254 is not looked at either. When it is
    // absent, each insert still tests its own code, so an existing 254 is not doubled.
    if (registerTypeAbsent(244)) {
        addRegisterTypeIfAbsent(244, QStringLiteral("Tavik MC-B240S"));
        addRegisterTypeIfAbsent(254, QStringLiteral("Tavik MC-B250S"));
    }
    // One test covers both fields, so a table that has LongDescription is taken to have PricingQty
    // too.
    if (checkMissing(kPlu, QStringLiteral("LongDescription"))) {
        platform::dao::TableDef td = table(kPlu);
        td.AppendField(field(QStringLiteral("LongDescription"), platform::dao::dbText));
        td.AppendField(field(QStringLiteral("PricingQty"), platform::dao::dbText));
        maint::record(QStringLiteral("Maint: Updated Product Table Structure (LD/PQ)"));
    }
    createKeyFunctionTable(350);
    createKeyFunctionTable(244);
}

} // namespace

void UpdateDatabaseStructureToV1() {
    FS_SUB_ARGS("UpdateDatabaseStructureToV1", QStringLiteral("()"));
    // Has to come before the steps, whose recorded lines it would otherwise wipe.
    maint::reset();
    database::commsLogPath = base::programShortName + QStringLiteral("Log.Txt");
    const ProductsAtBlockA products = restructure();
    renamesAndRemovals();
    firstAdditions();
    keyboardCondimentAndMenuTables();
    closingSteps(products);
    closeWorking();
    // Unless logging is wanted and a change was recorded, nothing is written and the logging
    // setting stays as it is. Once the block is written, logging is switched off.
    if (wantToCommsLog() && maint::changed()) {
        writeMaintenanceBlock(maint::text());
        setLogComms(false);
    }
}

} // namespace database::upgrade
