#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// The touch-screen keyboard of the KV-5800 family on the link: four byte tables (free keys, key sizes,
// screen names, key attributes) and the direct-key file sent in blocks, each mirrored by one table of
// the working database. What a byte or a record of each file means, in both directions.
namespace keyboard {

inline constexpr int16_t directKeyFile = 0xB3;    // 179, blocks of keyed records
inline constexpr int16_t freeKeyFile = 0xC3;      // 195
inline constexpr int16_t keySizeFile = 0xCC;      // 204
inline constexpr int16_t screenNameFile = 0xCD;   // 205
inline constexpr int16_t keyAttributeFile = 0xCE; // 206

// Bytes of one unit of each byte table.
inline constexpr int freeKeyUnit = 10;
inline constexpr int keySizeUnit = 1;
inline constexpr int screenNameUnit = 17;
inline constexpr int keyAttributeUnit = 18;
inline constexpr int nameChars = 17; // a screen name, and the key name after the attribute byte

inline constexpr int directKeyLevels = 10;
inline constexpr int levelDigits = 6; // a level as the sender writes it: 3 bytes

// Free-key record K lies at byte 10 x K: 81 keys to a screen, 22 screens to each key size.
inline constexpr int keysPerScreen = 81;
inline constexpr int screensPerSize = 22;
inline constexpr int recordsPerSize = keysPerScreen * screensPerSize; // 1782

struct FreeKeyPosition {
    int32_t keySize = 0;
    int32_t keyBoard = 0;
    int32_t keye = 0;
};
FreeKeyPosition freeKeyPosition(int32_t record);
int64_t freeKeyRecord(int64_t keySize, int64_t keyBoard, int64_t keye);

// One code level of a direct key: Null for an empty level.
enum LevelKind : int { levelEmpty = -1, levelDepartment = 0, levelPlu = 1 };
struct Level {
    QVariant code; // the code as a number, Null when empty
    LevelKind kind = levelEmpty;
};
// A level's hex text: "FF..." empty, "FE" and the department code's decimal digits, or the PLU code's
// decimal digits. None when the digits are not all decimal (or there are none).
std::optional<Level> decodeLevel(QByteArrayView hex);
// The six hex digits of a level as the sender writes it: "FF0000" for Null or an empty text, "FE" and
// four digits for a department (rowType 0), else six digits. None for a code that is not a whole
// number from 0, or that does not fit its digits (above 9999 or 999999).
std::optional<QByteArray> encodeLevel(const QVariant& code, int rowType);

// `digits` upper-case hex digits of a stored number; none when it is Null-free but negative, not a
// whole number, or too large for them (a Null reads 0).
std::optional<QByteArray> hexOfValue(const QVariant& v, int digits);
// A text as 17 bytes: the ANSI code of each of its first 17 characters, NUL bytes after it.
QByteArray nameHex(const QVariant& text);

// The hex text of one row of each byte table, from the row's stored values; none when a value does
// not fit its bytes.
struct FreeKeyValues {
    QVariant xpos, ypos, height, width, dataHeight, dataWidth, sksn, attributeIndex;
};
std::optional<QByteArray> freeKeyHex(const FreeKeyValues& v);
std::optional<QByteArray> keyAttributeHex(const QVariant& attribute, const QVariant& keyName);

} // namespace keyboard
