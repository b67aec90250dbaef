#pragma once

#include "retrieve/PluRecords.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// A record of the EAN file 31h turned into the values of its tblPluRetail row.
namespace retrieve {

// The types that keep EANs in a file of their own.
bool hasEanFile(int16_t regtype);

struct EanFields {
    QByteArray key, status, prices, description, points; // packed positions 0 to 4
};

struct EanRecord {
    ProductCode code;
    int16_t DeptNum = 0, BaseQty = 0, KP1 = 0, KP2 = 0;
    int16_t ProgramPrintOnClerkReport = 0, ProgramPriceShift = 0, Program3to4 = 0;
    int16_t ProgramAmountEntry = 2; // fixed for every EAN
    int16_t ProgramNonAccessedRecord = 0, ProgramTax = 0, CommissionNo = 0, PS2PrintOnReceipt = 0,
            PS21to7 = 0;
    int16_t TareTableTareNo = 0, TareTableScaleEntry = 0, TareTable6to7 = 0, MixMatchTableNo = 0,
            PromoGroup = 0;
    std::array<double, 3> prices{};
    QString description;
    std::array<int16_t, 2> points{};
};

EanRecord decodeEanRecord(const EanFields& fields, int16_t regtype);

} // namespace retrieve
