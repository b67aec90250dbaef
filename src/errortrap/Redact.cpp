#include "errortrap/Redact.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace errortrap {

namespace {
constexpr qsizetype kShortestSecret = 4;

QSet<QString>& secrets() {
    static QSet<QString> s;
    return s;
}

constexpr const char* kPatternWords[] = {"pass", "pwd", "auth", "basic", "@"};

// The words in an ASCII text, in one pass: ASCII folds case by its letters alone.
bool asciiMayHoldPattern(QStringView text) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        for (const char* word : kPatternWords) {
            qsizetype k = 0;
            while (word[k] != 0 && i + k < text.size() && lower(text[i + k].unicode()) == char16_t(word[k]))
                ++k;
            if (word[k] == 0) return true;
        }
    }
    return false;
}

bool mayHoldPattern(const QString& text) {
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) return asciiMayHoldPattern(text);
    for (const char* word : kPatternWords)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
}

// The marks that begin or end a field: of an argument dump, a quoted value, a call-stack entry, a line.
bool isFieldEdge(QChar c) {
    return QStringView(u"=,;()'\":\t\r\n").contains(c);
}

// Whether text[from, to) fills a field of its own, blanks aside.
bool fillsField(QStringView text, qsizetype from, qsizetype to) {
    while (from > 0 && text[from - 1] == u' ')
        --from;
    while (to < text.size() && text[to] == u' ')
        ++to;
    return (from == 0 || isFieldEdge(text[from - 1])) && (to == text.size() || isFieldEdge(text[to]));
}

// Hides the secret where it stands as a value. Inside another field's number or word (a register
// number, an error number, a process id) it is not the secret, and the report keeps it whole.
void hideValue(QString& text, const QString& secret) {
    const QString r = QString::fromLatin1(kRedacted);
    for (qsizetype at = text.indexOf(secret); at >= 0; at = text.indexOf(secret, at)) {
        if (fillsField(text, at, at + secret.size())) {
            text.replace(at, secret.size(), r);
            at += r.size();
        } else {
            ++at;
        }
    }
}

QString redactPatterns(QString text) {
    static const QRegularExpression named(
        QStringLiteral("(\\b\\w*(?:password|passwd|pwd|auth)\\w*\\s*=\\s*)([^,;)\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression basic(QStringLiteral("(\\bBasic\\s+)[A-Za-z0-9+/]+=*"));
    static const QRegularExpression header(QStringLiteral("(\\bAuthorization:\\s*)[^\\r\\n]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression urlPassword(QStringLiteral("(//[^/:@\\s]+:)[^@\\s/]+@"));
    const QString r = QString::fromLatin1(kRedacted);
    text.replace(basic, QStringLiteral("\\1") + r);
    text.replace(header, QStringLiteral("\\1") + r);
    text.replace(named, QStringLiteral("\\1") + r);
    text.replace(urlPassword, QStringLiteral("\\1") + r + QLatin1Char('@'));
    return text;
}
} // namespace

QString redact(const QString& text) {
    QString out = text;
    for (const QString& s : std::as_const(secrets()))
        hideValue(out, s);
    return mayHoldPattern(out) ? redactPatterns(out) : out;
}

void addSecret(const QString& secret) {
    if (secret.size() >= kShortestSecret) secrets().insert(secret);
}

void clearSecrets() {
    secrets().clear();
}

} // namespace errortrap
