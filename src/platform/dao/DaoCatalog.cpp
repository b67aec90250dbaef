#include "platform/dao/DaoInternal.h"

#include <QSet>

#include <sqlite3.h>

// The catalogue: declared column types for field types and order, SQLite indexes under per-table
// mangled names, and the layer's own MSys tables for what SQLite does not keep (primary keys, the
// zero-length flag, relations, stored queries).
namespace platform::dao::detail {

namespace {

// A NULL column comes back from SQLite as a null pointer, which fromUtf8 turns into a null string,
// so callers can test with isEmpty().
QString text(sqlite3_stmt* st, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
}

[[noreturn]] void notFound(const QString& name) {
    fail(errc::ItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
}

// A multi-step change of the catalogue, all or nothing.
template <typename F> void atomically(Connection& c, F&& body) {
    c.atomically(QStringLiteral("daoddl"), std::forward<F>(body));
}

// Decides two things: whether a column gets the NOCASE collation and whether a zero-length flag is
// recorded for it.
bool isTextType(DataType t) {
    return t == dbText || t == dbMemo;
}

} // namespace

// ---- types ------------------------------------------------------------------------------------

QString declaredType(DataType type, int size, bool autoIncrement) {
    // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY. An
    // ordinary dbLong is written LONG instead, so the two can be told apart when the fields are
    // read back.
    if (autoIncrement) return QStringLiteral("INTEGER");
    // SQLite derives a column's affinity from these words: SMALLINT gives integer, DOUBLE gives
    // real, TEXT and LONGTEXT give text, and words such as CURRENCY or DATETIME give numeric. A
    // changed word would change how values are stored as well as how the type reads back.
    switch (type) {
    case dbBoolean:
        return QStringLiteral("YESNO");
    case dbByte:
        return QStringLiteral("BYTE");
    case dbInteger:
        return QStringLiteral("SMALLINT");
    case dbLong:
        return QStringLiteral("LONG");
    case dbCurrency:
        return QStringLiteral("CURRENCY");
    case dbSingle:
        return QStringLiteral("SINGLE");
    case dbDouble:
        return QStringLiteral("DOUBLE");
    case dbDate:
        return QStringLiteral("DATETIME");
    case dbBinary:
        // A size of zero or less means unspecified and becomes 255, the same fallback the parser
        // and defaultSize use.
        return QStringLiteral("BINARY(%1)").arg(size > 0 ? size : 255);
    case dbText:
        return QStringLiteral("TEXT(%1)").arg(size > 0 ? size : 255);
    case dbLongBinary:
        return QStringLiteral("LONGBINARY");
    case dbMemo:
        return QStringLiteral("LONGTEXT");
    }
    fail(errc::Reserved, QStringLiteral("Invalid field data type %1.").arg(int(type)));
}

// The reverse of declaredType, which also takes common synonyms. "varchar(40)" is cut at the
// parenthesis into VARCHAR and 40 and gives dbText of size 40; in "NUMBER(10,2)" only the 10 is
// read, and it is then replaced by the fixed size 8 of a double.
void parseDeclaredType(const QString& decl, DataType& type, int& size, bool& autoIncrement) {
    QString word = decl.trimmed().toUpper();
    size = 0;
    autoIncrement = false;
    const int paren = word.indexOf(QLatin1Char('('));
    if (paren >= 0) {
        size = word.mid(paren + 1)
                   .section(QLatin1Char(')'), 0, 0)
                   .section(QLatin1Char(','), 0, 0)
                   .trimmed()
                   .toInt();
        word = word.left(paren).trimmed();
    }
    static const QHash<QString, DataType> words = {
        {"YESNO", dbBoolean},
        {"BIT", dbBoolean},
        {"BOOLEAN", dbBoolean},
        {"LOGICAL", dbBoolean},
        {"BYTE", dbByte},
        {"TINYINT", dbByte},
        {"SMALLINT", dbInteger},
        {"SHORT", dbInteger},
        {"LONG", dbLong},
        {"INTEGER", dbLong},
        {"INT", dbLong},
        {"COUNTER", dbLong},
        {"AUTOINCREMENT", dbLong},
        {"CURRENCY", dbCurrency},
        {"MONEY", dbCurrency},
        {"SINGLE", dbSingle},
        {"DOUBLE", dbDouble},
        {"FLOAT", dbDouble},
        {"REAL", dbDouble},
        {"NUMBER", dbDouble},
        {"DATETIME", dbDate},
        {"DATE", dbDate},
        {"TIME", dbDate},
        {"BINARY", dbBinary},
        {"VARBINARY", dbBinary},
        {"TEXT", dbText},
        {"CHAR", dbText},
        {"VARCHAR", dbText},
        {"LONGBINARY", dbLongBinary},
        {"BLOB", dbLongBinary},
        {"LONGTEXT", dbMemo},
        {"MEMO", dbMemo},
    };
    // An unlisted or empty word falls back to dbText rather than failing, so a table made
    // elsewhere can still be read: "DECIMAL(10,2)" comes out as text of size 10.
    type = words.value(word, dbText);
    // A plain INTEGER is not marked as a counter here, because the word alone does not settle it;
    // readFields also looks at the primary key flag.
    if (word == QLatin1String("COUNTER") || word == QLatin1String("AUTOINCREMENT")) autoIncrement = true;
    if ((type == dbText || type == dbBinary) && size <= 0) size = 255;
    // Only text and binary have a size of their own. For the other types a number in the
    // declaration is dropped in favour of the type's byte width.
    if (type != dbText && type != dbBinary) size = defaultSize(type, 0);
}

// Byte width of the fixed types; for text and binary the given size, or 255 when it is not
// positive. Memo and long binary fall to the default and report 0, meaning no fixed size.
int defaultSize(DataType type, int textSize) {
    switch (type) {
    case dbBoolean:
    case dbByte:
        return 1;
    case dbInteger:
        return 2;
    case dbLong:
    case dbSingle:
        return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate:
        return 8;
    case dbText:
    case dbBinary:
        return textSize > 0 ? textSize : 255;
    default:
        return 0;
    }
}

// Builds the column part of CREATE TABLE and ADD COLUMN. A required text field of size 50 gives
// its quoted name followed by TEXT(50) COLLATE NOCASE NOT NULL. A counter returns early, since as
// the row id it can hold no Null and needs neither collation nor default.
QString columnDefinition(const FieldSpec& f, bool autoIncrement) {
    QString def = quoteIdent(f.name) + QLatin1Char(' ') + declaredType(f.type, f.size, autoIncrement);
    if (autoIncrement) return def + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    // The collation also governs indexes on the column, so "abc" and "ABC" count as duplicates in
    // a unique index. SQLite folds only ASCII letters this way.
    if (isTextType(f.type)) def += QStringLiteral(" COLLATE NOCASE");
    if (f.type == dbBoolean) def += QStringLiteral(" DEFAULT 0"); // a Yes/No field is never Null
    if (f.required) def += QStringLiteral(" NOT NULL");
    return def;
}

// ---- metadata ---------------------------------------------------------------------------------

void ensureMetadata(Connection& c) {
    // IF NOT EXISTS lets every writer call this first at little cost. Code that only reads or
    // deletes asks metadataExists instead, so looking at a database never adds tables to it. The
    // name columns are NOCASE, which lets the lookups below compare with a plain "=".
    c.runPlain(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS MSysColumns (TableName TEXT(64) COLLATE NOCASE, FieldName TEXT(64) "
        "COLLATE "
        "NOCASE, AllowZeroLength YESNO DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS MSysPrimaryKeys (TableName TEXT(64) COLLATE NOCASE, IndexName TEXT(64) "
        "COLLATE NOCASE);"
        "CREATE TABLE IF NOT EXISTS MSysRelationships (RelationName TEXT(64) COLLATE NOCASE, TableName "
        "TEXT(64) "
        "COLLATE NOCASE, ForeignTableName TEXT(64) COLLATE NOCASE, FieldName TEXT(64) COLLATE NOCASE, "
        "ForeignFieldName TEXT(64) COLLATE NOCASE, Ordinal LONG);"
        "CREATE TABLE IF NOT EXISTS MSysQueries (QueryName TEXT(64) COLLATE NOCASE, SqlText LONGTEXT)"));
}

// The comparison is case-sensitive, unlike resolveTable's. That suits the callers here, which pass
// the literal names used in ensureMetadata.
bool metadataExists(Connection& c, const QString& table) {
    sqlite3_stmt* st = c.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
    c.bind(st, {table}, QString());
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    // The statement was stepped only to its first row. Without the reset its read would stay open,
    // and SQLite refuses to drop a table while a SELECT is pending.
    sqlite3_reset(st);
    return found;
}

// Returns the table's name as stored, so "orders" finds "Orders". Only real tables are searched;
// the name of a view ends in the error like an unknown one.
QString resolveTable(Connection& c, const QString& name) {
    sqlite3_stmt* st = c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                                "name = ? COLLATE NOCASE"));
    c.bind(st, {name}, QString());
    QString real;
    if (sqlite3_step(st) == SQLITE_ROW) real = text(st, 0);
    sqlite3_reset(st);
    if (real.isEmpty())
        fail(errc::NoSuchTable,
             QStringLiteral("The database engine cannot find the input table or query '%1'. "
                            "Make sure it exists and that its name is spelled correctly.")
                 .arg(name));
    return real;
}

