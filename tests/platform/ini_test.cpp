/*
 * Feeds one in-memory text to the ini parser and checks that names match in either case, the later
 * of two equal keys wins, and a line without an equals sign makes no key.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

TEST(IniFile, SectionsAndKeysMatchWithoutRegardToCase) {
    platform::IniFile ini;
    ini.parse("; comment\r\n[Log File]\r\nName = err.log\r\n\r\n[EMAIL]\r\naddress=a@b\r\naddress=c@d\r\nnoequals\r\n");
    EXPECT_EQ(ini.value("log file", "NAME"), "err.log");
    EXPECT_EQ(ini.value("Email", "Address"), "c@d");
    EXPECT_FALSE(ini.contains("email", "noequals"));
    EXPECT_EQ(ini.value("missing", "key", "dflt"), "dflt");
}
