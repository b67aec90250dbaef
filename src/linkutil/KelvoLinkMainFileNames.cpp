/*
 * Builds default file names from a register number in table form, the date and the kind of read.
 * The number goes through registerFilePart first, and when that gives an empty text the whole name
 * is empty, so a caller must test for it before opening a file.
 */
#include "linkutil/KelvoLinkMainFileNames.h"

#include "base/FailSafe.h"
#include "linkutil/RegisterNumbers.h"
#include "runstate/MainWindowState.h"

namespace linkutil {

namespace {

// The leading number of a text read as a decimal number is read: digits with at most one point.
double leadingNumber(const QString& text) {
    qsizetype end = 0;
    bool point = false;
    while (end < text.size() && (text[end].isDigit() || (text[end] == u'.' && !point))) {
        point = point || text[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

QString registerPart(const QString& register_number) {
    QString text = registerFilePart(register_number);
    // One zero goes in front of a value below ten, however wide the text already is: 000005
    // becomes 0000005, while 000012 stays as it is.
    if (!text.isEmpty() && leadingNumber(text) < 10) text.prepend(u'0');
    return text;
}

} // namespace

QString BuildRtvFileName(const QString& register_number, bool isGLUtotals, bool isGLU) {
    return BuildRtvFileName(register_number, isGLUtotals, isGLU, QDate::currentDate());
}

QString BuildRtvFileName(const QString& register_number, bool isGLUtotals, bool isGLU, const QDate& today) {
    FS_FUNC_ARGS("BuildRtvFileName", register_number);
    const QString reg = registerPart(register_number);
    if (reg.isEmpty()) return {};
    const QString date = today.toString(QStringLiteral("yyyyMMdd"));
    // The GLU name wins when both flags are set.
    if (isGLU) return date + u'R' + reg + runstate::readKind + QStringLiteral("GLU.CSV");
    if (isGLUtotals) return reg + QStringLiteral(".TXT");
    return date + u'R' + reg + runstate::readKind + QStringLiteral(".CSV");
}

QString ramImageFileName(int16_t regtype, const QString& register_number) {
    const QString reg = registerFilePart(register_number);
    if (reg.isEmpty() || regtype < 0) return {};
    // The last four digits are kept, so type 7 gives 0007. The register goes in without the extra
    // zero of registerPart.
    return QStringLiteral("XT") + (QStringLiteral("0000") + QString::number(regtype)).right(4) + u'R' + reg +
           QStringLiteral(".are");
}

} // namespace linkutil
