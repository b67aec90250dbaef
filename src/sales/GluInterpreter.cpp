/*
 * Turns GLU records, which are strings of hex digits, into lines of comma-separated values. The
 * record's code picks a format string from a table, compileGluFormat makes tokens of it with
 * widths that depend on the model, and applyGluFormat walks the record with those tokens.
 * interpretGluRecord keeps compiled formats in a static cache that the process functions share,
 * while parseGLUstring compiles its text at each call. A format that cannot be compiled gives way
 * to "!", so a record is still written rather than lost.
 */
#include "sales/GluInterpreter.h"

#include "base/FailSafe.h"
#include "linkutil/TlMiscCodecs.h"
#include "runstate/ModelGroups.h"
#include "sales/SalesDecode.h"
#include "sales/SalesLines.h"

#include <QHash>

#include <array>

namespace sales {

namespace {

// Type codes that share the widths of the "#" and "*" tokens.
enum class WidthClass : int { Mc370, Kv380, Kv890, Mc870, Other };
// Must equal the number of WidthClass values: it is the stride of the cache index in
// compiledFormat, and a smaller number would let two tables share a slot.
constexpr int widthClassCount = 5;

// A type code without traits gives a null pointer here and falls into Other, as does a model whose
// traits name no width group.
WidthClass widthClassOf(int regtype) {
    const comms::ModelTraits* m = comms::modelTraitsOf(regtype);
    switch (m ? m->gluWidth : comms::GluWidth::other) {
    case comms::GluWidth::mc370:
        return WidthClass::Mc370;
    case comms::GluWidth::kv380:
        return WidthClass::Kv380;
    case comms::GluWidth::kv890:
        return WidthClass::Kv890;
    case comms::GluWidth::mc870:
        return WidthClass::Mc870;
    case comms::GluWidth::other:
        break;
    }
    return WidthClass::Other;
}

// Both bounds count as inside, so {3, 3} stands for the single number 3.
bool inAny(int n, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [low, high] : ranges)
        if (n >= low && n <= high) return true;
    return false;
}

// Hex digits of "#N". The MC-B870 family takes the widths of the KV-890, whose formats its records
// share; a model outside the tables gives every "#" token no digits.
int16_t hashWidth(WidthClass w, int n) {
    switch (w) {
    case WidthClass::Mc370:
        // On this class "#8" takes 4 hex digits and "#2" takes 2. "#11" is in neither list and
        // takes none, so it writes an empty pair of quotes and the next token starts at the same
        // place.
        if (inAny(n, {{3, 3}, {7, 9}, {25, 29}})) return 4;
        if (inAny(n, {{1, 2}, {4, 6}, {10, 10}, {21, 24}, {30, 36}})) return 2;
        return 0;
    case WidthClass::Kv380:
        if (inAny(n, {{7, 8}, {47, 47}})) return 4;
        return n == 1 ? 2 : 0;
    case WidthClass::Kv890:
    case WidthClass::Mc870:
        // An unlisted number takes 2 digits here, where the classes above give it none: "#12"
        // writes eight binary digits and "#3" sixteen.
        return inAny(n, {{3, 4}, {7, 8}, {25, 31}, {38, 38}, {42, 42}}) ? 4 : 2;
    case WidthClass::Other:
        return 0;
    }
    return 0;
}

// Hex digits of "*N": only the KV-890 and KV-5800 families widen "*15" and "*20"; every other model,
// the MC-B870 family among them, takes 2 for each.
int16_t starWidth(WidthClass w, int n) {
    if (w == WidthClass::Kv890 && n == 15) return 6;
    if (w == WidthClass::Kv890 && n == 20) return 10;
    return 2;
}

// The whole number written by the digits of `text`; nullopt for none, another character or a value
// too large for any field.
std::optional<int> numberOf(QStringView text) {
    // Four characters allow at most 9999. The callers double the number to get hex digits, and
    // 19998 still fits the int16_t width, which five digits could overflow.
    if (text.isEmpty() || text.size() > 4) return std::nullopt;
    int n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// A leading "-" is taken off first and the remainder is compiled as usual, so "-a" passes over the
// same ten digits that "a" would write. A lone "-" is refused, and one refused token makes the
// whole format fail.
std::optional<GluToken> compileToken(QStringView piece, WidthClass w) {
    GluToken t;
    if (piece.startsWith(u'-')) {
        t.skip = true;
        piece = piece.sliced(1);
    }
    if (piece.isEmpty()) return std::nullopt;
    const QStringView rest = piece.sliced(1);
    // Serves the tokens of fixed meaning, which must stand alone: "a" is accepted and "a2" is not.
    const auto single = [&](GluValue value, int16_t width) -> std::optional<GluToken> {
        if (!rest.isEmpty()) return std::nullopt;
        t.value = value;
        t.width = width;
        return t;
    };
    switch (piece.front().unicode()) {
    case u'!':
        return single(GluValue::Rest, 0);
    case u'*': {
        const std::optional<int> n = numberOf(rest);
        if (!n) return std::nullopt;
        t.width = starWidth(w, *n);
        t.value = (*n == 1 && w == WidthClass::Mc370) ? GluValue::Digits : GluValue::Binary;
        return t;
    }
    case u'#': {
        const std::optional<int> n = numberOf(rest);
        if (!n) return std::nullopt;
        t.value = GluValue::Binary;
        t.width = hashWidth(w, *n);
        return t;
    }
    case u'a':
        return single(GluValue::Amount, 10);
    case u'q':
        return single(GluValue::Quantity, 8);
    case u'd':
        return single(GluValue::Digits, 6);
    case u't':
        return single(GluValue::Digits, 4);
    case u's': {
        const std::optional<int> n = numberOf(rest);
        if (!n) return std::nullopt;
        t.value = GluValue::Text;
        // The number counts bytes, and a byte is two hex digits, so "s12" takes 24 digits.
        t.width = int16_t(2 * *n);
        return t;
    }
    case u'u':
        return single(GluValue::Quoted, 14);
    case u'%':
        return single(GluValue::Digits, 10);
    case u'c':
        return single(GluValue::Quoted, 14);
    case u'n':
        return single(GluValue::Quoted, 16);
    default: {
        // The whole piece is parsed and not `rest`, because the first character is already part of
        // the number: "7" takes 14 digits.
        const std::optional<int> n = numberOf(piece);
        if (!n) return std::nullopt;
        t.value = GluValue::Digits;
        t.width = int16_t(2 * *n);
        return t;
    }
    }
}

// Only capital letters count. A record with small letters in its first four characters therefore
// has no code, and a binary field that holds one reads as 0.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The caller must have tested c with isHexDigit, since other characters give meaningless values.
int hexValue(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// The field's complete hex pairs as one number in binary, left-padded to four binary digits per hex
// digit of the token's width. A field that is not hex reads as 0.
void appendBinary(QString& out, QByteArrayView field, int width) {
    const int bits = 4 * width;
    // An odd last digit, as a record cut short can leave, is dropped. "0A3" in a token of width 4
    // is read as 0A and written as 0000000000001010.
    const qsizetype digits = field.size() - field.size() % 2;
    uint64_t value = 0;
    for (qsizetype i = 0; i < digits; ++i) {
        if (!isHexDigit(field[i])) {
            value = 0;
            break;
        }
        value = (value << 4) | uint64_t(hexValue(field[i]));
    }
    out += u'"';
    // Shifting a 64-bit value by 64 or more is undefined, so such positions write 0. The widest
    // binary token takes ten hex digits and needs 40 positions.
    for (int b = bits - 1; b >= 0; --b)
        out += (b < 64 && ((value >> b) & 1)) ? u'1' : u'0';
    out += u'"';
}

void appendValue(QString& out, const GluToken& t, QByteArrayView field) {
    switch (t.value) {
    case GluValue::Rest:
    case GluValue::Quoted:
        out += quotedText(QString::fromLatin1(field));
        return;
    case GluValue::Binary:
        appendBinary(out, field, t.width);
        return;
    case GluValue::Digits:
        out += QLatin1StringView(field);
        return;
    case GluValue::Amount:
        out += decimalText(signedBcd(field).value_or(0), 2);
        return;
    case GluValue::Quantity:
        out += QString::number(signedBcd(field).value_or(0));
        return;
    case GluValue::Text:
        out += quotedText(linkutil::hextoasc(QString::fromLatin1(field)));
        return;
    }
}

// Any type code of the class would do, because compileGluFormat uses it only to find the width
// class. Each number must lead back to the same class through widthClassOf, or the cache would
// hold formats with another class's widths.
int representativeType(WidthClass w) {
    switch (w) {
    case WidthClass::Mc370:
        return 370;
    case WidthClass::Kv380:
        return 380;
    case WidthClass::Kv890:
        return 890;
    case WidthClass::Mc870:
        return 870;
    case WidthClass::Other:
        return 0;
    }
    return 0;
}

// The compiled formats of the tables, one set per table and width class, built as records need them.
const GluFormat& compiledFormat(GluTable table, WidthClass w, const char* formatstr) {
    // One hash per pair of table and class: table Kv890 (2) with class Kv890 (2) uses slot 2 * 5 +
    // 2 = 12. The keys are the pointers and not their text, so the strings from gluFormatFor must
    // stay at a fixed address for as long as the program runs.
    static std::array<QHash<const char*, GluFormat>, gluTableCount * widthClassCount> cache;
    QHash<const char*, GluFormat>& formats = cache[size_t(int(table) * widthClassCount + int(w))];
    auto found = formats.constFind(formatstr);
    if (found != formats.constEnd()) return found.value();
    // The tables are checked to compile; should one ever fail, its records come out whole.
    std::optional<GluFormat> format = compileGluFormat(QString::fromLatin1(formatstr), representativeType(w));
    if (!format) format = compileGluFormat(u"!", 0);
    // The reference holds until the next insertion into the same hash, which may move the entries.
    // interpretGluRecord uses it at once and does not keep it.
    return formats.insert(formatstr, *format).value();
}

} // namespace

std::optional<GluFormat> compileGluFormat(QStringView formatstr, int regtype, QString* badToken) {
    const WidthClass w = widthClassOf(regtype);
    GluFormat format;
    for (QStringView piece : formatstr.split(u',')) {
        piece = piece.trimmed();
        // Nothing after an empty piece is looked at: "a,,q" compiles to the amount alone, and an
        // empty string to a format that writes just the code.
        if (piece.isEmpty()) break;
        const std::optional<GluToken> token = compileToken(piece, w);
        if (!token) {
            if (badToken) *badToken = piece.toString();
            return std::nullopt;
        }
        format.push_back(*token);
    }
    return format;
}

// Example: record "0A0112345678904321" under "t,-d,t" gives "0A01",1234,4321. The position runs
// from 4 to 8, passes over the six digits 567890 to 14, and ends at 18.
QString applyGluFormat(const GluFormat& format, QByteArrayView glustr) {
    QString out;
    out.reserve(2 * glustr.size() + 16);
    out += u'"';
    out += QLatin1StringView(glustr.first(std::min<qsizetype>(4, glustr.size())));
    out += u'"';
    qsizetype at = 4;
    for (const GluToken& t : format) {
        // In a short record `at` may run past the end, so `from` is held at the end and the
        // remaining fields come out empty. Their tokens still write a comma, which keeps the later
        // columns in place.
        const qsizetype from = std::min(at, glustr.size());
        const qsizetype width = t.value == GluValue::Rest ? glustr.size() - from : qsizetype(t.width);
        const QByteArrayView field = glustr.sliced(from, std::min(width, glustr.size() - from));
        if (!t.skip) {
            out += u',';
            appendValue(out, t, field);
        }
        at += width;
    }
    return out;
}

std::optional<uint16_t> gluRecordCode(QByteArrayView glustr) {
    if (glustr.size() < 4) return std::nullopt;
    uint16_t code = 0;
    for (int i = 0; i < 4; ++i) {
        if (!isHexDigit(glustr[i])) return std::nullopt;
        code = uint16_t((code << 4) | hexValue(glustr[i]));
    }
    return code;
}

QString interpretGluRecord(GluTable table, int regtype, QByteArrayView glustr) {
    const WidthClass w = widthClassOf(regtype);
    const std::optional<uint16_t> code = gluRecordCode(glustr);
    // A record too short for a code, or with a code that is not hex, is still written: its first
    // four characters and then the rest, both quoted.
    const char* formatstr = code ? gluFormatFor(table, *code) : "!";
    return applyGluFormat(compiledFormat(table, w, formatstr), glustr);
}

// Text that does not compile is replaced by "!" without notice to the caller. A caller that needs
// the offending token has to use compileGluFormat with badToken.
QString parseGLUstring(const comms::comms_t& ct, QByteArrayView glustr, QStringView formatstr) {
    FS_FUNC("parseGLUstring");
    std::optional<GluFormat> format = compileGluFormat(formatstr, ct.regtype);
    if (!format) format = compileGluFormat(u"!", ct.regtype);
    return applyGluFormat(*format, glustr);
}

// The function fixes the table, while the widths still follow ct.regtype. A model of another
// family would have these formats read with its own widths, so callers must match the function to
// the model.
QString process370GLU(const comms::comms_t& ct, QByteArrayView glustr) {
    FS_FUNC("process370GLU");
    return interpretGluRecord(GluTable::Mc370, ct.regtype, glustr);
}

QString process870GLU(const comms::comms_t& ct, QByteArrayView glustr) {
    FS_FUNC("process870GLU");
    return interpretGluRecord(GluTable::Mc870, ct.regtype, glustr);
}

QString process890GLU(const comms::comms_t& ct, QByteArrayView glustr) {
    FS_FUNC("process890GLU");
    return interpretGluRecord(GluTable::Kv890, ct.regtype, glustr);
}

QString process5800GLU(const comms::comms_t& ct, QByteArrayView glustr) {
    FS_FUNC("process5800GLU");
    return interpretGluRecord(GluTable::Kv5800, ct.regtype, glustr);
}

QString process380TLOG(const comms::comms_t& ct, QByteArrayView tlogstr) {
    FS_FUNC("process380TLOG");
    return interpretGluRecord(GluTable::TLog380, ct.regtype, tlogstr);
}

// The KV-5800s read the MC-B890's widths but have a table of their own; the KV-360s have none.
std::optional<GluTable> gluTableOf(int regtype) {
    switch (widthClassOf(regtype)) {
    case WidthClass::Mc370:
        return GluTable::Mc370;
    case WidthClass::Mc870:
        return GluTable::Mc870;
    case WidthClass::Kv890:
        // Both families share one width class, so the ability is what tells their tables apart.
        return comms::modelHas(regtype, comms::Ability::kv5800Family) ? GluTable::Kv5800 : GluTable::Kv890;
    case WidthClass::Kv380:
    case WidthClass::Other:
        break;
    }
    return std::nullopt;
}

} // namespace sales
