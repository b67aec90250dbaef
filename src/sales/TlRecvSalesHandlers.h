#pragma once

#include "link/HandlerIds.h"
#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The record handlers of the sales read. The receive loop hands each of them every packet of its
// transfer (index from 0, the packet text); they decode the records with the layout of the file
// header and write sales lines to the output file or gather totals. goOn lets the transfer go on; a
// file header or packet that cannot be laid out stops it.
namespace sales {

using comms::comms_t;

// What each keeps: is_handler PLU and EAN items, id_handler departments, iz_handler transactions,
// ih_handler hours, iw_handler clerk and cashier sales, clerkpreset_handler presets, cust_sales_handler
// customer totals, clerkpreset_handler1 nothing, cust_preset_handler preset lines, clerkPLUSales_handler
// clerk PLU sales.
comms::HandlerVerdict is_handler(comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict id_handler(comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict iz_handler(comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict ih_handler(comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict iw_handler(comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict clerkpreset_handler(comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict cust_sales_handler(comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict clerkpreset_handler1(comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict cust_preset_handler(comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict clerkPLUSales_handler(comms_t& ct, int32_t packet, const QByteArray& buf);

using SalesRecordHandler = comms::HandlerVerdict (*)(comms_t& ct, int32_t packet, const QByteArray& buf);
// The sales handler of a number; nullptr for a number that is not the sales read's.
SalesRecordHandler salesRecordHandler(comms::HandlerId id);
// Puts the sales handlers into the receive dispatcher's table, at start-up.
void installSalesRecordHandlers();

} // namespace sales
