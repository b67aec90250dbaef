#pragma once

#include "retrieve/LayoutGroups.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// A record of the department file 01h turned into the values of its tblDepartments row.
namespace retrieve {

struct DeptFields {
    QByteArray number, status, price, description, displayDescription; // packed positions 0 to 4
};

struct DeptRecord {
    int16_t DeptNum = 0;
    QString DEPTDescription, DEPTDispDesc;
    double Price = 0;
    int16_t halo = 0, ProgramSICS = 0, ProgramAmountEntry = 0, ProgramReceiptType = 0, Program3 = 0;
    int16_t ProgramPrintOnClerkReport = 0, PS2PrintOnReceipt = 0, PS21to7 = 0, ProgramItemVP = 0,
            ProgramTax = 0;
    int16_t TareTableTareNo = 0, TareTableScaleEntry = 0, TareTable6to7 = 0;
    int16_t CommissionNo = 0, KP1 = 0, KP2 = 0, PromoGroup = 0, KeyAttribute = 10;
    bool Discount = false; // a minus department: group code 10
    int16_t Group = 0;
    int32_t PointsX = 0;
    bool GamingAllowAccrue = false, GamingAllowRedeem = false, GamingUseMultiplier = false;
};

struct DeptContext {
    int16_t regtype = 0;
    bool hasTcpConfig = false;
    GamingSupport gaming = GamingSupport::none;
};

DeptRecord decodeDeptRecord(const DeptFields& fields, const DeptContext& context);

} // namespace retrieve
