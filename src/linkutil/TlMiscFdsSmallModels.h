#pragma once

#include "runstate/FDSEntry.h"
#include "runstate/comms_t.h"

#include <array>
#include <cstdint>
#include <initializer_list>

// The file directories of the MC-B120, MC-B130 and LZ-C107, which have no directory job: rows of
// table fds built from fixed layouts and the limits the register reports.
namespace linkutil {

// Left by the record handlers of the directory re-read (files F4h and F3h of the register).
inline std::array<int16_t, 5> maxNumbers130{}; // departments, PLUs, GLU records, clerks, cashiers
inline int16_t maxDepartments107 = 0;
inline int16_t pluCapacity107 = 0;

inline constexpr int32_t errDirectoryRowNotSaved = 24; // lastLinkError

// Sizes of fields 1..16 (0 for each one not given); the rest are 0.
runstate::dataSize_t SetDataSizes(std::initializer_list<int16_t> sizes);

// Add one row of table fds through ct.rs; 0 when written (or, for Write130FDS, skipped for 0
// records), 1 when saving it failed (lastLinkError 24).
int16_t Write130FDS(runstate::comms_t& ct, int16_t file_Number, int16_t num_Records, int16_t num_Fields,
                    int16_t label_Size, const runstate::dataSize_t& data_Sizes);
int16_t Write107FDS(runstate::comms_t& ct, int16_t file_Number, int16_t num_Records, int16_t num_Fields,
                    int16_t label_Size, const runstate::dataSize_t& data_Sizes);

// Write the whole directory; every row is tried. False when any row could not be saved.
[[nodiscard]] bool Save130FdsData(runstate::comms_t& ct);
[[nodiscard]] bool Save107FdsData(runstate::comms_t& ct);

} // namespace linkutil
