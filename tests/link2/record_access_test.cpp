/*
 * Checks how bytes, characters and whole fields are read out of a register's packet, held as hex
 * digits or, in socket form, as raw bytes. Field positions are one-based and count hex digits in
 * both forms, so the same base and offsets serve either. layoutOf derives widths and offsets from
 * a header, and the helpers nfld and fld pass them to cutField by field number or by packed index.
 */
#include "link/RecordAccess.h"
#include "link/ScanFds.h"

#include <gtest/gtest.h>

using namespace comms;

TEST(RecordAccess, HexFormBytesLengthsAndCharacters) {
    const QByteArray packet = "0102FF";
    EXPECT_EQ(bufferByte(false, packet, 5, 1), 255);
    EXPECT_EQ(bufferByte(false, packet, 7, 1), 0); // just past the end
    EXPECT_EQ(bufferByte(false, "0A0", 3, 1), 0);
    EXPECT_EQ(bufferByte(false, "0A", 2, 1), 160); // a last single digit d gives d * 16
    // Lower-case digits are refused with -1, which no byte can be, whereas reading past the end
    // gives 0.
    EXPECT_EQ(bufferByte(false, "7f", 1, 1), -1);
    EXPECT_EQ(bufferByte(false, packet, 0, 1), -1);
    EXPECT_EQ(bufferLen(false, packet), 6);
    EXPECT_EQ(bufferChar(false, "41", 1, 1), "A");
    EXPECT_EQ(bufferChar(false, "00", 1, 1), "");
    EXPECT_EQ(bufferChar(false, "4", 1, 1), "");
    EXPECT_EQ(bufferChar(false, "G1", 1, 1), "");
}

TEST(RecordAccess, SocketFormReadsOneCharacterPerByte) {
    const QByteArray header = QByteArray("/HDR1/") + char(0x11) + char(0x00);
    EXPECT_EQ(bufferByte(true, header, 7, 7), 17);
    EXPECT_EQ(bufferByte(true, header, 9, 7), 0);
    EXPECT_EQ(bufferByte(true, header, 99, 7), 0); // past the end
    EXPECT_EQ(bufferByte(true, header, -50, 7), 0);
    EXPECT_EQ(bufferLen(true, header), 16);
    EXPECT_EQ(bufferChar(true, header, 1, 1), "/");
    EXPECT_EQ(bufferChar(true, header, 999, 1), "");
}

namespace {
// Label of 2 bytes, field 1 not sent, field 2 of 3 bytes: hex widths 4, 0, 6.
RecordLayout sampleLayout() {
    FdsHeader h;
    h.labelSize = 2;
    h.fieldSizes = {0, 3};
    return layoutOf(h);
}

QByteArray nfld(bool socket, const RecordLayout& l, const QByteArray& buf, int base, int fldno, int offset,
                int flen) {
    // A length of zero or less asks for the whole field here; fld passes its length on unchanged,
    // so there zero gives an empty result.
    const int size = l.sizeByField[fldno];
    return cutField(socket, buf, base, size, l.fieldOffsets[fldno], offset, flen <= 0 ? size : flen);
}
QByteArray fld(bool socket, const RecordLayout& l, const QByteArray& buf, int base, int fldno, int offset,
               int flen) {
    return cutField(socket, buf, base, l.packedSizes[fldno], l.packedOffsets[fldno], offset, flen);
}
} // namespace

TEST(RecordAccess, FieldsByNumberAndByPackedIndex) {
    const RecordLayout l = sampleLayout();
    // The packet head takes 8 digits, so the record starts at position 9 and field 2, behind 4
    // label digits, at 13. Packed index 1 is also field 2, since the unsent field 1 has no slot.
    const QByteArray packet = "00000000"
                              "0007"
                              "ABCDEF"
                              "1122";
    EXPECT_EQ(nfld(false, l, packet, 9, 2, 0, 0), "ABCDEF"); // positions 13 to 18
    EXPECT_EQ(fld(false, l, packet, 9, 1, 0, 6), "ABCDEF");
    EXPECT_EQ(nfld(false, l, packet, 9, 1, 0, 0), "");
    EXPECT_EQ(nfld(false, l, packet, 9, 0, 0, 0), "0007");
    EXPECT_EQ(fld(false, l, packet, 9, 1, 0, 0), "");
    EXPECT_EQ(fld(false, l, packet, 9, 1, 2, 8), "CDEF1122"); // runs on into what follows
    EXPECT_EQ(fld(false, l, packet, 900, 1, 0, 6), "");
}

TEST(RecordAccess, SocketFieldsStayInsideTheField) {
    const RecordLayout l = sampleLayout();
    const QByteArray packet = QByteArray::fromHex("00000003"
                                                  "0007"
                                                  "ABCDEF"
                                                  "1122");
    EXPECT_EQ(nfld(true, l, packet, 9, 2, 0, 0), "ABCDEF");
    // Offset 2 leaves 4 of the field's 6 digits, and the cut stops there although 8 were asked
    // for; the hex form runs on instead.
    EXPECT_EQ(fld(true, l, packet, 9, 1, 2, 8), "CDEF");
    EXPECT_EQ(nfld(true, l, packet, 9, 0, 0, 0), "0007");

    FdsHeader two;
    two.labelSize = 2;
    const RecordLayout l2 = layoutOf(two);
    EXPECT_EQ(nfld(true, l2, QByteArray::fromHex("000000011234"), 9, 0, 0, 0), "1234");
    EXPECT_EQ(nfld(true, l2, QByteArray::fromHex("0000"), 9, 0, 0, 0), ""); // record missing
}
