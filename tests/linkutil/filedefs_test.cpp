/*
 * Checks which clerk and cashier file numbers are preset for a model number; the function returns
 * both through its reference arguments.
 */
#include "linkutil/FileDefinitions.h"

#include <gtest/gtest.h>

using linkutil::setClerkFileDefinitions;

TEST(ClerkFileDefinitions, PresetFilesByModel) {
    // Neighbouring numbers can differ: 250 gets 51h and 41h, but 254 gets 41h and 51h. The pair
    // for 9999 is the same as for 370.
    const struct {
        int16_t type, clerk, cashier;
    } cases[] = {
        {107, 0x51, 0},    {160, 0, 0x51},    {120, 0x41, 0x51},  {130, 0x41, 0x51}, {244, 0x41, 0x51},
        {350, 0, 0x41},    {260, 0, 0x41},    {370, 0x51, 0x41},  {371, 0x51, 0x41}, {380, 0x51, 0x41},
        {870, 0x51, 0},    {5801, 0x51, 0},   {5899, 0x51, 0x41}, {362, 0x51, 0x41}, {9999, 0x51, 0x41},
        {240, 0x41, 0x51}, {254, 0x41, 0x51}, {270, 0, 0x41},     {360, 0x51, 0x41}, {390, 0x51, 0x41},
        {391, 0x51, 0x41}, {871, 0x51, 0},    {872, 0x51, 0},     {890, 0x51, 0},    {891, 0x51, 0},
        {5800, 0x51, 0},   {361, 0x51, 0x41}, {381, 0x51, 0x41},  {382, 0x51, 0x41}, {250, 0x51, 0x41},
    };
    for (const auto& c : cases) {
        // Starts from -1, which no row expects, so an argument left unwritten fails the check even
        // where 0 is expected.
        int16_t clerk = -1, cashier = -1;
        setClerkFileDefinitions(c.type, clerk, cashier);
        EXPECT_EQ(clerk, c.clerk) << c.type;
        EXPECT_EQ(cashier, c.cashier) << c.type;
    }
}