QString resolveField(Connection& c, const QString& table, const QString& name) {
    sqlite3_stmt* st =
        c.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"));
    c.bind(st, {table, name}, QString());
    QString real;
    if (sqlite3_step(st) == SQLITE_ROW) real = text(st, 0);
    sqlite3_reset(st);
    if (real.isEmpty()) notFound(name);
    return real;
}

QList<FieldInfo> readFields(Connection& c, const QString& table) {
    // Names are lowered both on insertion and on lookup, because a QSet compares exactly while
    // field names do not depend on case.
    QSet<QString> zeroLength;
    if (metadataExists(c, QStringLiteral("MSysColumns"))) {
        sqlite3_stmt* st =
            c.prepare(QStringLiteral("SELECT FieldName FROM MSysColumns WHERE TableName = ? AND "
                                     "AllowZeroLength <> 0"));
        c.bind(st, {table}, QString());
        while (sqlite3_step(st) == SQLITE_ROW)
            zeroLength.insert(text(st, 0).toLower());
        sqlite3_reset(st);
    }
    QList<FieldInfo> out;
    sqlite3_stmt* st = c.prepare(
        QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"));
    c.bind(st, {table}, QString());
    while (sqlite3_step(st) == SQLITE_ROW) {
        FieldInfo f;
        f.name = text(st, 0);
        bool counter = false;
        parseDeclaredType(text(st, 1), f.type, f.size, counter);
        // A counter is either declared with a counter word or is an INTEGER column whose pk value
        // is 1, the form columnDefinition writes. A LONG column in a primary key stays an ordinary
        // number.
        f.autoIncrement =
            counter || (text(st, 1).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 &&
                        sqlite3_column_int(st, 3) == 1);
        // SQLite reports no NOT NULL for a counter, since columnDefinition writes none, yet the
        // field can never be Null; it is therefore shown as required.
        f.required = sqlite3_column_int(st, 2) != 0 || f.autoIncrement;
        f.allowZeroLength = zeroLength.contains(f.name.toLower());
        // Taken before the append, so positions run from 0 in column order.
        f.ordinalPosition = int(out.size());
        out << f;
    }
    sqlite3_reset(st);
    return out;
}

// Works in two passes: first the indexes of the table, then the fields of each. The first
// statement is finished and reset before the second query starts.
QList<IndexInfo> readIndexes(Connection& c, const QString& table) {
    QSet<QString> primaries;
    if (metadataExists(c, QStringLiteral("MSysPrimaryKeys"))) {
        sqlite3_stmt* st =
            c.prepare(QStringLiteral("SELECT IndexName FROM MSysPrimaryKeys WHERE TableName = ?"));
        c.bind(st, {table}, QString());
        while (sqlite3_step(st) == SQLITE_ROW)
            primaries.insert(text(st, 0).toLower());
        sqlite3_reset(st);
    }
    struct Raw {
        QString sqlName;
        IndexInfo info;
    };
    QList<Raw> raws;
    {
        // Origin 'c' keeps only indexes made by CREATE INDEX. Those SQLite builds itself for
        // UNIQUE or PRIMARY KEY constraints stay hidden, since they have no name a caller gave.
        sqlite3_stmt* st = c.prepare(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE "
                                                    "origin = 'c' ORDER BY name"));
        c.bind(st, {table}, QString());
        const QString prefix = table + QLatin1Char('~');
        while (sqlite3_step(st) == SQLITE_ROW) {
            Raw r;
            r.sqlName = text(st, 0);
            // Undoes the per-table prefix: on table Orders, "Orders~ByDate" is reported as
            // "ByDate". An index without the prefix keeps its full name. The SQL name is held
            // separately because the field query needs it.
            r.info.name =
                r.sqlName.startsWith(prefix, Qt::CaseInsensitive) ? r.sqlName.mid(prefix.size()) : r.sqlName;
            r.info.unique = sqlite3_column_int(st, 1) != 0;
            // To SQLite a primary index is just a unique one; only a row in MSysPrimaryKeys makes
            // it primary.
            r.info.primary = primaries.contains(r.info.name.toLower());
            raws << r;
        }
        sqlite3_reset(st);
    }
    QList<IndexInfo> out;
    for (Raw& r : raws) {
        sqlite3_stmt* st =
            c.prepare(QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 "
                                     "ORDER BY seqno"));
        c.bind(st, {r.sqlName}, QString());
        while (sqlite3_step(st) == SQLITE_ROW)
            r.info.fields << IndexField{text(st, 0), sqlite3_column_int(st, 1) != 0};
        sqlite3_reset(st);
        out << r.info;
    }
    return out;
}

