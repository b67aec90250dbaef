#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The record handlers of the GLU buffer and of a T-Log buffer. The receive loop hands each of them
// every packet of its transfer; they write one line of the open output file per record.
namespace sales {

// 29: one line per GLU record: its key, a comma and the record as the model's table interprets it
// ("?," and the record's hex text on a model without a table).
comms::HandlerVerdict glu_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
// 18: on the KV-360, KV-380, MC-B890 and KV-5800 one CSV line per record; on the others each record
// after the text of the last header record (code 0001), which itself gives no line.
comms::HandlerVerdict tlog_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

// The type codes whose T-Log records come out as CSV lines.
bool tlogAsCsv(int regtype);

} // namespace sales
