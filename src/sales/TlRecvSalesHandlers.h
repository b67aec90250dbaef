#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The record handlers of the sales read. The receive loop hands each of them every packet of its
// transfer (index from 0, the packet text); they decode the records with the layout of the file
// header and write sales lines to the output file or gather totals. 0 lets the transfer go on; a
// file header or packet that cannot be laid out stops it.
namespace sales {

using comms::comms_t;

int16_t is_handler(comms_t& ct, int32_t packet, const QByteArray& buf);            // 5: PLU and EAN items
int16_t id_handler(comms_t& ct, int32_t packet, const QByteArray& buf);            // 6: departments
int16_t iz_handler(comms_t& ct, int32_t packet, const QByteArray& buf);            // 7: transactions
int16_t ih_handler(comms_t& ct, int32_t packet, const QByteArray& buf);            // 8: hours
int16_t iw_handler(comms_t& ct, int32_t packet, const QByteArray& buf);            // 9: clerk/cashier sales
int16_t clerkpreset_handler(comms_t& ct, int32_t packet, const QByteArray& buf);   // 15: presets
int16_t cust_sales_handler(comms_t& ct, int32_t packet, const QByteArray& buf);    // 16: customer totals
int16_t clerkpreset_handler1(comms_t& ct, int32_t packet, const QByteArray& buf);  // 40: keeps nothing
int16_t cust_preset_handler(comms_t& ct, int32_t packet, const QByteArray& buf);   // 41: preset lines
int16_t clerkPLUSales_handler(comms_t& ct, int32_t packet, const QByteArray& buf); // 43: clerk PLU sales

// The handler numbers of the sales read.
inline constexpr int16_t itemSalesHandler = 5, departmentSalesHandler = 6, transactionSalesHandler = 7,
                         hourlySalesHandler = 8, clerkSalesHandler = 9, clerkPresetHandler = 15,
                         customerSalesHandler = 16;

using SalesRecordHandler = int16_t (*)(comms_t& ct, int32_t packet, const QByteArray& buf);
// The sales handler of a number; nullptr for a number that is not the sales read's.
SalesRecordHandler salesRecordHandler(int16_t number);
// Puts the sales handlers into the receive dispatcher's table, at start-up.
void installSalesRecordHandlers();

} // namespace sales
