#pragma once

#include <cstdint>

namespace registers {

// The edit state every editor form shares: 0 browsing, 1 editing the shown row, 2 adding; the
// register settings form alone also uses 3 (a type change about to save). Anything but 0 is a
// pending edit, which HandleUnloadMode asks about.
inline int32_t editState = 0;

inline constexpr int32_t editBrowsing = 0;
inline constexpr int32_t editEditing = 1;
inline constexpr int32_t editAdding = 2;
inline constexpr int32_t editRetyping = 3;

} // namespace registers