// ---- changes ----------------------------------------------------------------------------------

void setZeroLengthFlag(Connection& c, const QString& table, const QString& field, bool allow) {
    ensureMetadata(c);
    // Deleting first keeps at most one row per field however often the flag is set. Having no row
    // means not allowed, so clearing the flag needs nothing more.
    c.run(QStringLiteral("DELETE FROM MSysColumns WHERE TableName = ? AND FieldName = ?"), {table, field});
    if (allow)
        c.run(QStringLiteral(
                  "INSERT INTO MSysColumns (TableName, FieldName, AllowZeroLength) VALUES (?, ?, -1)"),
              {table, field});
}

namespace {

// Only ever adds a flag. Where a field of the same name had one before, the caller must delete the
// old row first, as rewriteRows does.
void recordZeroLength(Connection& c, const QString& table, const FieldSpec& f) {
    if (isTextType(f.type) && f.allowZeroLength) setZeroLengthFlag(c, table, f.name, true);
}

// Tables and views share one namespace in SQLite, so a new table must not take the name of either.
bool tableExists(Connection& c, const QString& name) {
    sqlite3_stmt* st =
        c.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND "
                                 "name = ? COLLATE NOCASE"));
    c.bind(st, {name}, QString());
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    return found;
}

// Does not look for a clash of names or a second primary key; callers run checkNewIndex first and
// wrap both the index and its metadata row in one atomic change.
void createIndexNow(Connection& c, const QString& table, const IndexInfo& ix) {
    if (ix.fields.isEmpty()) fail(errc::Reserved, QStringLiteral("Index '%1' has no fields.").arg(ix.name));
    QStringList cols;
    // Resolving each name rejects an unknown field before any SQL runs and puts the stored
    // spelling into the statement.
    for (const IndexField& f : ix.fields)
        cols << quoteIdent(resolveField(c, table, f.name)) +
                    (f.descending ? QStringLiteral(" DESC") : QString());
    // A primary index is made unique even when its unique flag is unset. SQLite cannot add a
    // primary key to an existing table, so a unique index plus the row below stands for one.
    c.runPlain(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(ix.unique || ix.primary ? QStringLiteral("UNIQUE ") : QString(),
                        quoteIdent(mangledIndexName(table, ix.name)), quoteIdent(table), cols.join(", ")));
    if (ix.primary) {
        ensureMetadata(c);
        c.run(QStringLiteral("INSERT INTO MSysPrimaryKeys (TableName, IndexName) VALUES (?, ?)"),
              {table, ix.name});
    }
}

