#include "linkutil/LinkNeighbours.h"

#include "link/LinkFlags.h"
#include "link/Progress.h"
#include "linkutil/AnsiText.h"

#include <QFile>
#include <QMap>

#include <memory>

namespace linkutil::nb {

namespace {

// A text of decimal digits with optional blanks around and an optional sign; its digits without sign.
bool decimalDigits(const QString& text, QString& digits, bool& negative) {
    QString t = text.trimmed();
    negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    if (t.isEmpty()) return false;
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9') return false;
    digits = t;
    return true;
}

QString rightmost(const QString& text, qsizetype n) {
    return text.size() > n ? text.right(n) : text;
}

} // namespace

QString NNFormat(const QVariant& v, const QString& fmt) {
    QString digits;
    bool negative = false;
    const bool isNumber = v.isNull() || !v.isValid() || v.typeId() != QMetaType::QString;
    if (isNumber) {
        const qlonglong n = (v.isNull() || !v.isValid()) ? 0 : qRound64(v.toDouble());
        negative = n < 0;
        digits = QString::number(negative ? -n : n);
    } else if (!decimalDigits(v.toString(), digits, negative)) {
        return rightmost(v.toString(), fmt.size());
    }
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    QString text = digits.rightJustified(fmt.size(), u'0');
    if (negative && digits != u"0") text.prepend(u'-');
    return rightmost(text, fmt.size());
}

QString RNFormat(const QVariant& v) {
    const QString text = (v.isNull() || !v.isValid()) ? QString() : v.toString();
    if (text.contains(u'.')) return text;
    return NNFormat(v, QStringLiteral("000000"));
}

QString numToHex(const QVariant& Num, int ndigits) {
    const qlonglong n = (Num.isNull() || !Num.isValid()) ? 0 : qRound64(Num.toDouble());
    const QString hex = QString::number(static_cast<quint32>(n), 16).toUpper();
    return rightmost(QStringLiteral("00000000") + hex, ndigits);
}

int scan_hexbyte(QStringView cp) {
    static const QString digits = QStringLiteral("0123456789ABCDEF");
    const auto value = [&](qsizetype i) { return i < cp.size() ? int(digits.indexOf(cp[i])) : 0; };
    const int hi = value(0);
    const int lo = value(1);
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

bool verifyRegisterNumber(const QString& regno, regno_type_t& regnoType, bool isNetMask) {
    regnoType = regnoInvalid;
    if (regno.isEmpty()) return false;
    for (const QChar ch : regno)
        if ((ch < u'0' || ch > u'9') && ch != u'.') return false;
    if (!regno.contains(u'.')) {
        bool ok = false;
        const qlonglong n = regno.toLongLong(&ok);
        if (!ok || n < 1 || n > 999999) return false;
        regnoType = regnoNumber;
        return true;
    }
    const QStringList parts = regno.split(u'.');
    if (parts.size() != 4) return false;
    QList<int> octets;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (part.isEmpty() || part.size() > 3 || !ok || n > 255) return false;
        octets.append(n);
    }
    if (!isNetMask && (octets[0] == 0 || octets[3] == 0 || octets[3] == 255)) return false;
    regnoType = regnoIpAddress;
    return true;
}

int32_t& lastLinkError() { return comms::lastLinkError; }

namespace {
QMap<int, bool>& options() {
    static QMap<int, bool> map;
    return map;
}
std::unique_ptr<QFile>& commsLogFile() {
    static std::unique_ptr<QFile> file;
    return file;
}
} // namespace

bool optionIsOn(int option) {
    return options().value(option, false);
}
void setOptionForTests(int option, bool on) {
    options()[option] = on;
}

bool commsLogOpen() {
    return commsLogFile() != nullptr;
}

void appendCommsLogLine(const QString& line) {
    auto& file = commsLogFile();
    if (!file) return;
    file->write(toAnsi(line) + "\r\n");
    file->flush();
}

void openCommsLog(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (file->open(QIODevice::Append)) commsLogFile() = std::move(file);
}

void closeCommsLog() {
    commsLogFile().reset();
}

void stepOverallProgress() {
    if (stepOverallProgressFlag && comms::progressBar)
        comms::Step_Progress(*comms::progressBar);
}

QString& readKind() {
    static QString kind = QStringLiteral("X");
    return kind;
}

} // namespace linkutil::nb
