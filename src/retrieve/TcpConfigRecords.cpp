/*
 * Decodes one settings record into pairs of column name and value. A type with a text column gives
 * that one pair from `text`; the other types walk their field table over `data`, where each
 * field's digit kind picks its reader. Nothing is kept between calls: merging the records into a
 * row is the caller's part.
 */
#include "retrieve/TcpConfigRecords.h"

#include "linkutil/TcpConfigLayout.h"
#include "linkutil/TlMiscCodecs.h"
#include "retrieve/FieldReaders.h"

namespace retrieve {

namespace {

// Readers at positions counted from 0, as the record layouts give them.
struct Data {
    QByteArrayView d;
    // decimalAt counts positions from 1, hence at + 1. Up to two digits (99 at most) go as
    // int16_t, wider numbers as qlonglong.
    QVariant decimal(int at, int width) const {
        const int64_t v = decimalAt(d, at + 1, width);
        return width <= 2 ? QVariant(int16_t(v)) : QVariant(qlonglong(v));
    }
    int32_t hex(int at, int width) const { return hexAt(d, at + 1, width); }
    QString ipv4(int at) const {
        return linkutil::mung_ipaddr(QString::fromLatin1(d.toByteArray().mid(at, 8)));
    }
};

bool bit(int32_t word, int n) {
    return (word >> n) & 1;
}

// With word 3Ah, shift 4 gives 3 and shift 0 gives 10.
int16_t nibble(int32_t word, int shift) {
    return int16_t((word >> shift) & 0xF);
}

QString textOf(QByteArrayView hex) {
    return linkutil::hextoasc(QString::fromLatin1(hex), true);
}

void readField(TcpColumns& out, const Data& r, const linkutil::TcpField& f) {
    const auto set = [&](const char* column, const QVariant& value) {
        out.append({QString::fromLatin1(column), value});
    };
    switch (f.digits) {
    case linkutil::TcpDigits::Decimal:
        return set(f.column, r.decimal(f.at, f.width));
    case linkutil::TcpDigits::Binary:
        return set(f.column, r.hex(f.at, f.width));
    case linkutil::TcpDigits::Address:
        return set(f.column, r.ipv4(f.at));
    // One word feeds several columns: a flag part takes a single bit, another part four bits, each
    // at its own shift.
    case linkutil::TcpDigits::Packed: {
        const int32_t word = r.hex(f.at, f.width);
        for (const linkutil::TcpPart& p : f.parts)
            set(p.column, p.flag ? QVariant(bit(word, p.shift)) : QVariant(nibble(word, p.shift)));
        return;
    }
    case linkutil::TcpDigits::OwnAddress:
    case linkutil::TcpDigits::NetMask:
    case linkutil::TcpDigits::TransChange:
        return; // not kept in the settings row
    }
}

} // namespace

TcpColumns tcpRecordColumns(int type, QByteArrayView data, QByteArrayView text) {
    if (const char* column = linkutil::tcpTextColumn(type)) return {{QString::fromLatin1(column), textOf(text)}};
    TcpColumns out;
    const Data r{data};
    // A type without fields leaves the list empty, which changes nothing in the caller's row.
    for (const linkutil::TcpField& f : linkutil::tcpRecordFields(type))
        readField(out, r, f);
    return out;
}

} // namespace retrieve