// Compares against the names readIndexes reports, already freed of their prefix, so two tables may
// each have an index of the same name.
void checkNewIndex(Connection& c, const QString& table, const IndexInfo& ix) {
    for (const IndexInfo& have : readIndexes(c, table)) {
        if (have.name.compare(ix.name, Qt::CaseInsensitive) == 0)
            fail(errc::IndexExists,
                 QStringLiteral("The table '%1' already has an index named '%2'.").arg(table, ix.name));
        if (ix.primary && have.primary)
            fail(errc::PrimaryKeyExists, QStringLiteral("Primary key already exists."));
    }
}

} // namespace

// Tests names and fields before touching the database, then creates the table, its flags, its
// indexes and its relations in that order. The later steps look up fields in the real table, so it
// has to exist first.
void createTable(Connection& c, const QString& name, const QList<FieldSpec>& fields,
                 const QList<bool>& autoInc, const QList<IndexInfo>& indexes,
                 const QList<RelationInfo>& relations) {
    if (tableExists(c, name)) fail(errc::TableExists, QStringLiteral("Table '%1' already exists.").arg(name));
    if (name.trimmed().isEmpty() || fields.isEmpty())
        fail(errc::CreateTableSyntax, QStringLiteral("Syntax error in CREATE TABLE statement."));
    QSet<QString> seen;
    QSet<QString> keyFields;
    // Collects the fields of the primary index. They are made required below because a unique
    // index in SQLite still admits several Nulls, which a primary key must not.
    for (const IndexInfo& ix : indexes)
        if (ix.primary)
            for (const IndexField& f : ix.fields)
                keyFields.insert(f.name.toLower());
    QStringList defs;
    int counters = 0;
    for (int i = 0; i < fields.size(); ++i) {
        FieldSpec f = fields[i];
        if (seen.contains(f.name.toLower()))
            fail(errc::FieldExists, QStringLiteral("Cannot define field more than once. (%1)").arg(f.name));
        seen.insert(f.name.toLower());
        // The list may be shorter than the fields; a field beyond its end is not a counter.
        const bool counter = i < autoInc.size() && autoInc[i];
        // Each counter is written as the column's PRIMARY KEY, and a table can have only one.
        if (counter && ++counters > 1)
            fail(errc::CreateTableSyntax, QStringLiteral("A table can have only one counter field."));
        if (keyFields.contains(f.name.toLower())) f.required = true;
        defs << columnDefinition(f, counter);
    }
    atomically(c, [&] {
        c.runPlain(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(name), defs.join(", ")));
        for (const FieldSpec& f : fields)
            recordZeroLength(c, name, f);
        for (const IndexInfo& ix : indexes) {
            // Checked inside the loop, so that two entries of the same list clash as well: by the
            // second round the first index is already in the table.
            checkNewIndex(c, name, ix);
            createIndexNow(c, name, ix);
        }
        for (const RelationInfo& r : relations)
            createRelation(c, r);
    });
}

