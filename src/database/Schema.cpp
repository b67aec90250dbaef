/*
 * Looks up tables, fields and relations by walking the catalogue, and adds fields that are not
 * there yet. The adders ask findField before they append, so an upgrade step can run again on a
 * database that already has the fields. Type codes arrive as text and become a field description
 * in fieldOfCode. A helper that cuts a file name down to its base is kept here too.
 */
#include "database/Schema.h"

#include "base/FailSafe.h"
#include "database/Session.h"

namespace database {

namespace {

// Text that is no number raises error 13, the type mismatch. A numeric code is cast as it stands,
// so the caller must pass one the engine knows.
platform::dao::FieldSpec fieldOfCode(const QString& name, const QString& typeCode) {
    bool ok = false;
    const int code = typeCode.trimmed().toInt(&ok);
    if (!ok) base::raise(13, QStringLiteral("Type mismatch"), QStringLiteral("CreateField"));
    platform::dao::FieldSpec f;
    f.name = name;
    f.type = static_cast<platform::dao::DataType>(code);
    f.allowZeroLength = code == platform::dao::dbText;
    return f;
}

} // namespace

bool isSkippedTable(const QString& name) {
    // Both tests heed case: "MSysObjects" is skipped, "msysobjects" is not.
    return name.startsWith(QLatin1String("MSys")) || name == QLatin1String("DatabaseVersion");
}

bool findTbl(const platform::dao::Database& db, const QString& tname) {
    FS_FUNC_ARGS("findTbl", tname);
    for (const platform::dao::TableDef& td : db.TableDefs())
        if (td.Name() == tname) return true;
    return false;
}

bool findField(const platform::dao::TableDef& td, const QString& fname) {
    FS_FUNC_ARGS("findField", fname);
    for (const platform::dao::FieldInfo& f : td.Fields())
        if (f.name == fname) return true;
    return false;
}

bool findRelation(const platform::dao::Database& db, const QString& rname) {
    FS_FUNC_ARGS("findRelation", rname);
    for (const platform::dao::RelationInfo& r : db.Relations())
        if (r.name == rname) return true;
    return false;
}

int AddFieldToAllTables(const platform::dao::Database& db, const QString& field_Name,
                        const QString& field_Type) {
    FS_FUNC_ARGS("AddFieldToAllTables", field_Name + QStringLiteral(", ") + field_Type);
    // Opens no transaction, so undoing a walk that fails half-way is up to one held by the caller.
    for (platform::dao::TableDef td : db.TableDefs()) {
        if (isSkippedTable(td.Name()) || findField(td, field_Name)) continue;
        td.AppendField(fieldOfCode(field_Name, field_Type));
    }
    return 0;
}

int dbuAddSimilarFieldsToTable(const QString& table_Name, const QString& field_Name,
                               const QString& field_Type, int number_of_Fields) {
    FS_FUNC_ARGS("dbuAddSimilarFieldsToTable", table_Name + QStringLiteral(", ") + field_Name);
    platform::dao::TableDef td = dbWorking.tableDef(table_Name); // a missing table is a run-time error
    // With "Price" and 3 the series is Price1 to Price3 and the probe Price1; with 0 the plain
    // name is both probe and field. A negative count probes for Price1 but adds nothing.
    const QString probe = number_of_Fields != 0 ? field_Name + QStringLiteral("1") : field_Name;
    // From here a run-time error comes back as its number, 0 meaning added or already there. The
    // table lookup lies outside, so its error reaches the caller.
    try {
        if (findField(td, probe)) return 0; // a series whose first member exists counts as complete
        if (number_of_Fields != 0) {
            for (int i = 1; i <= number_of_Fields; ++i)
                td.AppendField(fieldOfCode(field_Name + QString::number(i), field_Type));
        } else {
            td.AppendField(fieldOfCode(field_Name, field_Type));
        }
    } catch (const base::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Scans from the end, with positions counted from 1. For C:\data\shop.old.mdb the last dot, at 17,
// sets dot to 16; the backslash at 8 sets start to 9, and the 8 characters from there give
// "shop.old". With IncludePath the text is cut at that same last dot: C:\data\shop.old.
QString GetFileBaseName(const QString& FileName, bool IncludePath) {
    FS_FUNC_ARGS("GetFileBaseName", FileName);
    int start = 1;
    int dot = 0;
    for (int i = int(FileName.size()); i >= 1; --i) {
        const QChar c = FileName[i - 1];
        if (c == QLatin1Char('.')) {
            if (IncludePath) return FileName.left(i - 1);
            if (dot == 0) dot = i - 1;
        } else if (c == QLatin1Char(':') || c == QLatin1Char('\\')) {
            if (!IncludePath) start = i + 1;
            // Stopping at the separator keeps a dot in a folder name from passing for the
            // extension: C:\a.b\shop gives "shop".
            break;
        }
    }
    // No extension found. A bare ".mdb" also ends here, since its dot is stored as 0, and comes
    // back whole.
    if (dot == 0) return FileName.mid(start - 1);
    return FileName.mid(start - 1, dot - start + 1);
}

} // namespace database
