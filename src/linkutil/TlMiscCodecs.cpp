/*
 * Translates between the forms register records use and the program's own values: bit groups,
 * texts in hex digits, IP addresses, signed decimal fields and double-width markers. The functions
 * share no state, and several form pairs for the two directions, such as StrToHex with hextoasc
 * and unmung_ipaddr with mung_ipaddr. Bad input is met in two ways: some raise a run-time error,
 * others fall back to a zero, an empty text or -1, so a caller has to know which kind it uses.
 */
#include "linkutil/TlMiscCodecs.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "base/NumberTexts.h"
#include "base/TlMiscSplit.h"
#include "base/VbValues.h"
#include "linkutil/RegisterNumbers.h"

#include <QRegularExpression>

#include <algorithm>

namespace linkutil {

namespace {

constexpr int errOverflow = 6;
constexpr int errTypeMismatch = 13;

bool isNullish(const QVariant& v) {
    return base::isVbNull(v) || base::isVbEmpty(v);
}

// A decimal number as the register writes it: digits, optionally signed, blanks around allowed.
bool readDecimal(const QString& text, qint64& value) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!number.match(text).hasMatch()) return false;
    // The pattern sets no limit on the digits, so a number beyond 64 bits gets this far and is
    // refused here.
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

bool ConvToYesNo(int32_t v) {
    return v != 0;
}

// Gives v for Yes and 0 for No, Null or Empty, so the results for different bits can be added into
// one flag word.
int32_t ConvFromYesNo(const QVariant& B, int32_t v) {
    FS_FUNC("ConvFromYesNo");
    return (!isNullish(B) && B.toBool()) ? v : 0;
}

int16_t bitS(int16_t number, int16_t Position, int16_t nbits) {
    // A Position of 31 would shift the one into the sign bit of the 32-bit divisor.
    if (Position < 0 || Position > 30 || nbits < 0 || nbits > 31)
        base::raise(errOverflow, QStringLiteral("Overflow"), QStringLiteral("bitS"));
    // For number 180, Position 4 and nbits 2, 180 / 16 is 11 and the mask 3 leaves 3. A negative
    // number differs from a plain shift: -1 at Position 1 gives 0.
    const int32_t q = int32_t(number) / (int32_t(1) << Position); // truncates toward zero
    const int64_t mask = (int64_t(1) << nbits) - 1;
    return static_cast<int16_t>(int64_t(q) & mask);
}

int16_t bitsBack(int16_t number, int16_t Position) {
    if (Position < 0 || Position > 15)
        base::raise(errOverflow, QStringLiteral("Overflow"), QStringLiteral("bitsBack"));
    // The product is formed in 32 bits, where even -32768 shifted by 15 fits, so the range test
    // sees the true value: 1 at Position 15 is 32768 and overflows, while -1 gives -32768.
    const int32_t v = int32_t(number) * (int32_t(1) << Position);
    if (v < INT16_MIN || v > INT16_MAX)
        base::raise(errOverflow, QStringLiteral("Overflow"), QStringLiteral("bitsBack"));
    return static_cast<int16_t>(v);
}

// flen counts bytes of two hex digits: "41" with flen 3 becomes "410000". A longer field is not
// cut.
void fixField1Length(QString& fld, int16_t flen) {
    FS_SUB("fixField1Length");
    while (fld.size() < 2 * qsizetype(flen))
        fld.append(QStringLiteral("00"));
}

// Reads two hex digits per character: "48692000" gives "Hi" and a blank, which trimspaces then
// removes. An odd number of digits gives an empty text.
QString hextoasc(QStringView str, bool trimspaces) {
    QString text;
    if (str.isEmpty() || str.size() % 2 != 0) return text;
    text.reserve(str.size() / 2);
    for (qsizetype i = 0; i < str.size(); i += 2) {
        const int code = base::scan_hexbyte(str.mid(i, 2));
        // A 00 byte ends the text; so does a pair that is no hex byte, rather than inventing a character.
        if (code <= 0) break;
        text.append(base::ansiChar(static_cast<unsigned char>(code)));
    }
    if (trimspaces) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u' ')
            --end;
        text.truncate(end);
    }
    return text;
}

// MAXSIZE counts characters, and padString is added once for each missing one: "AB" with 4 and
// "20" gives "41422020". A longer text is cut.
QString StrToHex(const QString& str, int16_t MAXSIZE, const QString& padString) {
    QString hex;
    if (MAXSIZE <= 0) return hex;
    const qsizetype n = qMin(str.size(), qsizetype(MAXSIZE));
    // The loops below write through a bare pointer, so this size must match exactly what they put
    // out.
    hex.resize(2 * n + (MAXSIZE - n) * padString.size());
    QChar* out = hex.data();
    for (qsizetype i = 0; i < n; ++i) {
        const int code = base::ansiCode(str[i]);
        const int byte = code < 0 ? int('?') : code;
        *out++ = QLatin1Char("0123456789ABCDEF"[byte / 16]);
        *out++ = QLatin1Char("0123456789ABCDEF"[byte % 16]);
    }
    for (qsizetype i = n; i < MAXSIZE; ++i)
        out = std::copy(padString.cbegin(), padString.cend(), out);
    return hex;
}

void truncateAtNull(QString& s) {
    const qsizetype at = s.indexOf(QChar(u'\0'));
    if (at >= 0) s.truncate(at);
}

