#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The register's keyboard: free keys (file C3h, the key code of every keyboard position), direct keys
// (file B3h or D5h by model, the code each direct key enters on each level), auto keys (file B5h or
// RAM table D4h) and the SRV parameters (file C1h).
namespace retrieve {

// Replaces the register's FreeKey rows, then marks the direct keys that sit on the keyboard.
[[nodiscard]] bool GetFreeKeyTable(comms::comms_t& ct);
// Replaces the register's DirectKey rows, then marks those on the keyboard. False, nothing deleted:
// lastLinkError 26 without a directory entry for the PLU file 11h (or one whose key size is 0 on the
// field-record layout), 30 on the models without a direct-key file.
[[nodiscard]] bool GetDirectKeyTable(comms::comms_t& ct);
[[nodiscard]] bool GetAutoKeys(comms::comms_t& ct);
[[nodiscard]] bool GetSRVparameters(comms::comms_t& ct);

// Record handlers 10, 11, 38 and 27; stopTransfer after a refused row (lastLinkError 50).
comms::HandlerVerdict freekey_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict directkey_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict autokey_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict SRVparm_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

// Sets IsPreset on the register's direct keys whose number a keyboard position below 256 holds.
void markPresetDirectKeys(comms::comms_t& ct);

// The columns the handlers write, in their order.
const QStringList& freeKeyColumns();
const QStringList& directKeyColumns();
const QStringList& autoKeyColumns();
const QStringList& srvColumns();

} // namespace retrieve