void appendField(Connection& c, const QString& table, const FieldSpec& f) {
    for (const FieldInfo& have : readFields(c, table))
        if (have.name.compare(f.name, Qt::CaseInsensitive) == 0)
            fail(errc::FieldExists, QStringLiteral("Cannot define field more than once. (%1)").arg(f.name));
    atomically(c, [&] {
        c.runPlain(
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(table), columnDefinition(f)));
        recordZeroLength(c, table, f);
    });
}

void deleteField(Connection& c, const QString& table, const QString& field) {
    // Tested up front so the caller gets the layer's own error code, as SQLite itself refuses to
    // drop an indexed column.
    for (const IndexInfo& ix : readIndexes(c, table))
        for (const IndexField& f : ix.fields)
            if (f.name.compare(field, Qt::CaseInsensitive) == 0)
                fail(errc::FieldInIndex,
                     QStringLiteral("Cannot delete a field that is part of an index or is needed "
                                    "by the system for relationships."));
    atomically(c, [&] {
        c.runPlain(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoteIdent(table), quoteIdent(field)));
        // A flag left behind would be picked up by a later field of the same name.
        if (metadataExists(c, QStringLiteral("MSysColumns")))
            c.run(QStringLiteral("DELETE FROM MSysColumns WHERE TableName = ? AND FieldName = ?"),
                  {table, field});
    });
}

namespace {

[[noreturn]] void failFieldInIndex() {
    fail(errc::FieldInIndex, QStringLiteral("Cannot delete a field that is part of an index or is needed "
                                            "by the system for relationships."));
}

[[noreturn]] void failRewrite(const QString& table) {
    fail(errc::Reserved, QStringLiteral("The table '%1' cannot be rewritten.").arg(table));
}

// The first column of a query's rows, as texts.
QStringList texts(Connection& c, const QString& sql, const Params& params = {}) {
    sqlite3_stmt* st = c.prepare(sql);
    c.bind(st, params, sql);
    QStringList out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out << text(st, 0);
    sqlite3_reset(st);
    return out;
}

// Preparing is enough: SQLite expands the view and resolves its tables and columns at that point,
// so no rows are read. The statement is finalized at once, which is harmless when preparation
// failed and left it null.
bool viewReads(Connection& c, const QString& view) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = (QStringLiteral("SELECT * FROM ") + quoteIdent(view)).toUtf8();
    const int rc = sqlite3_prepare_v2(c.handle(), sql.constData(), int(sql.size()), &st, nullptr);
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
}

