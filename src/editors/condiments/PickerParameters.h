#pragma once

#include <QString>

#include <cstdint>

// What the condiment-table and PLU-menu editors tell the PLU picker before they open it (with editState:
// 1 replaces one slot, anything else fills free slots), what it placed last, and how the picker has its
// opener's slot grid read again.
namespace editors::condiments {

inline bool lookupForMenus = false; // the picker serves the PLU-menu editor
inline int16_t lookupCondoTable = 0;
inline int16_t lookupCondoSeq = 0;
inline QString lookupCondoPlu;
inline int16_t lookupMenuNumber = 0;
inline int16_t lookupMenuSeq = 0;
inline QString lookupMenuPlu;
inline bool lookupSlotIsMenu = false;

// What the picker placed last, whichever editor opened it; kept from one showing to the next. Both
// editors know it by their own name (LastCondoPluAdded, LastMenuPluAdded).
inline QString lastPluPlaced;

class PickerOpener {
public:
    virtual ~PickerOpener() = default;
    virtual void refreshSlots() = 0; // the slot grid is read again
};

} // namespace editors::condiments
