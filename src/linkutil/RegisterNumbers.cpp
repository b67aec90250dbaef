#include "linkutil/RegisterNumbers.h"

#include "base/AnsiText.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/NonCommsLog.h"

#include <QStringList>

#include <optional>

namespace linkutil {
namespace {

void logBadRegno(const QString& line) {
    if (base::bDebugMode) database::LogNonCommsMessage(line);
}

bool isAllDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The first character of `s` that is neither a digit nor a dot, or none.
std::optional<QChar> firstForeignCharacter(const QString& s) {
    for (QChar c : s)
        if ((c < u'0' || c > u'9') && c != u'.') return c;
    return std::nullopt;
}

// The character's code in the program's code page, as the log line gives it ("?" for one outside it).
int codeOf(QChar c) {
    const int code = base::ansiCode(c);
    return code < 0 ? int('?') : code;
}

} // namespace

bool verifyRegisterNumber(const QString& regno, regno_type_t& regnoType, bool isNetMask) {
    FS_FUNC_ARGS("verifyRegisterNumber", regno);
    regnoType = regnoInvalid;
    if (regno.isEmpty()) {
        logBadRegno(QStringLiteral("Error: badregno -> Len(regno) = 0"));
        return false;
    }
    if (const std::optional<QChar> c = firstForeignCharacter(regno)) {
        logBadRegno(QStringLiteral("Error: badregno -> Not numeric = '%1'").arg(codeOf(*c)));
        return false;
    }
    if (!regno.contains(u'.')) {
        bool ok = false;
        const qint64 n = regno.toLongLong(&ok);
        if (!ok || n < 1 || n > 999999) return false;
        regnoType = regnoNumber;
        return true;
    }
    const QStringList parts = regno.split(u'.');
    if (parts.size() != 4) return false;
    int octet[4];
    for (int i = 0; i < 4; ++i) {
        // A part is read by its value, leading zeros and all; one too large to read is no octet.
        bool ok = false;
        octet[i] = isAllDigits(parts[i]) ? parts[i].toInt(&ok) : 0;
        if (!ok || octet[i] > 255) return false;
    }
    if (!isNetMask && (octet[0] == 0 || octet[3] == 0 || octet[3] == 255)) return false;
    regnoType = regnoIpAddress;
    return true;
}

// Only the characters of register numbers: the check of a register number refuses 000000, which is the
// number the upgrade gives a register without one, and such a register could then never be deleted.
QString registerFilePart(const QString& register_number) {
    const QString key = base::RNFormat(register_number);
    if (key.isEmpty() || firstForeignCharacter(key)) return {};
    return key;
}

} // namespace linkutil
