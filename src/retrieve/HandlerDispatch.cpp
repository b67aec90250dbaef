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

namespace {

int16_t acceptEveryPacket(comms::comms_t&, int32_t, const QByteArray&) {
    return 0;
}

std::array<RecordHandler, handlerCount>& table() {
    static std::array<RecordHandler, handlerCount> handlers{};
    return handlers;
}

} // namespace

HandlingTime& handlingTime() {
    static HandlingTime t;
    return t;
}

int16_t handler_dispatch(comms::comms_t& ct, int16_t Handler, int32_t packet, const QByteArray& buf) {
    if (Handler < 0 || Handler >= handlerCount) return 1;
    const RecordHandler handler = Handler == 0 ? acceptEveryPacket : table()[Handler];
    if (!handler) {
        comms::lastLinkError = comms::errNoRecordHandler;
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    const int16_t result = handler(ct, packet, buf);
    HandlingTime& t = handlingTime();
    t.handlerNs += clock.nsecsElapsed();
    ++t.packets;
    return result;
}

void registerRecordHandler(int16_t number, RecordHandler handler) {
    if (number >= 1 && number < handlerCount) table()[number] = handler;
}

RecordHandler recordHandler(int16_t number) {
    return number >= 1 && number < handlerCount ? table()[number] : nullptr;
}

void installRetrievalHandlers() {
    FS_SUB("installRetrievalHandlers");
    registerRecordHandler(1, fds_handler);
    registerRecordHandler(2, allram_handler);
    registerRecordHandler(3, plu_handler);
    registerRecordHandler(4, dept_handler);
    registerRecordHandler(10, freekey_handler);
    registerRecordHandler(11, directkey_handler);
    registerRecordHandler(12, functext_handler);
    registerRecordHandler(13, logo_handler);
    registerRecordHandler(14, ean_handler);
    registerRecordHandler(17, condiment_handler);
    registerRecordHandler(19, status_handler);
    registerRecordHandler(20, preset160_handler);
    registerRecordHandler(21, plumenu_handler);
    registerRecordHandler(27, SRVparm_handler);
    registerRecordHandler(28, count_handler);
    registerRecordHandler(30, presetTable_handler);
    registerRecordHandler(31, linked_ean_handler);
    registerRecordHandler(32, suckFds_handler);
    registerRecordHandler(33, suckFdsFile_handler);
    registerRecordHandler(34, suckFdsTable_handler);
    registerRecordHandler(35, graphic_logo_handler);
    registerRecordHandler(36, rom_version_handler);
    registerRecordHandler(37, suckFdsFile_handler);
    registerRecordHandler(38, autokey_handler);
    registerRecordHandler(39, gamconfig_handler);
    registerRecordHandler(42, MaxNumbers130_handler);
    registerRecordHandler(44, MaxDepartment107_handler);
    registerRecordHandler(45, MemoryType107_handler);
    registerRecordHandler(46, OnLineStatus_handler);
    comms::setRecordHandlerDispatch(handler_dispatch);
}

} // namespace retrieve
