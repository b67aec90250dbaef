#pragma once

#include "retrieve/LayoutGroups.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

// A record of the PLU file 11h turned into the values of its tblPluRetail row, apart from any
// packet or database: the key, the status field by the model's layout, and the price, description,
// pint price and points fields.
namespace retrieve {

inline constexpr int rowSlots = 7; // a row has seven prices, descriptions, points, ...

// A register's key as the product list keeps it: a 14-character key loses its format digit, the
// rest is padded to 14 digits (code14); code is that without leading zeros ("0" when nothing is left).
struct ProductCode {
    QString code;
    QString code14;
};
ProductCode productCodeOf(QByteArrayView keyHex);

// The status values of one PLU record (field 1). Beside the documented columns a row also keeps the
// other bits of the bytes it splits: ProgramNonAccessedRecord (bit 2 of the program byte), PS21to7 (bits
// 1-7 of the second print station byte) and TareTable6to7 (bits 6-7 of the tare byte). The sender writes
// them back into the same bits; left out, a retrieve then send would clear those bits in the register.
struct PluStatus {
    int16_t DeptNum = 0, BaseQty = 0;
    int16_t ProgramPrintOnClerkReport = 0, ProgramPriceShift = 0, Program3to4 = 0,
            ProgramNonAccessedRecord = 0, ProgramAmountEntry = 0;
    int16_t ProgramTax = 0, PS2PrintOnReceipt = 0, PS21to7 = 0, CommissionNo = 0;
    int16_t TareTableTareNo = 0, TareTableScaleEntry = 0, TareTable6to7 = 0;
    int16_t CondimentProgram = 0, CondimentTableNo = 0, LinkSetType = 0, LinkSetTableNo = 0;
    int16_t MixMatchTableNo = 0, PromotionTableNo = 0;
    std::array<int16_t, rowSlots> RecipeTableNo{};
    std::array<int32_t, 3> HourlyGroup{};
    int16_t GroupNumber = 0, KP1 = 0, KP2 = 0, PintQty = 0, HappyHour = 0, PromoGroup = 0;
    int16_t KeyAttribute = 13;
    int32_t PointsX = 0;
    bool GamingAllowAccrue = false, GamingAllowRedeem = false, GamingUseMultiplier = false;
};

struct PluContext {
    int16_t regtype = 0;
    bool hasTcpConfig = false; // the register's directory has file 0Fh
    GamingSupport gaming = GamingSupport::none;
    int16_t descriptionCount = 0; // pluDescriptionCount, for 360, 380, 890 and 891
};

PluStatus decodePluStatus(QByteArrayView status, const PluContext& context);

// The fields of one record as received, each the whole field's hexadecimal text ("" when not sent).
struct PluFields {
    QByteArray key, status, prices, descriptions, pintPrices, displayDescriptions, points;
};

struct PluRecord {
    ProductCode code;
    PluStatus status;
    std::array<double, rowSlots> prices{}, pintPrices{};
    std::array<QString, rowSlots> descriptions, displayDescriptions;
    std::array<int16_t, rowSlots> points{};
};

PluRecord decodePluRecord(const PluFields& fields, const PluContext& context);

// How many descriptions a record's description field holds on this model (see decodePluRecord).
int descriptionCountOf(const PluContext& context, qsizetype displayFieldChars);

// The description count of the 360, 380, 890 and 891 from the PLU file's field widths in bytes;
// -1 when the widths fit no rule.
int16_t pluDescriptionCountFor(int16_t pricesWidth, int16_t descriptionsWidth);

// Cuts a field into `count` values of `charsEach` characters; at most seven.
std::array<double, rowSlots> moneyValues(QByteArrayView field, int charsEach);

} // namespace retrieve