// The stored queries that read now: after the rewrite each must still read, as after a dropped field.
QStringList readableViews(Connection& c) {
    // A query that is broken already is left out, so it cannot block a rewrite that did not break
    // it.
    QStringList out;
    for (const QString& view : texts(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")))
        if (viewReads(c, view)) out << view;
    return out;
}

// The field of the table by the caller's name, as the table writes it (3265 when it lacks it).
QString fieldOf(const QList<FieldInfo>& fields, const QString& name) {
    for (const FieldInfo& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return f.name;
    notFound(name);
}

// The table's column definitions as written, by lowered name; its table constraints in `constraints`.
QHash<QString, QString> columnDefinitions(Connection& c, const QString& table, QStringList& constraints) {
    // The name is compared exactly here, so the table has to come in its stored spelling;
    // otherwise no CREATE text is found and the rewrite is refused.
    const QStringList create =
        texts(c, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    const std::optional<QList<ColumnText>> parts =
        create.isEmpty() ? std::nullopt : tableColumnTexts(create.first());
    if (!parts) failRewrite(table);
    QHash<QString, QString> out;
    // A part without a column name is a table constraint, kept apart because constraints must
    // follow all columns in the new CREATE TABLE.
    for (const ColumnText& part : *parts) {
        if (part.name.isEmpty())
            constraints << part.definition;
        else
            out.insert(part.name.toLower(), part.definition);
    }
    return out;
}

// Runs the body with a setting of the connection changed, and puts the setting back as it was.
template <typename F>
void withSetting(Connection& c, const QString& setting, const QString& value, F&& body) {
    QString was = texts(c, QStringLiteral("PRAGMA ") + setting).value(0);
    if (setting == QLatin1String("secure_delete") && was == QLatin1String("2"))
        was = QStringLiteral("FAST"); // read back as 2, which written back would mean ON
    const QString restore = QStringLiteral("PRAGMA %1 = %2").arg(setting, was);
    c.runPlain(QStringLiteral("PRAGMA %1 = %2").arg(setting, value));
    // The setting belongs to the connection and would outlast a failed body, so it is put back on
    // both ways out before the error travels on.
    try {
        body();
    } catch (...) {
        c.runPlain(restore);
        throw;
    }
    c.runPlain(restore);
}

// A table renamed without the stored queries being read or rewritten: they name the final table.
void renameLeavingViews(Connection& c, const QString& from, const QString& to) {
    // At this moment the old table is gone and views still name it. The modern ALTER TABLE would
    // check those views and fail on the unknown table; the legacy mode leaves them alone.
    withSetting(c, QStringLiteral("legacy_alter_table"), QStringLiteral("ON"), [&] {
        c.runPlain(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(from), quoteIdent(to)));
    });
}

// The old copy of a rewritten table goes. Its rows live on in the new copy, so its freed pages are not
// overwritten with zeros, which would write the whole table out a second time; zeros that cost no extra
// writes still go in.
void dropReplacedCopy(Connection& c, const QString& table) {
    withSetting(c, QStringLiteral("secure_delete"), QStringLiteral("FAST"),
                [&] { c.runPlain(QStringLiteral("DROP TABLE %1").arg(quoteIdent(table))); });
}

} // namespace

// The table is written anew beside itself by one INSERT ... SELECT over its rows, row ids kept, and
// takes the old one's place. Kept columns keep their definitions as written; the indexes are made
// again from their own statements, the counter goes on from where it was.
void rewriteRows(Connection& c, const QString& table, const FieldChanges& changes) {
    const QList<FieldInfo> fields = readFields(c, table);
    QSet<QString> gone; // lowered names of the fields dropped or moved
    QStringList dropped;
    for (const QString& f : changes.drop) {
        dropped << fieldOf(fields, f);
        gone.insert(dropped.last().toLower());
    }
    QHash<QString, QString> values; // lowered name -> the expression of a field set in place
    for (const FieldValue& v : changes.set) {
        const QString field = fieldOf(fields, v.field); // an unknown field is told before a bad value
        values.insert(field.toLower(), translateDml(v.valueSql, true));
    }
    QList<FieldMove> moved = changes.moveToEnd;
    for (FieldMove& m : moved) {
        m.field = fieldOf(fields, m.field);
        // The stored name overrides whatever the new definition says, so a move can change a
        // field's type but not its name.
        if (m.definition) m.definition->name = m.field;
        gone.insert(m.field.toLower());
    }
    // Only dropped fields are refused. Moved or redefined ones may be indexed, since the index
    // statements are run again and refer to fields by name.
    for (const IndexInfo& ix : readIndexes(c, table))
        for (const IndexField& f : ix.fields)
            if (dropped.contains(f.name, Qt::CaseInsensitive)) failFieldInIndex();

    QStringList constraints;
    const QHash<QString, QString> definitions = columnDefinitions(c, table, constraints);
    const auto writtenDefinition = [&](const QString& field) {
        const auto it = definitions.constFind(field.toLower());
        if (it == definitions.cend()) failRewrite(table);
        return *it;
    };
    // The three lists run in step: column definition, target name, source expression. With fields
    // Id, Name and Price, dropping Name and setting Price to Price * 2 leaves the names Id, Price
    // and the expressions Id, Price * 2. Moved fields are skipped in the first loop and appended
    // by the second, so moving Id would give Price, Id.
    QStringList defs;
    QStringList names;
    QStringList exprs;
    bool rowidAlias = false; // a kept INTEGER PRIMARY KEY is the row id
    for (const FieldInfo& f : fields) {
        const QString key = f.name.toLower();
        if (gone.contains(key)) continue;
        defs << writtenDefinition(f.name);
        names << quoteIdent(f.name);
        // Expressions are evaluated over the old table's rows, so they see the old values and may
        // even use a field that is being dropped.
        exprs << values.value(key, quoteIdent(f.name));
        rowidAlias = rowidAlias || f.autoIncrement;
    }
    for (const FieldMove& m : moved) {
        defs << (m.definition ? columnDefinition(*m.definition) : writtenDefinition(m.field));
        names << quoteIdent(m.field);
        exprs << (m.valueSql.isEmpty() ? quoteIdent(m.field) : translateDml(m.valueSql, true));
    }
    // Without a kept counter, the hidden row id has to be copied by name, or SQLite would number
    // the rows afresh. A kept counter is itself the row id and already carries it.
    if (!rowidAlias) {
        names.prepend(QStringLiteral("rowid"));
        exprs.prepend(QStringLiteral("rowid"));
    }
    const QString rewritten = table + QStringLiteral("~rewrite");
    if (tableExists(c, rewritten))
        fail(errc::TableExists, QStringLiteral("Table '%1' already exists.").arg(rewritten));
    // Only dropping can take away a name a query uses; new values and moves keep every name, so
    // the test is skipped for them.
    const QStringList views = dropped.isEmpty() ? QStringList() : readableViews(c);

    atomically(c, [&] {
        // Read before the drop, which deletes the indexes with the table. Automatic indexes have
        // no SQL text; they return by themselves with the constraints in the new CREATE TABLE.
        const QStringList indexes = texts(c,
                                          QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                                         "AND tbl_name = ? AND sql IS NOT NULL"),
                                          {table});
        // SQLite creates sqlite_sequence only with the first AUTOINCREMENT table, and dropping a
        // table removes its row, so the value is saved now.
        const QStringList counter =
            tableExists(c, QStringLiteral("sqlite_sequence"))
                ? texts(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table})
                : QStringList();
        c.runPlain(QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(quoteIdent(rewritten), (defs + constraints).join(QStringLiteral(", "))));
        c.runPlain(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                       .arg(quoteIdent(rewritten), names.join(QStringLiteral(", ")),
                            exprs.join(QStringLiteral(", ")), quoteIdent(table)));
        // The rows are already copied, and the old table must go before the new one can take its
        // name.
        dropReplacedCopy(c, table);
        renameLeavingViews(c, rewritten, table);
        // The copy sets the counter only to the highest id still present. If ids had reached 12
        // but the last remaining row is 9, max(9, 12) restores 12 and the next row gets 13 rather
        // than a used number.
        if (!counter.isEmpty())
            c.run(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                  {counter.first().toLongLong(), table});
        // These statements name the table by its final name, so they must follow the rename. A
        // unique index can fail here if the new values collide, and the whole rewrite is then
        // undone.
        for (const QString& index : indexes)
            c.runPlain(index);
        // A field moved without a new definition keeps its flag, as the rows are found by name and
        // the name has not changed.
        QStringList flagsGone = dropped; // a redefined field's flag is its new definition's
        for (const FieldMove& m : moved)
            if (m.definition) flagsGone << m.field;
        if (metadataExists(c, QStringLiteral("MSysColumns")))
            for (const QString& f : flagsGone)
                c.run(QStringLiteral("DELETE FROM MSysColumns WHERE TableName = ? AND FieldName = ?"),
                      {table, f});
        for (const FieldMove& m : moved)
            if (m.definition) recordZeroLength(c, table, *m.definition);
        // A query that read before and no longer does used a dropped field; failing here, still
        // inside the atomic change, brings the old table back.
        for (const QString& view : views)
            if (!viewReads(c, view)) failFieldInIndex();
    });
    c.clearCache();
}

