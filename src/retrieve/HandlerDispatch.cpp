/*
 * Routes each received packet to the function registered under a handler number. Start-up code
 * fills a table of function pointers through registerRecordHandler, and installRetrievalHandlers
 * adds the entries of this subsystem before it gives handler_dispatch to the receive loop. From
 * then on the loop calls handler_dispatch, which looks the number up, runs the function and passes
 * its verdict back. The time spent in handlers and the number of packets add up in one shared
 * HandlingTime record.
 */
#include "retrieve/HandlerDispatch.h"

#include "base/FailSafe.h"
#include "link/LinkFaults.h"
#include "link/ReceiveConversation.h"
#include "retrieve/AllFilesDump.h"
#include "retrieve/AllRamRetrieval.h"
#include "retrieve/CountHandlers.h"
#include "retrieve/DeptRetrieval.h"
#include "retrieve/EanRetrieval.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/KeyRetrieval.h"
#include "retrieve/LinkedEanRetrieval.h"
#include "retrieve/MenuRetrieval.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/RomVersion.h"
#include "retrieve/SmallModelFds.h"
#include "retrieve/SuckFds.h"
#include "retrieve/TcpConfigRetrieval.h"
#include "retrieve/TextRetrieval.h"
#include "runstate/LinkFlags.h"

#include <QElapsedTimer>

#include <array>

namespace retrieve {

using comms::handlerCount;
using comms::HandlerId;
using comms::HandlerVerdict;

namespace {

HandlerVerdict acceptEveryPacket(comms::comms_t&, int32_t, const QByteArray&) {
    return HandlerVerdict::goOn;
}

// The array is created on the first call, so a subsystem may register handlers at any point of
// start-up. Its entries begin as null, which handler_dispatch reads as not installed.
std::array<RecordHandler, handlerCount>& table() {
    static std::array<RecordHandler, handlerCount> handlers{};
    return handlers;
}

} // namespace

HandlingTime& handlingTime() {
    static HandlingTime t;
    return t;
}

HandlerVerdict handler_dispatch(comms::comms_t& ct, HandlerId Handler, int32_t packet,
                                const QByteArray& buf) {
    const int16_t number = comms::handlerNumber(Handler);
    // Checked before the number is used as an index. This exit leaves lastLinkError as it was,
    // unlike the exit for an empty entry.
    if (number < 0 || number >= handlerCount) return HandlerVerdict::stopTransfer;
    // Number 0 is answered here and not from the table: registerRecordHandler refuses 0, so
    // table()[0] stays null.
    const RecordHandler handler =
        Handler == HandlerId::acceptEveryPacket ? acceptEveryPacket : table()[number];
    if (!handler) {
        comms::lastLinkError = comms::errNoRecordHandler;
        return HandlerVerdict::stopTransfer;
    }
    QElapsedTimer clock;
    clock.start();
    const HandlerVerdict result = handler(ct, packet, buf);
    HandlingTime& t = handlingTime();
    // Added up over calls and not reset here, so a reader who wants the time of one retrieval has
    // to compare two readings. A packet counts even when its handler stops the transfer.
    t.handlerNs += clock.nsecsElapsed();
    ++t.packets;
    return result;
}

void registerRecordHandler(HandlerId id, RecordHandler handler) {
    const int16_t number = comms::handlerNumber(id);
    // The lower bound is 1, not 0, so that no one can replace the built-in handler that accepts
    // every packet. A second registration under the same number overwrites the first.
    if (number >= 1 && number < handlerCount) table()[number] = handler;
}

RecordHandler recordHandler(HandlerId id) {
    // Number 0 gives nullptr here although handler_dispatch does serve it.
    const int16_t number = comms::handlerNumber(id);
    return number >= 1 && number < handlerCount ? table()[number] : nullptr;
}

void installRetrievalHandlers() {
    FS_SUB("installRetrievalHandlers");
    registerRecordHandler(HandlerId::fds_handler, fds_handler);
    registerRecordHandler(HandlerId::allram_handler, allram_handler);
    registerRecordHandler(HandlerId::plu_handler, plu_handler);
    registerRecordHandler(HandlerId::dept_handler, dept_handler);
    registerRecordHandler(HandlerId::freekey_handler, freekey_handler);
    registerRecordHandler(HandlerId::directkey_handler, directkey_handler);
    registerRecordHandler(HandlerId::functext_handler, functext_handler);
    registerRecordHandler(HandlerId::logo_handler, logo_handler);
    registerRecordHandler(HandlerId::ean_handler, ean_handler);
    registerRecordHandler(HandlerId::condiment_handler, condiment_handler);
    registerRecordHandler(HandlerId::status_handler, status_handler);
    registerRecordHandler(HandlerId::preset160_handler, preset160_handler);
    registerRecordHandler(HandlerId::plumenu_handler, plumenu_handler);
    registerRecordHandler(HandlerId::SRVparm_handler, SRVparm_handler);
    registerRecordHandler(HandlerId::count_handler, count_handler);
    registerRecordHandler(HandlerId::presetTable_handler, presetTable_handler);
    registerRecordHandler(HandlerId::linked_ean_handler, linked_ean_handler);
    registerRecordHandler(HandlerId::suckFds_handler, suckFds_handler);
    registerRecordHandler(HandlerId::suckFdsFile_handler, suckFdsFile_handler);
    registerRecordHandler(HandlerId::suckFdsTable_handler, suckFdsTable_handler);
    registerRecordHandler(HandlerId::graphic_logo_handler, graphic_logo_handler);
    registerRecordHandler(HandlerId::rom_version_handler, rom_version_handler);
    // Two numbers share suckFdsFile_handler, so a change to that function affects transfers
    // started under either of them.
    registerRecordHandler(HandlerId::suckFdsFile2_handler, suckFdsFile_handler);
    registerRecordHandler(HandlerId::autokey_handler, autokey_handler);
    registerRecordHandler(HandlerId::gamconfig_handler, gamconfig_handler);
    registerRecordHandler(HandlerId::MaxNumbers130_handler, MaxNumbers130_handler);
    registerRecordHandler(HandlerId::MaxDepartment107_handler, MaxDepartment107_handler);
    registerRecordHandler(HandlerId::MemoryType107_handler, MemoryType107_handler);
    registerRecordHandler(HandlerId::OnLineStatus_handler, OnLineStatus_handler);
    // Comes after the registrations, so the entries above are in place once the loop can dispatch
    // to them.
    comms::setRecordHandlerDispatch(handler_dispatch);
}

} // namespace retrieve
