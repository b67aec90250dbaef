/*
 * Translates the engine's SQL dialect for SQLite. One tokenizer serves both halves: DdlParser
 * walks the tokens, gathers fields, indexes and relations and hands them to the catalogue
 * functions, while translateDml copies the source text and swaps single tokens by their recorded
 * offsets. isDdl tells which half a statement belongs to, and executeDdl drops the connection's
 * cached statements after a change. singleTableOf and tableColumnTexts read facts out of SQL text,
 * and registerFunctions supplies the dialect's functions to a connection.
 */
#include "platform/dao/DaoInternal.h"

#include <QDate>
#include <QRegularExpression>

#include <sqlite3.h>

// The engine's SQL dialect on SQLite: its DDL is parsed here and carried out through the catalogue
// functions; its DML is rewritten token by token where the two dialects differ.
namespace platform::dao::detail {

namespace {

// start and end are offsets into the source, with end exclusive and quotes included, so that a
// token can be cut out or replaced without rebuilding the rest. For [Unit Price] at offset 7, text
// is Unit Price, start is 7 and end is 19.
struct Token {
    enum Kind { Word, Ident, String, DoubleQuoted, Number, Date, Punct, Param, End } kind = End;
    QString text; // unquoted for Ident, String, DoubleQuoted and Date
    int start = 0;
    int end = 0;
    // Matches unquoted words only: [Table] or "Table" stays a name and is not taken as a keyword.
    bool is(const char* word) const {
        return (kind == Word) && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool punct(char c) const { return kind == Punct && text.size() == 1 && text[0] == QLatin1Char(c); }
};

// Spaces and -- comments yield no token, so a quote inside a comment opens nothing. An End token
// is appended last, which lets the readers look ahead without testing for an empty list.
QList<Token> tokenize(const QString& s) {
    QList<Token> out;
    int i = 0;
    const int n = int(s.size());
    // Reads a quoted stretch from its opening mark at i. A doubled closing mark stands for one
    // such character, so 'O''Brien' gives O'Brien; a ] has no such form and closes at once.
    // Running into the end of the text raises a syntax error.
    auto quoted = [&](QChar close, Token::Kind kind) {
        Token t{kind, {}, i, 0};
        ++i;
        while (i < n) {
            if (s[i] == close) {
                if (close != QLatin1Char(']') && i + 1 < n && s[i + 1] == close) {
                    t.text += close;
                    i += 2;
                    continue;
                }
                break;
            }
            t.text += s[i++];
        }
        if (i >= n) fail(errc::SyntaxError, QStringLiteral("Syntax error (missing closing quote) in: ") + s);
        t.end = ++i;
        out << t;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\'')) {
            quoted(QLatin1Char('\''), Token::String);
        } else if (c == QLatin1Char('"')) {
            quoted(QLatin1Char('"'), Token::DoubleQuoted);
        } else if (c == QLatin1Char('[')) {
            quoted(QLatin1Char(']'), Token::Ident);
        } else if (c == QLatin1Char('`')) {
            quoted(QLatin1Char('`'), Token::Ident);
        } else if (c == QLatin1Char('#')) {
            const int close = s.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0) fail(errc::SyntaxError, QStringLiteral("Syntax error in date in: ") + s);
            out << Token{Token::Date, s.mid(i + 1, close - i - 1), i, close + 1};
            i = close + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            const int b = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.')))
                ++i;
            out << Token{Token::Number, s.mid(b, i - b), b, i};
        } else if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            const int b = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_') || s[i] == QLatin1Char('$')))
                ++i;
            out << Token{Token::Word, s.mid(b, i - b), b, i};
        } else if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@')) {
            const int b = i++;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                ++i;
            out << Token{Token::Param, s.mid(b, i - b), b, i};
        } else {
            const int b = i;
            const QString two = s.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=") ||
                two == QLatin1String("||") || two == QLatin1String("!=") || two == QLatin1String("=="))
                i += 2;
            else
                ++i;
            out << Token{Token::Punct, s.mid(b, i - b), b, i};
        }
    }
    out << Token{Token::End, {}, n, n};
    return out;
}

