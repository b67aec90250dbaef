#pragma once

#include <cstdint>

// The numbers under which the record handlers of a receive are installed (the retrieval, sales and
// keyboard subsystems fill the table; the receive loop hands each packet to the number its caller
// chose). Each is named after the handler installed under it.
namespace comms {

enum class HandlerId : int16_t {
    acceptEveryPacket = 0, // no handler: every packet is accepted and nothing is kept
    fds_handler = 1,
    allram_handler = 2,
    plu_handler = 3,
    dept_handler = 4,
    is_handler = 5,
    id_handler = 6,
    iz_handler = 7,
    ih_handler = 8,
    iw_handler = 9,
    freekey_handler = 10,
    directkey_handler = 11,
    functext_handler = 12,
    logo_handler = 13,
    ean_handler = 14,
    clerkpreset_handler = 15,
    cust_sales_handler = 16,
    condiment_handler = 17,
    tlog_handler = 18,
    status_handler = 19,
    preset160_handler = 20,
    plumenu_handler = 21,
    freekey_handler5800 = 22,
    keyattribute_handler5800 = 23,
    screenname_handler5800 = 24,
    directkey_handler5800 = 25,
    keysize_handler5800 = 26,
    SRVparm_handler = 27,
    count_handler = 28,
    glu_handler = 29,
    presetTable_handler = 30,
    linked_ean_handler = 31,
    suckFds_handler = 32,
    suckFdsFile_handler = 33,
    suckFdsTable_handler = 34,
    graphic_logo_handler = 35,
    rom_version_handler = 36,
    suckFdsFile2_handler = 37, // suckFdsFile_handler again, under a number no request uses
    autokey_handler = 38,
    gamconfig_handler = 39,
    clerkpreset_handler1 = 40,
    cust_preset_handler = 41,
    MaxNumbers130_handler = 42,
    clerkPLUSales_handler = 43,
    MaxDepartment107_handler = 44,
    MemoryType107_handler = 45,
    OnLineStatus_handler = 46,
};

inline constexpr int16_t handlerCount = 47; // numbers 0 to 46

inline constexpr int16_t handlerNumber(HandlerId id) {
    return static_cast<int16_t>(id);
}

} // namespace comms
