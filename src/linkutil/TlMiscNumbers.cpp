/*
 * Turns product codes into the key a register uses, by putting a format digit chosen from the
 * code's length before 13 digits. FormatPluNumber first strips a code to its bare digits, then
 * picks the rule by model and file. The term-field helpers consult the file directory through
 * GetFDSEntry, which may replace the entry cached in ct.fds.
 */
#include "linkutil/TlMiscNumbers.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/NumberTexts.h"
#include "linkutil/TlMiscFds.h"
#include "runstate/ModelGroups.h"

namespace linkutil {

namespace {

QString thirteenDigitForm(const QString& code) {
    return comms::NNFormat(code, QStringLiteral("0000000000000"));
}

// KV-360 and KV-380 key every code by a format digit chosen from its length.
QString kvFormattedCode(const QString& code) {
    switch (code.size()) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return u'0' + thirteenDigitForm(code);
    case 6:
        return u'6' + thirteenDigitForm(code);
    case 7:
    case 8:
        return u'2' + thirteenDigitForm(code);
    case 11:
    case 12:
        return u'5' + thirteenDigitForm(code);
    case 13:
        return u'1' + thirteenDigitForm(code);
    default:
        // Lengths 9, 10 and above 13 have no format digit and pass unchanged.
        return code;
    }
}

// fieldNum counts from 0, so 8 is the ninth field. The lookup has to come before the size is read
// because it fills ct.fds; a file without a directory entry counts as lacking the field.
bool ninthFieldHasSize(comms::comms_t& ct, int16_t file, int16_t fieldNum) {
    if (!startup::optionIsOn(startup::cfgUseTermFile) || fieldNum < 0 || fieldNum >= maxFdsFields)
        return false;
    return GetFDSEntry(ct, file) && ct.fds.fieldSizes[fieldNum] != 0;
}

} // namespace

QString FormatPluNumber(comms::comms_t& ct, const QString& code, int16_t file_Number) {
    FS_FUNC_ARGS("FormatPluNumber", code + QStringLiteral(", ") + QString::number(file_Number));
    if (startup::optionIsOn(startup::cfgSkipBarcodeFormating)) return code;
    QString c = code.trimmed();
    // The format digit is recognised by the length of 14, so it must go before leading zeros do.
    // For example, 10000012345678 becomes 0000012345678 and then 12345678, so a code already
    // formatted gives the same key again.
    removeBarcodeFormatChr(c, false);
    c = removeLeadingZeros(c);
    if (comms::modelHas(ct.regtype, comms::Ability::kv380Series)) return kvFormattedCode(c);
    // Codes for file 17 stay bare; for other files FormatedBarcode changes c in place, so its
    // return value is not needed.
    if (file_Number != pluFile) FormatedBarcode(c);
    return c;
}

// Changes the caller's string as well as returning it. An 8-digit 12345678 becomes 10000012345678;
// lengths other than 7, 8, 11 and 12 are left alone.
QString FormatedBarcode(QString& code) {
    FS_FUNC_ARGS("FormatedBarcode", code);
    switch (code.size()) {
    case 7:
    case 8:
        code = u'1' + thirteenDigitForm(code);
        break;
    case 11:
    case 12:
        code = u'4' + thirteenDigitForm(code);
        break;
    default:
        break;
    }
    return code;
}

QString removeLeadingZeros(const QString& s) {
    FS_FUNC_ARGS("removeLeadingZeros", s);
    qsizetype first = 0;
    while (first < s.size() && s[first] == u'0')
        ++first;
    // An empty string or one of zeros alone gives a single 0, never an empty code.
    return first == s.size() ? QStringLiteral("0") : s.mid(first);
}

QString removeBarcodeFormatChr(QString& barcode, bool pad_to_14) {
    FS_FUNC_ARGS("removeBarcodeFormatChr", barcode);
    if (barcode.size() == 14) barcode.remove(0, 1);
    if (pad_to_14) barcode = comms::NNFormat(barcode, QStringLiteral("00000000000000"));
    return barcode;
}

bool fileHasTermField(comms::comms_t& ct, int16_t file, int16_t fieldNum) {
    FS_FUNC_ARGS("fileHasTermField", QString::number(file));
    return ninthFieldHasSize(ct, file, fieldNum);
}

QString z2modeParam(comms::comms_t& ct, int16_t Value, int16_t file) {
    FS_FUNC_ARGS("z2modeParam", QString::number(Value) + QStringLiteral(", ") + QString::number(file));
    int32_t mode = Value;
    if (ninthFieldHasSize(ct, file, 8)) mode += 100;
    // The sign is put on after padding so that there are always at least four digits: 5 with a
    // sized ninth field gives 0105, and -5 without one gives -0005.
    const QString digits = QString::number(qAbs(mode)).rightJustified(4, u'0');
    return mode < 0 ? u'-' + digits : digits;
}

} // namespace linkutil
