#include "errortrap/Redact.h"

#include <QRegularExpression>
#include <QSet>

namespace errortrap {

namespace {
constexpr qsizetype kShortestSecret = 4;

QSet<QString>& secrets() {
    static QSet<QString> s;
    return s;
}

bool mayHoldPattern(const QString& text) {
    for (const char* word : {"pass", "pwd", "auth", "basic", "@"})
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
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
        if (out.contains(s)) out.replace(s, QString::fromLatin1(kRedacted));
    return mayHoldPattern(out) ? redactPatterns(out) : out;
}

void addSecret(const QString& secret) {
    if (secret.size() >= kShortestSecret) secrets().insert(secret);
}

void clearSecrets() {
    secrets().clear();
}

} // namespace errortrap
