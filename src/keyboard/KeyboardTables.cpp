/*
 * Translates between the values stored in the working database and the hex text that the
 * register's keyboard files hold. The row builders freeKeyHex and keyAttributeHex join fields made
 * by hexOfValue and nameHex, while encodeLevel and decodeLevel handle direct-key levels and the
 * two position functions turn record numbers into keys and back. A value that cannot be
 * represented comes back as no value, so the caller can refuse the whole row.
 */
#include "keyboard/KeyboardTables.h"

#include "base/AnsiText.h"

namespace keyboard {

namespace {

bool allDecimal(QByteArrayView digits) {
    if (digits.isEmpty()) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

// A stored number as a whole number; none for text that is no number or for a fraction.
std::optional<int64_t> wholeNumber(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d != double(int64_t(d))) return std::nullopt;
    return int64_t(d);
}

} // namespace

// Inverse of freeKeyRecord for records from 0 up. Record 1863 gives size 1863 / 1782 = 1, screen
// 23 % 22 = 1 and key 1863 % 81 = 0.
FreeKeyPosition freeKeyPosition(int32_t record) {
    return {record / recordsPerSize, (record / keysPerScreen) % screensPerSize, record % keysPerScreen};
}

int64_t freeKeyRecord(int64_t keySize, int64_t keyBoard, int64_t keye) {
    return keySize * recordsPerSize + keyBoard * keysPerScreen + keye;
}

std::optional<Level> decodeLevel(QByteArrayView hex) {
    if (hex.startsWith("FF")) return Level{};
    // The marker is taken off before the digits are checked: FE0012 gives department 12, and
    // 000012 gives PLU 12.
    const bool department = hex.startsWith("FE");
    const QByteArrayView digits = department ? hex.sliced(2) : hex;
    if (!allDecimal(digits)) return std::nullopt;
    return Level{QVariant(qlonglong(digits.toByteArray().toLongLong())),
                 department ? levelDepartment : levelPlu};
}

std::optional<QByteArray> encodeLevel(const QVariant& code, int rowType) {
    if (code.isNull() || !code.isValid() || code.toString().isEmpty()) return QByteArray("FF0000");
    const std::optional<int64_t> n = wholeNumber(code);
    const bool department = rowType == levelDepartment;
    const int64_t most = department ? 9999 : 999999;
    if (!n || *n < 0 || *n > most) return std::nullopt;
    const QByteArray digits = QByteArray::number(qlonglong(*n)).rightJustified(department ? 4 : 6, '0');
    return department ? "FE" + digits : digits;
}

std::optional<QByteArray> hexOfValue(const QVariant& v, int digits) {
    const std::optional<int64_t> n = wholeNumber(v);
    // Two digits give a limit of 1 << 8 = 256, so 255 passes as FF and 256 is refused.
    if (!n || *n < 0 || *n >= (int64_t(1) << (4 * digits))) return std::nullopt;
    return QByteArray::number(qlonglong(*n), 16).toUpper().rightJustified(digits, '0');
}

QByteArray nameHex(const QVariant& text) {
    const QByteArray bytes = base::toAnsi(text.toString().left(nameChars));
    return bytes.toHex().toUpper() + QByteArray(2 * (nameChars - bytes.size()), '0');
}

std::optional<QByteArray> freeKeyHex(const FreeKeyValues& v) {
    QByteArray out;
    for (const QVariant* byte : {&v.xpos, &v.ypos, &v.height, &v.width, &v.dataHeight, &v.dataWidth}) {
        const std::optional<QByteArray> h = hexOfValue(*byte, 2);
        if (!h) return std::nullopt;
        out += *h;
    }
    for (const QVariant* word : {&v.sksn, &v.attributeIndex}) {
        const std::optional<QByteArray> h = hexOfValue(*word, 4);
        if (!h) return std::nullopt;
        out += *h;
    }
    // Six values of two digits and two of four make 20 digits, the 10 bytes of freeKeyUnit.
    return out;
}

std::optional<QByteArray> keyAttributeHex(const QVariant& attribute, const QVariant& keyName) {
    const std::optional<QByteArray> a = hexOfValue(attribute, 2);
    if (!a) return std::nullopt;
    return *a + nameHex(keyName);
}

} // namespace keyboard
