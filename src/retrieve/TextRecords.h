#pragma once

#include <QByteArrayView>

#include <cstdint>

// How a model keeps its function texts and receipt logo: keyed records, or a stream of characters
// of a fixed width per text.
namespace retrieve {

struct FuncTextFile {
    int16_t file = 0; // 0: the model has no function texts
    bool needsDirectoryEntry = false;
    bool keyRange = false;        // hexadecimal, 1 to the largest key
    bool firstFieldOnly = false;  // "//8000/" appended
    int32_t progressMaximum = -1; // -1: the record count of the file
    bool stream = false;          // eight characters a text
};
FuncTextFile funcTextFileOf(int regtype);
inline constexpr int funcTextWidth = 8;

struct LogoFile {
    int16_t file = 0;      // A1h keyed lines, D2h a stream
    int16_t lineWidth = 0; // characters a line of the stream; 0 with keyed lines
    bool keyed = false;
};
// None (file 0) for the types whose stream has no line width.
LogoFile logoFileOf(int regtype);

// The function number of a keyed record: the key's first two bytes, high first.
int32_t funcTextNumber(QByteArrayView key);

} // namespace retrieve
