#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

// The file header (FDS header) a register sends before the records of a file, and the record
// layout it gives the record accessors. Hex positions as the header's layout counts them.
namespace comms {

inline constexpr int maxHeaderFields = 79; // fields after the label; table fds has F1Size..F79Size

struct FdsHeader {
    int file = 0;          // 0 for a RAM area
    int area = 0;          // RAM area number when file is 0
    int numRecords = 0;    // high byte * 256 + low byte
    int block = 0;         // hex position 21
    int lastBlock = 0;     // hex position 23
    int labelSize = 0;     // key size in bytes
    QList<int> fieldSizes; // bytes of fields 1..n
};

// Offsets and sizes in hex digits, indexed 0..79 (0 the label).
struct RecordLayout {
    std::array<int16_t, 80> packedOffsets{}, fieldOffsets{}, packedSizes{}, sizeByField{};
    int16_t packedCount = 0, recordWidth = 0;
};

// Rejects a header too short to hold its label, with more than 79 fields, or with a byte that is
// not two upper-case hex digits; also one whose record would be wider than the layout can count.
std::optional<FdsHeader> parseFdsHeader(bool socketForm, const QByteArray& data);
RecordLayout layoutOf(const FdsHeader& header);

// Lays out the records that follow a register's file header and, for a file (not a RAM area,
// not the keyboard-file transport), replaces the register's row of that file in table fds on the
// run's connection. A header the layout cannot hold is refused: false, the layout cleared and
// lastLinkError set, and the record handler ends the receive.
[[nodiscard]] bool scan_fds(runstate::comms_t& ct, const QByteArray& data);

// The directory answers, from the entry of (ct.regno, file) which they load into ct.fds (GetFDSEntry).
runstate::dataSize_t fds_data_sizes(runstate::comms_t& ct, int16_t file, std::initializer_list<int> fields);
int16_t fds_label_size(runstate::comms_t& ct, int16_t file);
int32_t fds_file_size(runstate::comms_t& ct, int16_t file);

} // namespace comms