QString sqlString(const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// #m/d/yyyy [h:mm[:ss] [AM|PM]]# or #yyyy-mm-dd ...#, as the engine reads date literals.
QString dateLiteral(const QString& body) {
    static const QStringList formats = {
        QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy H:mm"),
        QStringLiteral("M/d/yyyy"),         QStringLiteral("M/d/yyyy h:mm:ss AP"),
        QStringLiteral("M/d/yyyy h:mm AP"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd"),       QStringLiteral("yyyy/M/d")};
    // The month comes first in the forms that end with the year: #3/4/2024# is 4 March and gives
    // '2024-03-04 00:00:00', while #13/1/2024# fits no format and raises an error. fromString()
    // needs the whole text to fit, so a format without a time does not accept a text that has one.
    for (const QString& f : formats) {
        const QDateTime dt = QDateTime::fromString(body.trimmed(), f);
        if (dt.isValid()) return sqlString(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    fail(errc::SyntaxError, QStringLiteral("Syntax error in date '%1'.").arg(body));
}

// ---- DDL parser -------------------------------------------------------------------------------

class DdlParser {
public:
    DdlParser(Connection& c, const QString& sql) : c(c), sql(sql), t(tokenize(sql)) {}

    // take() moves on only when the word matches, so the branches can try the forms in turn
    // without stepping back. CREATE UNIQUE TABLE passes isDdl but fits no branch and ends in the
    // syntax error below.
    void run() {
        if (take("CREATE")) {
            const bool unique = take("UNIQUE");
            if (!unique && take("TABLE")) return createTable();
            if (take("INDEX")) return createIndexStmt(unique);
        } else if (take("DROP")) {
            if (take("TABLE")) return dropTableStmt();
            if (take("INDEX")) return dropIndexStmt();
        } else if (take("ALTER") && take("TABLE")) {
            return alterTable();
        }
        syntax(errc::InvalidSql);
    }

private:
    Connection& c;
    QString sql;
    QList<Token> t;
    int p = 0;

    [[noreturn]] void syntax(int number = errc::CreateTableSyntax) {
        fail(number, QStringLiteral("Syntax error in statement: ") + sql);
    }
    // Clamped to the last token, which is End, so p may run past the list and the parser still
    // sees the end of the statement.
    const Token& peek(int ahead = 0) const { return t[qMin(p + ahead, int(t.size()) - 1)]; }
    bool take(const char* word) {
        if (!peek().is(word)) return false;
        ++p;
        return true;
    }
    bool takePunct(char ch) {
        if (!peek().punct(ch)) return false;
        ++p;
        return true;
    }
    void expectPunct(char ch, int err) {
        if (!takePunct(ch)) syntax(err);
    }
    QString name(int err) {
        // Double quotes mark a name here, whereas DML reads "..." as text. An unquoted keyword is
        // accepted as a name as well.
        const Token& k = peek();
        if (k.kind != Token::Word && k.kind != Token::Ident && k.kind != Token::DoubleQuoted) syntax(err);
        ++p;
        return k.text;
    }
    // The order words are accepted in every list, but reach the caller only through descending,
    // whose entries then match the names one to one. Empty brackets are a syntax error, so a
    // result holds at least one name.
    QStringList nameList(int err, QList<bool>* descending = nullptr) {
        expectPunct('(', err);
        QStringList out;
        do {
            out << name(err);
            bool desc = false;
            if (take("DESC"))
                desc = true;
            else
                take("ASC");
            if (descending) *descending << desc;
        } while (takePunct(','));
        expectPunct(')', err);
        return out;
    }
    // Called before the catalogue is changed, so that text left over after a complete statement
    // raises an error while nothing has been done yet.
    void end(int err) {
        takePunct(';');
        if (peek().kind != Token::End) syntax(err);
    }

    struct Column {
        FieldSpec fieldDef;
        bool counter = false;
    };

    // TYPE [(n[,m])]
    void typeOf(Column& col, int err) {
        const Token& k = peek();
        if (k.kind != Token::Word) syntax(err);
        ++p;
        QString word = k.text.toUpper();
        if (word == QLatin1String("DOUBLE") && take("PRECISION")) word = QStringLiteral("DOUBLE");
        // LONG alone is a number type, so the second word decides: LONG TEXT becomes LONGTEXT, a
        // memo.
        if (word == QLatin1String("LONG") && (peek().is("TEXT") || peek().is("BINARY")))
            word += name(err).toUpper(); // LONG TEXT, LONG BINARY
        int size = 0;
        if (takePunct('(')) {
            if (peek().kind != Token::Number) syntax(err);
            size = peek().text.toInt();
            ++p;
            if (takePunct(',')) ++p; // the scale of DECIMAL(p,s) is not kept
            expectPunct(')', err);
        }
        // The spelling is first reduced to one name per type, then that name to the DataType; a
        // word without an alias goes on unchanged. SHORT becomes SMALLINT and dbInteger, INT
        // becomes LONG and dbLong, and a word found in neither table is a syntax error.
        static const QHash<QString, QString> aliases = {
            {"INTEGER", "LONG"},         {"INT", "LONG"},
            {"INTEGER4", "LONG"},        {"SHORT", "SMALLINT"},
            {"INTEGER2", "SMALLINT"},    {"INTEGER1", "BYTE"},
            {"TINYINT", "BYTE"},         {"BIT", "YESNO"},
            {"LOGICAL", "YESNO"},        {"BOOLEAN", "YESNO"},
            {"MEMO", "LONGTEXT"},        {"NOTE", "LONGTEXT"},
            {"LONGCHAR", "LONGTEXT"},    {"LONGTEXT", "LONGTEXT"},
            {"MONEY", "CURRENCY"},       {"FLOAT", "DOUBLE"},
            {"FLOAT8", "DOUBLE"},        {"NUMBER", "DOUBLE"},
            {"NUMERIC", "DOUBLE"},       {"DECIMAL", "DOUBLE"},
            {"REAL", "SINGLE"},          {"FLOAT4", "SINGLE"},
            {"DATE", "DATETIME"},        {"TIME", "DATETIME"},
            {"TIMESTAMP", "DATETIME"},   {"CHAR", "TEXT"},
            {"VARCHAR", "TEXT"},         {"STRING", "TEXT"},
            {"ALPHANUMERIC", "TEXT"},    {"CHARACTER", "TEXT"},
            {"NCHAR", "TEXT"},           {"NVARCHAR", "TEXT"},
            {"OLEOBJECT", "LONGBINARY"}, {"GENERAL", "LONGBINARY"},
            {"IMAGE", "LONGBINARY"},     {"LONGBINARY", "LONGBINARY"},
            {"VARBINARY", "BINARY"},     {"AUTOINCREMENT", "COUNTER"},
            {"IDENTITY", "COUNTER"}};
        word = aliases.value(word, word);
        static const QHash<QString, DataType> types = {
            {"LONG", dbLong},     {"SMALLINT", dbInteger},      {"BYTE", dbByte},
            {"YESNO", dbBoolean}, {"CURRENCY", dbCurrency},     {"DOUBLE", dbDouble},
            {"SINGLE", dbSingle}, {"DATETIME", dbDate},         {"TEXT", dbText},
            {"LONGTEXT", dbMemo}, {"LONGBINARY", dbLongBinary}, {"BINARY", dbBinary},
            {"COUNTER", dbLong}};
        if (!types.contains(word)) syntax(err);
        col.fieldDef.type = types.value(word);
        col.counter = word == QLatin1String("COUNTER");
        if (col.counter && takePunct('(')) { // COUNTER(seed, increment): the seed is not kept
            while (!takePunct(')') && peek().kind != Token::End)
                ++p;
        }
        // Only text and binary fields carry a size, 255 when none was given: TEXT(20) keeps 20,
        // VARCHAR gets 255 and DOUBLE(10) gets 0.
        col.fieldDef.size = (col.fieldDef.type == dbText || col.fieldDef.type == dbBinary) ? (size > 0 ? size : 255) : 0;
    }

    // CONSTRAINT name PRIMARY KEY (..) | UNIQUE (..) | FOREIGN KEY (..) REFERENCES t [(..)]
    // For a column constraint the field list is the column itself.
    void constraint(const QString& table, const QString& cname, const QString& column,
                    QList<IndexInfo>& indexes, QList<RelationInfo>& relations, int err) {
        // The result is appended to indexes or relations and the catalogue stays as it is; the
        // caller applies both lists after reading the whole statement.
        IndexInfo ix;
        ix.name = cname;
        if (take("PRIMARY")) {
            if (!take("KEY")) syntax(err);
            ix.primary = ix.unique = true;
            if (ix.name.isEmpty()) ix.name = QStringLiteral("PrimaryKey");
        } else if (take("UNIQUE")) {
            ix.unique = true;
        } else if (take("FOREIGN")) {
            if (!take("KEY")) syntax(err);
            const QStringList fields = nameList(err);
            references(table, cname, fields, relations, err);
            return;
        } else if (peek().is("REFERENCES") && !column.isEmpty()) {
            references(table, cname, {column}, relations, err);
            return;
        } else {
            syntax(err);
        }
        if (column.isEmpty()) {
            QList<bool> desc;
            const QStringList fields = nameList(err, &desc);
            for (int i = 0; i < fields.size(); ++i)
                ix.fields << IndexField{fields[i], desc[i]};
        } else {
            ix.fields << IndexField{column, false};
        }
        // An unnamed UNIQUE is named after the table and its first field: UNIQUE (Code, Shop) on
        // tblItem gives tblItem_Code. fields cannot be empty here, since nameList() returns at
        // least one name.
        if (ix.name.isEmpty()) ix.name = table + QStringLiteral("_") + ix.fields.first().name;
        indexes << ix;
    }

    void references(const QString& table, const QString& cname, const QStringList& fields,
                    QList<RelationInfo>& relations, int err) {
        if (!take("REFERENCES")) syntax(err);
        // table is the referenced side and foreignTable the one being defined. Without a name the
        // two are joined: Orders referring to Customers gives CustomersOrders.
        RelationInfo r;
        r.table = name(err);
        r.foreignTable = table;
        r.name = cname.isEmpty() ? r.table + table : cname;
        QStringList keys;
        // Without a list the primary key of the referenced table is read from the catalogue, so
        // that table must exist by then. Keys and fields pair up by position, hence the comparison
        // of their counts.
        if (peek().punct('('))
            keys = nameList(err);
        else
            keys = primaryKeyOf(r.table);
        if (keys.size() != fields.size()) syntax(err);
        for (int i = 0; i < fields.size(); ++i)
            r.fields << RelationField{keys[i], fields[i]};
        // ON UPDATE/DELETE CASCADE is accepted; the layer does not enforce relations.
        while (take("ON")) {
            if (!take("UPDATE") && !take("DELETE")) syntax(err);
            if (!take("CASCADE") && !(take("SET") && take("NULL")) && !(take("NO") && take("ACTION")))
                syntax(err);
        }
        relations << r;
    }

    QStringList primaryKeyOf(const QString& table) {
        for (const IndexInfo& ix : readIndexes(c, resolveTable(c, table)))
            if (ix.primary) {
                QStringList out;
                for (const IndexField& f : ix.fields)
                    out << f.name;
                return out;
            }
        fail(errc::Reserved,
             QStringLiteral("No unique index found for the referenced field of the primary table."));
    }

    // name TYPE [(n)] [NOT NULL] [NULL] [DEFAULT v] [WITH COMP] [CONSTRAINT n ...] [PRIMARY KEY] [UNIQUE]
    Column columnDef(const QString& table, QList<IndexInfo>& indexes, QList<RelationInfo>& relations,
                     int err) {
        Column col;
        col.fieldDef.name = name(err);
        typeOf(col, err);
        // The attributes may come in any order; the first token that is none of them ends the loop
        // and is left for the caller to check. Constraints met here go to the table's shared lists
        // under this column's name.
        for (;;) {
            if (take("NOT")) {
                if (!take("NULL")) syntax(err);
                col.fieldDef.required = true;
            } else if (take("NULL")) {
            } else if (take("WITH")) {
                if (!take("COMPRESSION") && !take("COMP")) syntax(err);
            } else if (take("DEFAULT")) {
                ++p; // a default is accepted and not kept: the Parts insert every value they need
            } else if (take("CONSTRAINT")) {
                const QString cname = name(err);
                constraint(table, cname, col.fieldDef.name, indexes, relations, err);
            } else if (peek().is("PRIMARY") || peek().is("UNIQUE") || peek().is("REFERENCES")) {
                constraint(table, {}, col.fieldDef.name, indexes, relations, err);
            } else {
                break;
            }
        }
        return col;
    }

    void createTable() {
        const int err = errc::CreateTableSyntax;
        const QString table = name(err);
        expectPunct('(', err);
        QList<FieldSpec> fields;
        QList<bool> counters;
        QList<IndexInfo> indexes;
        QList<RelationInfo> relations;
        do {
            if (take("CONSTRAINT")) {
                const QString cname = name(err);
                constraint(table, cname, {}, indexes, relations, err);
            } else if (peek().is("PRIMARY") || peek().is("UNIQUE") || peek().is("FOREIGN")) {
                constraint(table, {}, {}, indexes, relations, err);
            } else {
                const Column col = columnDef(table, indexes, relations, err);
                fields << col.fieldDef;
                counters << col.counter;
            }
        } while (takePunct(','));
        expectPunct(')', err);
        end(err);
        detail::createTable(c, table, fields, counters, indexes, relations);
    }

    // CREATE [UNIQUE] INDEX name ON table (f [ASC|DESC], ...) [WITH PRIMARY | DISALLOW NULL | IGNORE NULL]
    void createIndexStmt(bool unique) {
        const int err = errc::CreateTableSyntax;
        IndexInfo ix;
        ix.name = name(err);
        ix.unique = unique;
        if (!take("ON")) syntax(err);
        const QString table = resolveTable(c, name(err));
        QList<bool> desc;
        const QStringList fields = nameList(err, &desc);
        for (int i = 0; i < fields.size(); ++i)
            ix.fields << IndexField{fields[i], desc[i]};
        if (take("WITH")) {
            do {
                // PRIMARY makes the index unique as well, even without the UNIQUE keyword. The
                // NULL options are parsed but leave ix as it is.
                if (take("PRIMARY"))
                    ix.primary = ix.unique = true;
                else if (take("DISALLOW") || take("IGNORE")) {
                    if (!take("NULL")) syntax(err);
                } else
                    syntax(err);
            } while (peek().kind == Token::Word);
        }
        end(err);
        detail::createIndex(c, table, ix);
    }

    void dropTableStmt() {
        const QString table = resolveTable(c, name(errc::InvalidSql));
        end(errc::InvalidSql);
        detail::dropTable(c, table);
    }

    // DROP INDEX name ON table
    void dropIndexStmt() {
        const QString index = name(errc::InvalidSql);
        if (!take("ON")) syntax(errc::InvalidSql);
        const QString table = resolveTable(c, name(errc::InvalidSql));
        end(errc::InvalidSql);
        detail::deleteIndex(c, table, index);
    }

    void alterTable() {
        const int err = errc::AlterTableSyntax;
        const QString table = resolveTable(c, name(err));
        if (take("ADD")) {
            QList<IndexInfo> indexes;
            QList<RelationInfo> relations;
            if (take("CONSTRAINT")) {
                const QString cname = name(err);
                constraint(table, cname, {}, indexes, relations, err);
            } else if (peek().is("PRIMARY") || peek().is("UNIQUE") || peek().is("FOREIGN")) {
                constraint(table, {}, {}, indexes, relations, err);
            } else {
                take("COLUMN");
                const Column col = columnDef(table, indexes, relations, err);
                // Refused before anything is changed: appendField() is given the field definition
                // alone, without the counter flag.
                if (col.counter) syntax(err);
                end(err);
                // The field has to exist before the indexes and relations of its own constraints
                // are created below. The second end() finds the End token again and passes.
                detail::appendField(c, table, col.fieldDef);
            }
            end(err);
            for (const IndexInfo& ix : indexes)
                detail::createIndex(c, table, ix);
            for (const RelationInfo& r : relations)
                detail::createRelation(c, r);
            return;
        }
        if (take("DROP")) {
            if (take("CONSTRAINT")) {
                const QString cname = name(err);
                end(err);
                // A constraint may be stored as an index or as a relation. Indexes are searched
                // first, without regard to case, and the stored spelling is passed on; a name that
                // is no index is tried as a relation.
                for (const IndexInfo& ix : readIndexes(c, table))
                    if (ix.name.compare(cname, Qt::CaseInsensitive) == 0)
                        return detail::deleteIndex(c, table, ix.name);
                return detail::deleteRelation(c, cname);
            }
            take("COLUMN");
            const QString field = resolveField(c, table, name(err));
            end(err);
            return detail::deleteField(c, table, field);
        }
        syntax(err);
    }
};

} // namespace

bool isDdl(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(CREATE\s+(UNIQUE\s+)?(TABLE|INDEX)|DROP\s+(TABLE|INDEX)|ALTER\s+TABLE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

void executeDdl(Connection& conn, const QString& sql) {
    DdlParser(conn, sql).run();
    // Cached statements were prepared against the old schema. Clearing also moves the cache
    // generation on, which tells holders of a statement pointer that it is no longer good.
    conn.clearCache();
}

// SELECT A & "x" FROM T WHERE B = TRUE AND D = #1/2/2024# becomes SELECT A || 'x' FROM T WHERE B =
// -1 AND D = '2024-01-02 00:00:00'. Text in single quotes is a token of its own and stays as
// written, even if it reads TRUE or &.
QString translateDml(const QString& sql, bool failOnError) {
    const QList<Token> tokens = tokenize(sql);
    QString out;
    // Marks how much of the source has reached out. Replacements must run from left to right,
    // since replace() first copies the untouched text between this mark and the token, spaces and
    // comments included.
    int copied = 0;
    auto replace = [&](const Token& tk, const QString& with) {
        out += sql.mid(copied, tk.start - copied);
        out += with;
        copied = tk.end;
    };
    for (int i = 0; i < tokens.size(); ++i) {
        const Token& tk = tokens[i];
        switch (tk.kind) {
        case Token::DoubleQuoted:
            replace(tk, sqlString(tk.text)); // the engine's "..." is a text literal
            break;
        case Token::Ident: {
            QString q = tk.text;
            replace(tk, quoteIdent(q));
            break;
        }
        case Token::Date:
            replace(tk, dateLiteral(tk.text));
            break;
        case Token::Punct:
            if (tk.text == QLatin1String("&")) replace(tk, QStringLiteral("||"));
            break;
        // With failOnError false, a leading INSERT or UPDATE gets OR IGNORE, so rows that break a
        // uniqueness or NOT NULL constraint are skipped instead of failing the statement. The test
        // on i keeps the same words later in the text as they are.
        case Token::Word:
            // SQLite's own TRUE is 1, which does not equal the engine's -1, so the literals are
            // written out as numbers.
            if (tk.is("TRUE"))
                replace(tk, QStringLiteral("-1"));
            else if (tk.is("FALSE"))
                replace(tk, QStringLiteral("0"));
            else if (i == 0 && !failOnError && (tk.is("INSERT") || tk.is("UPDATE")))
                replace(tk, tk.text + QStringLiteral(" OR IGNORE"));
            else if (tk.is("DELETE") && i + 1 < tokens.size() && tokens[i + 1].punct('*')) {
                // DELETE is written out unchanged, then the text up to the star, and ++i keeps the
                // loop from visiting the star again.
                replace(tk, tk.text);
                out += sql.mid(copied, tokens[i + 1].start - copied);
                copied = tokens[i + 1].end; // DELETE * FROM t: the engine's form of DELETE FROM t
                ++i;
            }
            break;
        default:
            break;
        }
    }
    out += sql.mid(copied);
    return out;
}

QString singleTableOf(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\s*SELECT\s+(?!DISTINCT\b|TOP\b)([^()]*?)\s+FROM\s+("(?:[^"]|"")+"|[A-Za-z_$][\w$]*)\s*(\s(WHERE|ORDER\s+BY)\b.*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The column list may hold no parentheses, which excludes functions and subqueries there.
    // After the table name only WHERE, ORDER BY or a semicolon may follow, so a comma, an alias or
    // a JOIN in that place makes the match fail.
    const auto m = re.match(sql);
    if (!m.hasMatch()) return {};
    static const QRegularExpression grouped(QStringLiteral(R"(\b(UNION|GROUP\s+BY|HAVING|JOIN|LIMIT)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The words are searched in the tail as plain text, so one inside a literal, as in WHERE
    // Street = 'Union Road', also gives an empty name.
    if (grouped.match(m.captured(3)).hasMatch()) return {};
    QString table = m.captured(2);
    // A quoted name loses its outer quotes, and its doubled inner ones become single: "a""b" gives
    // a"b.
    if (table.startsWith(QLatin1Char('"')))
        table = table.mid(1, table.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return table;
}

// Splits the list at its top-level commas. CREATE TABLE T (A TEXT(20), B DECIMAL(8,2), PRIMARY KEY
// (A)) gives A with A TEXT(20), B with B DECIMAL(8,2), and an empty name with PRIMARY KEY (A); the
// comma in (8,2) stands at depth 1 and does not split.
std::optional<QList<ColumnText>> tableColumnTexts(const QString& createSql) {
    const QList<Token> t = tokenize(createSql);
    if (t.isEmpty() || !t[0].is("CREATE")) return std::nullopt;
    qsizetype i = 0;
    while (i < t.size() && !t[i].punct('('))
        ++i;
    QList<ColumnText> out;
    int depth = 0;
    qsizetype first = i + 1; // the first token of the part being read
    for (++i; i < t.size(); ++i) {
        const bool closes = t[i].punct(')') && depth == 0;
        if ((t[i].punct(',') && depth == 0) || closes) {
            // A part without tokens, as after a stray comma, is refused; lead and t[i - 1] below
            // rely on at least one token.
            if (first == i) return std::nullopt;
            const Token& lead = t[first];
            const bool constraint = lead.is("CONSTRAINT") || lead.is("PRIMARY") || lead.is("UNIQUE") ||
                                    lead.is("CHECK") || lead.is("FOREIGN");
            out << ColumnText{constraint ? QString() : lead.text,
                              createSql.mid(lead.start, t[i - 1].end - lead.start)};
            first = i + 1;
            if (closes) break;
        } else if (t[i].punct('(')) {
            ++depth;
        } else if (t[i].punct(')')) {
            --depth;
        }
    }
    // Nothing may follow the list: a WITHOUT ROWID table is not rewritten.
    if (i + 1 >= t.size() || t[i + 1].kind != Token::End) return std::nullopt;
    return out;
}

// ---- the engine's functions that stored queries and the Parts' SQL use --------------------------

namespace {

QString argText(sqlite3_value* v) {
    // sqlite3_value_text() may convert the value, so it has to run before sqlite3_value_bytes(),
    // which then gives the length of that UTF-8 text. NULL gives an empty string, so functions
    // that must keep NULL test the type first.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Format(value, pattern) for the number patterns of zeros and hashes, e.g. '0000' or '#0.00'.
void formatFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (argc < 2) return resultText(ctx, argText(argv[0]));
    const QString pattern = argText(argv[1]);
    static const QRegularExpression numeric(QStringLiteral(R"(^[0#,]*(\.[0#]+)?$)"));
    if (pattern.isEmpty() || !numeric.match(pattern).hasMatch()) return resultText(ctx, argText(argv[0]));
    bool ok = false;
    const double value = argText(argv[0]).trimmed().toDouble(&ok);
    if (!ok) return resultText(ctx, argText(argv[0]));
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const int decimals = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
    // The zeros before the point set the least number of integer digits: 7 with '0000' gives 0007,
    // and 3.14159 with '#0.00' gives 3.14.
    const int zeros = int(intPart.count(QLatin1Char('0')));
    QString s = QString::number(std::abs(value), 'f', decimals);
    const int intLen = dot < 0 ? int(s.size()) : int(s.indexOf(QLatin1Char('.')));
    if (intLen < zeros) s.prepend(QString(zeros - intLen, QLatin1Char('0')));
    // Without a zero before the point the leading 0 goes: 0.5 with '#.00' gives .50, and 0 with
    // '#' gives an empty text.
    if (zeros == 0 && s.startsWith(QLatin1String("0"))) s.remove(0, 1);
    if (value < 0) s.prepend(QLatin1Char('-'));
    resultText(ctx, s);
}

void iifFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A NULL condition counts as false. SQLite has evaluated both branches before the call, so IIf
    // does not keep the unchosen one from running.
    const bool cond = sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0;
    sqlite3_result_value(ctx, cond ? argv[1] : argv[2]);
}

void nzFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_int(ctx, 0);
}

void isNullFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? Yes : No);
}

void leftFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // A negative count is raised to 0, because QString::left() would take it as the whole text.
    resultText(ctx, argText(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void rightFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

void midFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // Positions count from 1: Mid('ABCDE', 2, 3) gives BCD. A start below 1 is read as 1, and
    // without a length the rest of the text is returned.
    const int start = qMax(1, sqlite3_value_int(argv[1]));
    resultText(ctx, argc > 2 ? argText(argv[0]).mid(start - 1, qMax(0, sqlite3_value_int(argv[2])))
                             : argText(argv[0]).mid(start - 1));
}

void valFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Takes the number at the start and ignores what follows: '12.5kg' gives 12.5. The pattern can
    // match an empty text, so a value without a leading number, NULL included, ends as 0.
    static const QRegularExpression lead(QStringLiteral(R"(^\s*[-+]?\d*\.?\d*)"));
    const QString s = lead.match(argText(argv[0])).captured(0).trimmed();
    bool ok = false;
    const double d = s.toDouble(&ok);
    sqlite3_result_double(ctx, ok ? d : 0.0);
}

void upperFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void lowerFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

void cstrFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultText(ctx, argText(argv[0]));
}

void clngFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Rounds to the nearest whole number, so 2.5 gives 3 where a cast would give 2; NULL is read
    // as 0.
    sqlite3_result_int64(ctx, qRound64(sqlite3_value_double(argv[0])));
}

} // namespace

void registerFunctions(sqlite3* db) {
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    // SQLite picks a function by name and argument count, so each accepted count needs its own
    // entry. The functions index argv without checks up to the smallest count listed for them
    // here.
    static const Fn fns[] = {
        {"Format", 1, formatFn}, {"Format", 2, formatFn}, {"IIf", 3, iifFn},   {"Nz", 1, nzFn},
        {"Nz", 2, nzFn},         {"IsNull", 1, isNullFn}, {"Left", 2, leftFn}, {"Right", 2, rightFn},
        {"Mid", 2, midFn},       {"Mid", 3, midFn},       {"Val", 1, valFn},   {"UCase", 1, upperFn},
        {"LCase", 1, lowerFn},   {"CStr", 1, cstrFn},     {"CLng", 1, clngFn}, {"CInt", 1, clngFn}};
    for (const Fn& f : fns) {
        // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite
        // evaluate a call with constant arguments once; a function that reads the clock or other
        // changing state must not be added with this flag.
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn,
                                   nullptr, nullptr, nullptr);
    }
}

} // namespace platform::dao::detail
