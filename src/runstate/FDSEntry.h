#pragma once

#include <QString>

#include <array>
#include <cstdint>

// One file of a register's file directory, as table fds keeps it.
namespace runstate {

inline constexpr int maxFdsFields = 79; // one size column F1Size..F79Size per field

struct FDSEntry {
    QString registerNumber; // six digits zero-padded, or a dotted IPv4 address
    int16_t fileNumber = 0;
    int16_t numFields = 0; // 0..maxFdsFields
    int32_t numRecords = 0;
    int16_t labelSize = 0;                               // key size in bytes
    std::array<int16_t, maxFdsFields> fieldSizes{};      // [i] = size of field i + 1
    std::array<int16_t, maxFdsFields + 1> sizeByField{}; // [n] = size of field n; [0] unused
};

// Byte sizes of the fields of one register file as a sender hands them to the send session.
struct dataSize_t {
    std::array<int16_t, maxFdsFields> sizes{}; // [i] = size of field i + 1, 0 when not sent
};

// The cached entry's register number after a directory re-read: no register number takes it.
inline const QString fdsCacheInvalid = QStringLiteral("0");

} // namespace runstate
