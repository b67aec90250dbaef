#pragma once

#include "runstate/ModelGroups.h"

#include <QByteArrayView>

#include <cstdint>

// The layout groups of the product and department record decoders (the models' table gives each
// code its group), and the gaming options both read.
namespace retrieve {

using comms::LayoutGroup;
using comms::layoutGroupOf;

// Option 23 "Gaming Configuration": 1 points multiplier only, 2 multiplier and gaming flags.
enum class GamingSupport { none, pointsOnly, pointsAndFlags };
GamingSupport gamingSupportOf(int option23);
// The configured support, read from the options.
GamingSupport configuredGamingSupport();

// The points multiplier and gaming flags byte at the end of a status field.
struct GamingTail {
    int32_t pointsX = 0;
    int16_t flags = 0;
};
// The multiplier is the last four characters read as a decimal number, the flags byte the two before.
GamingTail readGamingTail(QByteArrayView statusField, GamingSupport support);

} // namespace retrieve
