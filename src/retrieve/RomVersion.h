#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The register's firmware version (file 10h) in its RegisterParameters row, and the two handlers of
// the link's short status exchanges.
namespace retrieve {

inline constexpr int16_t romVersionFile = 16;

// The firmware columns by record kind 1 to 6.
const std::array<QString, 6>& firmwareColumns();

// Reads file 10h into the register's RegisterParameters row: the texts of the kinds that arrived
// and DateUpdated, stored only when the whole transfer succeeded. False with lastLinkError 26 when
// the directory has no file 10h, and False (no code) when the table does not hold exactly one row.
[[nodiscard]] bool getRomVersionInfo(comms::comms_t& ct);

// The register's stored developer version (through the working database); "" unless the table holds
// exactly one row for the register.
QString GetEcrDeveloperVersion(const comms::comms_t& ct);

// A text record: its kind (first byte of the first sized field) and its text (the second sized
// field up to the first 00 byte, blanks trimmed at both ends).
struct FirmwareRecord {
    int16_t kind = 0;
    QString text;
};
FirmwareRecord firmwareRecordOf(const QByteArray& kindField, const QByteArray& textField);

comms::HandlerVerdict rom_version_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);  // 36
comms::HandlerVerdict status_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);       // 19
comms::HandlerVerdict OnLineStatus_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf); // 46

} // namespace retrieve
