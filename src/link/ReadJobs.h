#pragma once

#include "runstate/comms_t.h"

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

// The field mask of a read job ("/20-00/11///B20/" gives "B20"); empty when it asks for every field.
QByteArray fieldMaskOf(const QByteArray& job);
// Whether a mask names field n (from 1); an empty mask names every field.
bool maskNamesField(const QByteArray& mask, int field);

int16_t bitfld(int16_t field);
QByteArray max_key_value(int16_t key_size, bool ishex);

// The read job of `file` in ct.job; the file becomes ct.currentFile.
void comms_params_init(runstate::comms_t& ct, bool twentyOneJob, int16_t job_type, int16_t file,
                       bool has_key_range, bool is_hex_key_range, int32_t low_key_value,
                       int32_t high_key_value);
// Appends one field mask and "/" to ct.job, sized by the directory entry of the file being read
// (ct.currentFile); nothing when the register's directory has no entry for it.
void add_field_list(runstate::comms_t& ct, std::initializer_list<int> fields);

} // namespace comms
