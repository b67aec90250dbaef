#pragma once

#include "copydata/CopyProgress.h"

#include <QString>

#include <cstdint>
#include <optional>

// The copy operations: each replaces one thing of the register that TlCt names (the target) by the
// source register's rows, inside its own transaction on the workspace. The target's rows are written
// under RNFormat of its number and its type code; TlCt names the target again when they return. True
// after the commit; false after a roll-back, which leaves the target's rows of that thing as they
// were. None shows a message or writes the log.
namespace copydata {

// The free and direct keys, and with them the target's RegisterKbdCopied mark (its next Send takes the
// free keys along with the direct keys).
[[nodiscard]] bool CopyFreeKeys(const QString& sourceRegno, CopyProgress& progress);
[[nodiscard]] bool CopyAutoKeys(const QString& sourceRegno, CopyProgress& progress);
[[nodiscard]] bool CopyCondiments(const QString& sourceECR, int32_t sourceECRtype, const QString& destECR,
                                  int32_t destECRtype, CopyProgress& progress);
[[nodiscard]] bool CopyPluMenus(const QString& sourceECR, int32_t sourceECRtype, const QString& destECR,
                                int32_t destECRtype, CopyProgress& progress);
[[nodiscard]] bool CopyTouchScreen(const QString& sourceRegno, CopyProgress& progress);
[[nodiscard]] bool CopySrvParameters(const QString& sourceRegno, CopyProgress& progress);
[[nodiscard]] bool CopyFunctionText(const QString& sourceRegno, CopyProgress& progress);
[[nodiscard]] bool CopyLogo(const QString& sourceRegno, CopyProgress& progress);
[[nodiscard]] bool CopyTcpConfig(const QString& sourceRegno, bool blank_SystemID, CopyProgress& progress);

// The shape the source's file directory gives the condiment tables (file 20) or the PLU menus (file
// 171): slots per table (the first field size over the PLU code size of file 17) and the highest table
// number (the file's record count). None when an entry is missing or the PLU code size is 0.
struct CopyShape {
    int slotCount = 0;
    int tables = 0;
};
inline constexpr int16_t pluFile = 17;
inline constexpr int16_t condimentFile = 20;
inline constexpr int16_t pluMenuFile = 171;
std::optional<CopyShape> copyShape(const QString& sourceECR, int16_t file);

// The code of an empty condiment or menu slot.
inline const QString emptySlot = QStringLiteral("00000000000000");

} // namespace copydata