QChar doubleWidthMarker(int16_t regtype) {
    return base::ansiChar(base::isTerminalGroup(regtype) ? 255 : 253);
}

// From the register, only the model's own marker becomes a caret. Towards it, the caret and the
// other group's marker both become the model's, so a text carrying 253 is sent to a terminal group
// model with 255.
QString ConvertDoubleWidthCharacter(const QString& s, int16_t regtype, direction_t direction) {
    const QChar model = doubleWidthMarker(regtype);
    const QChar other = base::ansiChar(base::isTerminalGroup(regtype) ? 253 : 255);
    const QChar caret = u'^';
    const auto changes = [&](QChar ch) {
        return direction == fromRegister ? ch == model : ch == caret || ch == other;
    };
    // Most texts hold no marker: they are given back as they are, without a copy.
    const auto first = std::find_if(s.cbegin(), s.cend(), changes);
    if (first == s.cend()) return s;
    QString out = s;
    // The position is carried over as an offset because begin() detaches out from s, and first
    // points into the text of s.
    for (auto ch = out.begin() + (first - s.cbegin()); ch != out.end(); ++ch) {
        if (changes(*ch)) *ch = direction == fromRegister ? caret : model;
    }
    return out;
}

QString unmung_ipaddr(const QVariant& ipstr, bool isNetMask) {
    FS_FUNC("unmung_ipaddr");
    const QString text = isNullish(ipstr) ? QString() : ipstr.toString();
    linkutil::regno_type_t type = linkutil::regnoInvalid;
    if (!linkutil::verifyRegisterNumber(text, type, isNetMask) || type != linkutil::regnoIpAddress)
        return QStringLiteral("00000000");
    // The check above has made sure of four parts, which the loop relies on.
    const QStringList parts = base::SSplit(text, QStringLiteral("."));
    QString hex;
    for (int i = 0; i < 4; ++i)
        hex.append(QString::fromLatin1(base::numToHex(parts[i].toInt(), 2)));
    return hex;
}

QString mung_ipaddr(const QString& s) {
    FS_FUNC("mung_ipaddr");
    QStringList octets;
    for (int i = 0; i < 4; ++i) {
        // Lower-case digits are hex as well: an address field is never meant to read as -1.
        const QString pair = s.mid(2 * i, 2).toUpper();
        octets.append(QString::number(base::scan_hexbyte(pair)));
    }
    return octets.join(u'.');
}

// The last character is the sign and is cut off before the digits are read: "00125D" gives -125,
// and any other ending is positive. An empty text raises a type mismatch.
int32_t scan_signed(const QString& s) {
    FS_FUNC("scan_signed");
    const int32_t sign = s.endsWith(u'D') ? -1 : 1;
    qint64 value = 0;
    if (!readDecimal(s.left(s.size() - 1), value))
        base::raise(errTypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("scan_signed"));
    // The sign is applied before the range test so that -2147483648 is still accepted.
    value *= sign;
    if (value < INT32_MIN || value > INT32_MAX)
        base::raise(errOverflow, QStringLiteral("Overflow"), QStringLiteral("scan_signed"));
    return static_cast<int32_t>(value);
}

// Unlike scan_signed it does not raise for an unreadable or too large number but gives 0, and it
// takes the sign letter in either case: "0150b" gives -150.
int32_t decodePSfield(const QString& s) {
    FS_FUNC("decodePSfield");
    if (s.isEmpty()) return 0;
    const QChar sign = s.back().toUpper();
    qint64 value = 0;
    if (!readDecimal(s.left(s.size() - 1), value) || value < INT32_MIN || value > INT32_MAX) return 0;
    // A negative field keeps its amount: B and D mark the sign, they do not replace the value.
    return (sign == u'B' || sign == u'D') ? static_cast<int32_t>(-value) : static_cast<int32_t>(value);
}

QString numToBinary(int32_t Num, int16_t rlen) {
    FS_FUNC("numToBinary");
    if (Num < 0 || rlen <= 0) return {};
    // Zero starts as an empty text and gets its digits from the padding.
    const QString digits = Num == 0 ? QString() : QString::number(Num, 2);
    const QString padded = digits.rightJustified(rlen, u'0');
    // The lowest digits are kept: 5 gives 00000101 in eight places but 01 in two.
    return padded.right(rlen);
}

// Finds how many equal parts make up desclen: 36 is three of 12, 64 four of 16, 61 three of 20
// plus one, 90 three of 30. The lengths are listed because division alone is ambiguous: 60 counts
// as five of 12, not two of 30, and 48, which fits both 12 and 16, gives -1. is890v2 is set but
// not cleared here, so the caller must start it at false.
int16_t descNum890(int16_t desclen, bool& is890v2) {
    FS_FUNC("descNum890");
    switch (desclen) {
    case 12:
    case 24:
    case 36:
    case 60:
    case 72:
    case 84:
        return desclen / 12;
    case 16:
    case 32:
    case 64:
    case 80:
    case 96:
    case 112:
        return desclen / 16;
    case 21:
    case 41:
    case 61:
    case 81:
    case 101:
    case 121:
    case 141:
        is890v2 = true;
        return (desclen - 1) / 20;
    case 30:
    case 90:
    case 120:
    case 150:
    case 180:
    case 210:
        is890v2 = true;
        return desclen / 30;
    default:
        return -1;
    }
}

} // namespace linkutil
