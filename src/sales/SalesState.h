#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// Values shared by one sales collection run: the run sets them, the record handlers read and fill them.
namespace sales {

// One customer total of the customer sales file.
struct custSale_t {
    QString customer;   // hex text of the record label, leading zeros kept
    QString kind;       // "1", "2", "F0", "F1", "F2" or "0"
    QString key;        // empty for kinds 1 and 2, a date for F0, a code for the others
    int64_t count = 0;  // in hundredths, as the register counts them
    int64_t amount = 0; // currency in ten-thousandths
    QString text3;      // kinds other than 1, 2 and F0: the packet's last F0 date when the total began
};

inline QDate salesDate;        // the Date column of every line
inline int16_t salesType = 0;  // 5 while clerk sales are read, 6 while cashier sales are read
inline bool bEanSales = false; // EAN item sales are being read (progress text only)

// Clerk or cashier numbers of the preset file in arrival order; entry 0 stands empty and reads as 0.
inline std::vector<uint32_t> clerkList{0};
// The clerk of the current block of a clerk sales file: its clerkList entry, -1 outside the list.
inline int64_t blockClerk = 0;

// Customer totals in the order their first records arrived; a run starts with one empty element,
// which the first total takes (comms_t.staticInt2 is the index of the last total, -1 for none).
inline std::vector<custSale_t> custSales{custSale_t{}};
// Where each total of custSales stands, by kind, customer and key (exact texts).
inline QHash<QString, size_t> custSaleIndex;
inline QString custSaleKey(const QString& kind, const QString& customer, const QString& key) {
    return kind + u'\x1f' + customer + u'\x1f' + key;
}

// Records of the current receive that could not be decoded: they give no line, go raw to the comms
// log, and fail their step so that a register is never cleared of sales the file lacks.
inline int32_t unreadableRecords = 0;

inline void resetClerkList() {
    clerkList.assign(1, 0);
}
inline void resetCustSales() {
    custSales.assign(1, custSale_t{});
    custSaleIndex.clear();
}

} // namespace sales
