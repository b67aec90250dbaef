#pragma once

#include <QByteArray>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

// Read jobs ("/20-" or "/21-", job type, file, key range, field masks) as plain text builders.
namespace comms {

struct KeyRange {
    bool hex = true;
    int32_t low = 0;
    int32_t high = -1; // negative: to the end of the file
};

struct ReadJobRequest {
    bool twentyOneJob = false;
    int regtype = 0;
    int commsType = 0;
    int jobType = 0;
    int file = 0; // negative for a RAM area
    std::optional<KeyRange> keyRange;
    int labelSize = 0;       // key size in bytes of the file, from the directory
    int32_t fileRecords = 0; // record count of the file, from the directory
};

QByteArray readJobText(const ReadJobRequest& request);

// True when the high key of the range is the file's record count rather than all "F"/"9".
bool highKeyIsRecordCount(int regtype, int32_t high);

// The mask digits of a file of numFields fields and "/": field 1 in the top bit of the first digit;
// -1 selects every field, 0 ends the list, numbers outside 1..numFields are left out.
QByteArray fieldMaskText(int numFields, std::span<const int> fields);

int16_t bitfld(int16_t field);
QByteArray max_key_value(int16_t key_size, bool ishex);

} // namespace comms
