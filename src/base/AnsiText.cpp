/*
 * Converts between Windows-1252 bytes and Unicode text, chooses the encoding of an imported file
 * and splits text into lines. Both directions share one table, built on first use and constant
 * afterwards; characters whose byte equals their code point bypass it.
 */
#include "base/AnsiText.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace base {

namespace {

// Holds both directions of the mapping, which must stay one to one so that bytes decoded to text
// encode back to the same bytes.
struct CodePage {
    std::array<QChar, 256> chars{};
    QHash<char16_t, unsigned char> codes;
    std::array<int16_t, 256> lowCodes{}; // the byte of each character below U+0100, -1 for none

    CodePage() {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder decoder("windows-1252");
        const QString decoded = decoder.isValid() ? decoder.decode(all) : QString::fromLatin1(all);
        for (int i = 0; i < 256; ++i) {
            // A byte the decoder cannot name keeps its own code point, so the mapping stays one to one.
            const QChar ch = (decoded.size() == 256 && decoded[i] != QChar::ReplacementCharacter)
                                 ? decoded[i]
                                 : QChar(char16_t(i));
            chars[i] = ch;
            codes.insert(ch.unicode(), static_cast<unsigned char>(i));
        }
        // With Windows-1252, byte 0x80 is the euro sign U+20AC, so U+0080 has no byte and gets -1.
        for (int u = 0; u < 256; ++u) {
            const auto it = codes.constFind(char16_t(u));
            lowCodes[u] = it == codes.cend() ? int16_t(-1) : int16_t(*it);
        }
    }
};

const CodePage& codePage() {
    static const CodePage page;
    return page;
}

// Windows-1252 agrees with Unicode below 0x80 and from 0xA0 to 0xFF; only the rest needs the table.
inline bool sameInUnicode(char16_t u) {
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
}

QString decodeAnsi(QByteArrayView bytes) {
    const CodePage& page = codePage();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = sameInUnicode(u) ? QChar(char16_t(u)) : page.chars[u];
    }
    return text;
}

constexpr char utf8Mark[] = "\xEF\xBB\xBF";

bool beyondAscii(QByteArrayView bytes) {
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) return true;
    return false;
}

} // namespace

QChar ansiChar(unsigned char code) {
    return codePage().chars[code];
}

// Returns -1 for a character without a byte. Three routes are tried, cheapest first: equal codes,
// the array for the rest below U+0100, then the hash, where U+20AC gives 0x80.
int ansiCode(QChar ch) {
    if (sameInUnicode(ch.unicode())) return ch.unicode();
    if (ch.unicode() < 256) return codePage().lowCodes[ch.unicode()];
    const auto& codes = codePage().codes;
    const auto it = codes.constFind(ch.unicode());
    return it == codes.cend() ? -1 : int(*it);
}

QString fromAnsi(const QByteArray& bytes) {
    return decodeAnsi(bytes);
}

ImportDecoder::ImportDecoder(QByteArrayView file) : body(file) {
    if (file.startsWith(QByteArrayView(utf8Mark))) {
        body = file.sliced(3);
        isUtf8 = true;
    } else {
        // Plain ASCII reads the same either way, so it is not marked as UTF-8. The bytes C3 A9
        // count as UTF-8, while a lone E9 is invalid there and makes the file Windows-1252.
        isUtf8 = beyondAscii(file) && file.isValidUtf8();
    }
}

// The choice was made on the whole file, so each part is read alike.
QString ImportDecoder::decode(QByteArrayView part) const {
    return isUtf8 ? QString::fromUtf8(part) : decodeAnsi(part);
}

bool fitsAnsi(QStringView text) {
    for (const QChar ch : text)
        if (ansiCode(ch) < 0) return false;
    return true;
}

QByteArray toAnsi(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const int code = ansiCode(ch);
        // One byte per UTF-16 unit: a character without a code becomes '?', which fitsAnsi can
        // tell beforehand.
        bytes.append(code < 0 ? '?' : char(code));
    }
    return bytes;
}

// CR, LF and CR LF each end one line, and blank lines are kept.
QStringList textLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            current.append(c);
        }
    }
    // Text after the last line end is a line of its own, but a closing line end adds no empty one:
    // "a" and a line feed give just "a".
    if (!current.isEmpty()) lines.append(current);
    return lines;
}

} // namespace base
