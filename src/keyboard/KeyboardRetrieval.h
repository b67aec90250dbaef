#pragma once

#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <array>
#include <cstdint>

// The record handlers of the touch-screen keyboard retrieval (GetFreeKeyTable5800 in Keyboard.h).
namespace keyboard {

// Installs handlers 22 to 26 in the retrieval's dispatcher.
void installKeyboardRecordHandlers();

// goOn; stopTransfer ends the request when the register sent what no row can hold (a level that is not
// decimal digits, a unit the table already holds: lastLinkError 55 or 50).
comms::HandlerVerdict freekey_handler5800(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict keyattribute_handler5800(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict screenname_handler5800(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict directkey_handler5800(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict keysize_handler5800(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

// The direct keys read from keyboard files (the file transport stores no rows): element
// [key position - 1][block] for the preset keys of the direct-key editor, which sizes it. Keys or
// blocks outside it are not kept.
struct DirectKeyEntry {
    std::array<QVariant, 10> levelValue; // the code, Null for an empty level
    int levelKind = -1;                  // -1 all empty, 0 department, 1 PLU: the last non-empty level's
};
inline QList<std::array<DirectKeyEntry, 2>> directKeyMatrix;

// Forgets a unit left open by an earlier request (each request starts with none).
void startKeyboardRequest();

} // namespace keyboard
