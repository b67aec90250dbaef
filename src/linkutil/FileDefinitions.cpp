#include "linkutil/FileDefinitions.h"

#include "base/FailSafe.h"

namespace linkutil {

void setClerkFileDefinitions(int16_t reg_Type, int16_t& clerkFn, int16_t& cashierFn) {
    FS_SUB_ARGS("setClerkFileDefinitions", QString::number(reg_Type));
    constexpr int16_t file41 = 0x41, file51 = 0x51;
    switch (reg_Type) {
    case 107:
        clerkFn = file51;
        cashierFn = 0;
        break;
    case 160:
        clerkFn = 0;
        cashierFn = file51;
        break;
    case 120:
    case 130:
    case 240:
    case 244:
    case 254:
        clerkFn = file41;
        cashierFn = file51;
        break;
    case 260:
    case 270:
    case 350:
        clerkFn = 0;
        cashierFn = file41;
        break;
    case 870:
    case 871:
    case 872:
    case 890:
    case 891:
    case 5800:
    case 5801:
        clerkFn = file51;
        cashierFn = 0;
        break;
    default: // 370, 371, 360, 390, 391, 380 and every code not listed
        clerkFn = file51;
        cashierFn = file41;
        break;
    }
}

} // namespace linkutil