void createIndex(Connection& c, const QString& table, const IndexInfo& index) {
    checkNewIndex(c, table, index);
    atomically(c, [&] { createIndexNow(c, table, index); });
}

void deleteIndex(Connection& c, const QString& table, const QString& index) {
    QString real;
    // Keeps the stored spelling of the name. If nothing matches, the string stays empty and the
    // call fails before anything is changed.
    for (const IndexInfo& have : readIndexes(c, table))
        if (have.name.compare(index, Qt::CaseInsensitive) == 0) real = have.name;
    if (real.isEmpty()) notFound(index);
    atomically(c, [&] {
        c.runPlain(QStringLiteral("DROP INDEX %1").arg(quoteIdent(mangledIndexName(table, real))));
        // The record must go with the index, or a later ordinary index of the same name would be
        // reported as primary.
        if (metadataExists(c, QStringLiteral("MSysPrimaryKeys")))
            c.run(QStringLiteral("DELETE FROM MSysPrimaryKeys WHERE TableName = ? AND IndexName = ?"),
                  {table, real});
    });
}

void dropTable(Connection& c, const QString& table) {
    atomically(c, [&] {
        c.runPlain(QStringLiteral("DROP TABLE %1").arg(quoteIdent(table)));
        // SQLite removes the table's indexes itself but knows nothing of the MSys rows. Left
        // behind, they would attach themselves to a later table of the same name.
        if (metadataExists(c, QStringLiteral("MSysColumns")))
            c.run(QStringLiteral("DELETE FROM MSysColumns WHERE TableName = ?"), {table});
        if (metadataExists(c, QStringLiteral("MSysPrimaryKeys")))
            c.run(QStringLiteral("DELETE FROM MSysPrimaryKeys WHERE TableName = ?"), {table});
        // A relation goes when either of its two sides does.
        if (metadataExists(c, QStringLiteral("MSysRelationships")))
            c.run(QStringLiteral("DELETE FROM MSysRelationships WHERE TableName = ? OR ForeignTableName = ?"),
                  {table, table});
    });
    c.clearCache();
}

