#pragma once

#include "runstate/comms_t.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>

#include <cstdint>

// The senders: each reads one table of the register named by ct.regnoKey on the run's connection
// ct.db, encodes its rows in the register's record layout and hands them to the link. True when every
// record was accepted and the transmission ended (or there was nothing to send); otherwise False with
// the reason in runstate::lastLinkError. None leaves a transfer open behind it.
namespace sending {

[[nodiscard]] bool SendFreeKeyTable(runstate::comms_t& ct);
[[nodiscard]] bool SendDirectKeyTable(runstate::comms_t& ct);
[[nodiscard]] bool SendAutoKeys(runstate::comms_t& ct);

[[nodiscard]] bool TLSendCondimentFile(runstate::comms_t& ct);
[[nodiscard]] bool TLSendPluMenuFile(runstate::comms_t& ct);

[[nodiscard]] bool SendFuncTextTable(runstate::comms_t& ct);
// logowidth 0: the model's line width; update_logo: send type 0 instead of 1 on the file models.
[[nodiscard]] bool SendLogoFile(runstate::comms_t& ct, int16_t logowidth, bool update_logo);

[[nodiscard]] bool setDateTime(runstate::comms_t& ct, const QDateTime& theDate);
[[nodiscard]] bool SendSRVparmTable(runstate::comms_t& ct);

// The products (tblPluRetail) to the PLU file and, on the models that keep EANs apart, to the EAN file.
// ALL mode (modifiedOnly False) sends every product with send type 1 (0 on the 107 and 160); Modified
// is cleared for the products of a pass the register acknowledged, unless DontClearModifiedFlag. A
// clearing the disk refuses ends the send false with lastLinkError 50 (retrieve::dbWriteErrText holds the
// engine's words), every product of that pass still modified.
[[nodiscard]] bool sendPLUFile(runstate::comms_t& ct, bool modifiedOnly, bool DontClearModifiedFlag);

// The departments (tblDepartments) to file 1: every row, whatever modifiedOnly says; send type 0 on
// the 107 and 160, 1 elsewhere.
[[nodiscard]] bool sendDEPTFile(runstate::comms_t& ct, bool modifiedOnly);
// The products, departments or direct keys that the last of the senders of those three left out
// because a stored value does not fit its field ("PLU 123", "Dept 105", "Direct Key 5"); it sent the
// rest and returned False with lastLinkError 62, or with the reason of the first one left out.
QStringList lastLeftOut();
// The same by reason (a last-error code: 62, or 64 for a negative price of a department that is not
// minus), the reasons in the order they first occur.
QList<QPair<int16_t, QStringList>> lastLeftOutByReason();
// The links of EANs to PLUs (tblLinkedBarcodes, in PluNum order) to file B2h (370, 390) or 0Dh (890,
// 5800, 5899); False for an empty table.
[[nodiscard]] bool sendLinkedEanFile(runstate::comms_t& ct, bool Progress, bool modifiedOnly);
// The register's row of tblTcpConfig as the records 1 to N of file 0Fh; allowHalcTransChange lets
// the register take the transaction ids.
[[nodiscard]] bool SendTcpConfig(runstate::comms_t& ct, bool allowHalcTransChange);

// The register's RAM image from table allram, as the messages of the all-RAM send job.
[[nodiscard]] bool SendAllRamData(runstate::comms_t& ct, bool Progress);
// One message of the image (hex text), split on the models that take it in halves; the link result of
// the last sendMsg.
int16_t sendAllRamMsg(runstate::comms_t& ct, const QByteArray& data, bool endFlag);

// Writes back the all-files dump named by linkutil::ioFilePath, after comparing its directory with
// the register's own.
[[nodiscard]] bool blow_Tavik_register(runstate::comms_t& ct);

// Writes the RAM image of register ct.regno (type ct.regtype) to its ".are" file in the export folder.
[[nodiscard]] bool ExportAllRamData(runstate::comms_t& ct);

} // namespace sending
