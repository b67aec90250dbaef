#pragma once

#include "send/TlSendLayouts.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
#include <bit>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

// A record's hex text put together field by field. A value its field cannot hold spoils the record:
// result() then gives nothing, so the caller refuses or skips the row instead of sending a cut value.
namespace sending {

class RecordBuilder {
public:
    void dec(const QVariant& v, int digits) { keep(appendDecimalDigits(hex, v, digits)); }
    void dec(const std::optional<qint64>& v, int digits) {
        keep(v && appendDecimalDigits(hex, QVariant(*v), digits));
    }
    void bin(const QVariant& v, int digits) { keep(appendBinaryDigits(hex, v, digits)); }
    void bin(const std::optional<qint64>& v, int digits) {
        keep(v && appendBinaryDigits(hex, QVariant(*v), digits));
    }
    void money(const QVariant& v, int digits) { keep(appendMoneyDigits(hex, v, digits)); }
    void text(const QVariant& v, int16_t regtype, int width, const QString& pad) {
        if (width > 0) hex += textField(v, regtype, width, pad);
    }
    void hexText(const QByteArray& h) { hex += h; }
    void zeros(int bytes) {
        if (bytes > 0) hex += QByteArray(2 * bytes, '0');
    }
    // Zero bytes until the part begun at `start` holds `bytes` bytes; a longer part stays whole.
    void padTo(qsizetype start, int bytes) { zeros(int(start + 2 * qsizetype(bytes) - hex.size()) / 2); }
    qsizetype size() const { return hex.size(); }
    void fail() { ok = false; }
    std::optional<QByteArray> result() const {
        if (!ok) return std::nullopt;
        // Most records hold no lower-case letter: a look is cheaper than an upper-case copy.
        const bool lower = std::any_of(hex.cbegin(), hex.cend(), [](char c) { return c >= 'a' && c <= 'z'; });
        return lower ? hex.toUpper() : hex;
    }

private:
    void keep(bool added) { ok = ok && added; }
    QByteArray hex;
    bool ok = true;
};

// A row's stored value by column name (an invalid QVariant for Null).
using RowValue = std::function<QVariant(const QString& column)>;

// One field of a packed byte or word: `bits` bits from bit `shift`.
struct BitField {
    std::optional<qint64> value;
    int shift;
    int bits;
};

// The fields each in its bits. Nothing when a value is missing, below zero or too big for its bits:
// it would set a neighbouring field's bits, or be cut.
inline std::optional<qint64> packedBits(std::span<const BitField> fields) {
    qint64 packed = 0;
    for (const BitField& f : fields) {
        if (!f.value || *f.value < 0 || *f.value >= (qint64(1) << f.bits)) return std::nullopt;
        packed += *f.value << f.shift;
    }
    return packed;
}
inline std::optional<qint64> packedBits(std::initializer_list<BitField> fields) {
    return packedBits(std::span<const BitField>(fields.begin(), fields.size()));
}

// The sum of each column's whole value times its weight, a power of two, the columns being fields of
// bits of one byte: each reaches up to the next larger weight, the largest to the top of the byte.
// Packed as packedBits packs, so nothing when a value does not fit its bits.
inline std::optional<qint64> weighted(const RowValue& v,
                                      std::initializer_list<std::pair<const char*, int>> terms) {
    QVarLengthArray<BitField, 8> fields;
    for (const auto& [column, weight] : terms) {
        int above = 256;
        for (const auto& other : terms)
            if (other.second > weight) above = std::min(above, other.second);
        Q_ASSERT(std::has_single_bit(unsigned(weight)));
        const int shift = std::countr_zero(unsigned(weight));
        fields.append(
            {wholeNumber(v(QString::fromLatin1(column))), shift, std::countr_zero(unsigned(above)) - shift});
    }
    return packedBits(std::span<const BitField>(fields.cbegin(), fields.size()));
}

// A Yes/No column: Yes is any non-zero value (the engine stores Yes as -1), No and Null 0.
inline bool isYes(const QVariant& v) {
    return v.isValid() && !v.isNull() && v.toString() != QLatin1String("0") && v.toBool();
}

// The sum of the weights of the Yes/No columns that hold Yes.
inline qint64 flagSum(const RowValue& v, std::initializer_list<std::pair<const char*, int>> terms) {
    qint64 sum = 0;
    for (const auto& [column, weight] : terms)
        if (isYes(v(QString::fromLatin1(column)))) sum += weight;
    return sum;
}

} // namespace sending