// A relation is stored only as rows in MSysRelationships; no foreign key is declared to SQLite
// here. Both tables must exist already, which is why createTable comes to this step last.
void createRelation(Connection& c, const RelationInfo& r) {
    ensureMetadata(c);
    {
        sqlite3_stmt* st =
            c.prepare(QStringLiteral("SELECT 1 FROM MSysRelationships WHERE RelationName = ?"));
        c.bind(st, {r.name}, QString());
        const bool exists = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_reset(st);
        // The name column ignores case, so "OrdersItems" and "ordersitems" count as the same
        // relation.
        if (exists) fail(errc::ObjectExists, QStringLiteral("Object '%1' already exists.").arg(r.name));
    }
    if (r.fields.isEmpty()) fail(errc::Reserved, QStringLiteral("Relation '%1' has no fields.").arg(r.name));
    const QString table = resolveTable(c, r.table);
    const QString foreign = resolveTable(c, r.foreignTable);
    int ordinal = 0;
    // One row per pair of fields, numbered from 0 in the given order: a relation over two fields
    // gets ordinals 0 and 1. Tables and fields are stored in their resolved spelling.
    for (const RelationField& f : r.fields)
        c.run(QStringLiteral(
                  "INSERT INTO MSysRelationships (RelationName, TableName, ForeignTableName, FieldName, "
                  "ForeignFieldName, Ordinal) VALUES (?, ?, ?, ?, ?, ?)"),
              {r.name, table, foreign, resolveField(c, table, f.name),
               resolveField(c, foreign, f.foreignName), ordinal++});
}

void deleteRelation(Connection& c, const QString& name) {
    // The existence test comes first because deleting from an absent table would be an SQL error
    // instead of ItemNotFound. One DELETE removes the rows of all field pairs, and a count of 0
    // means no relation had that name.
    if (!metadataExists(c, QStringLiteral("MSysRelationships")) ||
        c.run(QStringLiteral("DELETE FROM MSysRelationships WHERE RelationName = ?"), {name}) == 0)
        notFound(name);
}

} // namespace platform::dao::detail
