/*
 * Builds the text of a read job and the field masks that follow it, and reads such masks back.
 * comms_params_init comes first: it stores the file in ct.currentFile and replaces ct.job, and
 * add_field_list then appends to that job. The builders work on plain values; these two methods
 * fetch key size, record count and field count from the register's directory.
 */
#include "link/ReadJobs.h"

#include "base/FailSafe.h"
#include "base/ModelGroups.h"
#include "link/ScanFds.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"

#include <cstdlib>

namespace comms {

// -2 asks for the record count on every model, while other negative values do so only in layout
// group A.
bool highKeyIsRecordCount(int regtype, int32_t high) {
    return high == -2 || (high < 0 && base::layoutGroupOf(regtype) == base::LayoutGroup::A);
}

namespace {
QByteArray keyText(bool hex, int32_t value, int digits) {
    return hex ? base::numToHex(value, digits) : base::NNFormat(value, QString(digits, u'0')).toLatin1();
}

QByteArray keyRangeText(const ReadJobRequest& r) {
    const KeyRange& range = *r.keyRange;
    // Two characters per key byte: with a label size of 2, a hex range from 1 to an open end reads
    // /0001-FFFF/.
    const int width = 2 * r.labelSize;
    QByteArray high;
    if (range.high >= 0)
        high = keyText(range.hex, range.high, width);
    else if (highKeyIsRecordCount(r.regtype, range.high))
        high = keyText(range.hex, r.fileRecords, width);
    else
        high = max_key_value(int16_t(width), range.hex);
    return "/" + keyText(range.hex, range.low, width) + "-" + high + "/";
}
} // namespace

QByteArray readJobText(const ReadJobRequest& r) {
    const bool twentyOne =
        r.twentyOneJob && !base::modelHas(r.regtype, base::Ability::kv380Series) && r.commsType != 2;
    // The sign of a RAM area's number is dropped here, so files 17 and -17 both appear as 11.
    QByteArray job = twentyOne ? "/21-" : "/20-";
    job += base::NNFormat(r.jobType, QStringLiteral("00")).toLatin1() + "/" +
           base::numToHex(std::abs(r.file), 2) + "/";
    if (r.keyRange) job += keyRangeText(r);
    return job.toUpper();
}

QByteArray fieldMaskOf(const QByteArray& job) {
    if (!job.startsWith("/20-") && !job.startsWith("/21-")) return {};
    // "", "20-TT", file, "", key range, mask, ...
    const QList<QByteArray> parts = job.split('/');
    // The slash that ends the file and the one that opens the key range leave an empty part
    // between them, which puts the mask at index 5.
    return parts.size() > 5 ? parts[5] : QByteArray();
}

// With mask B20, digit B (1011) names fields 1, 3 and 4, and digit 2 (0010) names field 7. Fields
// beyond the last digit, and digits that are not uppercase hex, count as not named.
bool maskNamesField(const QByteArray& mask, int field) {
    if (mask.isEmpty()) return true;
    const qsizetype digit = (field - 1) / 4;
    if (field < 1 || digit >= mask.size()) return false;
    const int value = QByteArrayView("0123456789ABCDEF").indexOf(mask[digit]);
    return value >= 0 && (value & bitfld(int16_t(field))) != 0;
}

// Fields 1 to 4 give 8, 4, 2 and 1, and field 5 starts again at 8; the field must be at least 1.
int16_t bitfld(int16_t field) {
    return int16_t(1 << (3 - (field - 1) % 4));
}

QByteArray max_key_value(int16_t key_size, bool ishex) {
    return QByteArray(qMax<int16_t>(key_size, 0), ishex ? 'F' : '9');
}

// Ten fields with the list 1, 3, 4, 7 give B20/, and -1 gives FFF/, which also sets the two spare
// bits of the last digit.
QByteArray fieldMaskText(int numFields, std::span<const int> fields) {
    constexpr int maxDigits = 20;
    int digits[maxDigits] = {};
    for (int f : fields) {
        if (f == -1) {
            for (int& d : digits)
                d = 15;
            break;
        }
        if (f == 0) break;
        // A field named twice sets its bit once, so a digit never exceeds F.
        if (f >= 1 && f <= numFields && f <= 4 * maxDigits) digits[(f - 1) / 4] |= bitfld(int16_t(f));
    }
    // Rounds up to whole digits, so 10 fields take 3; the array limits a mask to 20 digits, or 80
    // fields.
    const int count = qBound(0, (numFields + 3) / 4, maxDigits);
    QByteArray mask;
    for (int i = 0; i < count; ++i)
        mask += "0123456789ABCDEF"[digits[i]];
    return mask + "/";
}

void comms_params_init(runstate::comms_t& ct, bool twentyOneJob, int16_t job_type, int16_t file,
                       bool has_key_range, bool is_hex_key_range, int32_t low_key_value,
                       int32_t high_key_value) {
    FS_SUB("comms_params_init");
    ReadJobRequest r{.twentyOneJob = twentyOneJob,
                     .regtype = ct.regtype,
                     .commsType = ct.commsType,
                     .jobType = job_type,
                     .file = file};
    // The directory is consulted only for a key range, and the record count only when it will
    // serve as the high key.
    if (has_key_range) {
        r.keyRange = KeyRange{is_hex_key_range, low_key_value, high_key_value};
        r.labelSize = fds_label_size(ct, file);
        if (high_key_value < 0 && highKeyIsRecordCount(ct.regtype, high_key_value))
            r.fileRecords = fds_file_size(ct, file);
    }
    ct.currentFile = file;
    ct.job = readJobText(r);
}

void add_field_list(runstate::comms_t& ct, std::initializer_list<int> fields) {
    FS_SUB("add_field_list");
    // Sized by the file being read, never by whatever entry the cache holds: another file's (or
    // another register's file 1) would give the mask the wrong number of digits.
    if (!linkutil::GetFDSEntry(ct, ct.currentFile)) return;
    ct.job += fieldMaskText(ct.fds.numFields, std::span<const int>(fields.begin(), fields.size()));
}

} // namespace comms
