#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <cstdint>
#include <optional>

// Where the bytes of the register's key files belong: free keys, direct keys by layout, auto keys.
namespace retrieve {

inline constexpr int16_t freeKeyFile = 0xC3;
inline constexpr int directKeyLevels = 10; // CodeLevel1 to CodeLevel10
inline constexpr int autoKeySteps = 25;    // SKSN1 to SKSN25, Layout1 to Layout25

// The weight of a byte in its two-byte key code: the MC-B120 and MC-B130 send the low byte first,
// every other model the high byte first.
int32_t byteWeight(int regtype, bool firstOfPair);

enum class DirectKeyLayout { none, fieldRecords, nineByteKeys, levelMajor };

struct DirectKeyFile {
    int16_t file = 0; // B3h, D5h, or 0 when the model has none
    DirectKeyLayout layout = DirectKeyLayout::none;
    int16_t codeBytes = 0;    // level-major: bytes of one code
    int16_t keysPerLevel = 0; // level-major: keys of one level
};
DirectKeyFile directKeyFileOf(int regtype);

// A byte of a byte-wise direct-key file: the key it belongs to, the level, its place in the code.
struct DirectKeyByte {
    int32_t code = 0; // the code it is part of, counted over the whole file
    int32_t key = 0;  // from 1
    int32_t level = 0;
    int16_t byteInCode = 0;
    int16_t codeBytes = 0;
};
DirectKeyByte directKeyByteAt(const DirectKeyFile& f, int32_t address);

// The codes of a direct key's field 1 on the field-record layout, one per level: the field's width
// divided by the PLU code width gives the number of levels; levels past the tenth have no column
// and are left out. None when the code width is 0.
QList<QByteArray> directKeyLevelCodes(QByteArrayView codes, int pluCodeDigits);

// Auto keys: B5h field records on the terminal group, RAM table D4h of 50-byte keys elsewhere.
int16_t autoKeyFileOf(int regtype); // 181, or -212 for the RAM table
bool autoKeysHaveLayoutBytes(int regtype);

struct AutoKeyRecord {
    int32_t keyNumber = 0;
    std::array<int32_t, autoKeySteps> steps{};
    std::optional<std::array<int32_t, autoKeySteps>> layouts; // only where the model sends them
};
// A field record: the key number in decimal digits, field 1 holding 25 codes of four hex digits and,
// where the field has room for them, 25 layout bytes (on the 890 family always read, 0 without room). Digits
// beyond field 1 read 0. None when the key number is not decimal digits.
std::optional<AutoKeyRecord> autoKeyFieldRecord(QByteArrayView key, QByteArrayView codes, int regtype);

// SRV parameters: two bytes each, high byte first on every model, from job 901.
inline constexpr int16_t srvParameterFile = 0xC1;
inline constexpr int32_t firstSrvJob = 901;

} // namespace retrieve
