/*
 * Checks how the layer's settings come out of the INI file, first with no file at all and then
 * with sections and keys that turn logging, mail, the circular log and the include flags on or
 * off. Each test builds a LayerEnv, writes its INI text if it has any, and calls fsSTART before it
 * looks at layer().settings. The text has to be written before the start, because the start is
 * what turns it into settings.
 */
#include "errortrap_helpers.h"

#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeState.h"

#include <gtest/gtest.h>

TEST(LayerSettings, WithoutSettingsFileTheDefaultsApply) {
    LayerEnv env;
    errortrap::fsSTART();
    const errortrap::Settings& s = errortrap::layer().settings;
    EXPECT_EQ(s.logFileName, env.inProgram("ShopError.log"));
    EXPECT_EQ(s.mailAddress, "support@test.example");
    EXPECT_TRUE(s.writeToDisk);
    EXPECT_TRUE(s.forceSystemInfo);
    EXPECT_EQ(s.displayMode, errortrap::kOn);
    EXPECT_EQ(s.includeArguments, errortrap::kOn);
    EXPECT_FALSE(s.captureToDisk);
    EXPECT_FALSE(s.circularLog);
    // Without a file these include flags are off, whereas an [include] section that merely omits a
    // key turns it on, as FlagsOfTheFileFollowTheirRules shows for User.
    EXPECT_EQ(s.includeResources, 0);
    EXPECT_EQ(s.includeMemory, 0);
    EXPECT_EQ(s.includeUser, 0);
    EXPECT_EQ(s.silentRun, 0);
    EXPECT_EQ(errortrap::fsIniName(), "Shop.INI");
    EXPECT_EQ(errortrap::layer().linePrefix, "[Shop] ");
}

struct IniCase {
    const char* ini;
    bool writeToDisk;
    const char* logFile; // relative to the program folder unless it starts with "/"
    const char* mail;
};

class LayerSettingsFile : public ::testing::TestWithParam<IniCase> {};

TEST_P(LayerSettingsFile, LogAndMailFollowTheFile) {
    LayerEnv env;
    env.writeIni(GetParam().ini);
    errortrap::fsSTART();
    const errortrap::Settings& s = errortrap::layer().settings;
    EXPECT_EQ(s.writeToDisk, GetParam().writeToDisk);
    const QString expected = QString::fromLatin1(GetParam().logFile);
    // An empty expectation stays empty, since prefixing the program folder would hide that no log
    // file was chosen.
    EXPECT_EQ(s.logFileName,
              expected.isEmpty() || expected.startsWith('/') ? expected : env.inProgram(expected));
    EXPECT_EQ(s.mailAddress, GetParam().mail);
}

// A file without Write To Disk turns the log off, although no file at all leaves it on. The number
// 2 counts as on but the word yes does not, an empty Log File falls back to error.log, and a Log
// File without Write To Disk is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerSettingsFile,
    ::testing::Values(IniCase{"[log file]\n", false, "", ""},
                      IniCase{"[Log File]\nWrite To Disk=1\n", true, "error.log", ""},
                      IniCase{"[LOG FILE]\nWRITE TO DISK=2\nlog file=crash.txt\n", true, "crash.txt", ""},
                      IniCase{"[log file]\nwrite to disk=yes\n", false, "", ""},
                      IniCase{"[log file]\nWrite To Disk=1\nLog File=/var/tmp/x/shop.log\n", true,
                              "/var/tmp/x/shop.log", ""},
                      IniCase{"[log file]\nWrite To Disk=1\nLog File=\n", true, "error.log", ""},
                      IniCase{"[EMAIL]\naddress=desk@shop.example\n", false, "", "desk@shop.example"},
                      IniCase{"[email]\nAddress=a@b.example\n[Log File]\nLog File=ignored.log\n", false, "",
                              "a@b.example"}));

TEST(LayerSettings, FlagsOfTheFileFollowTheirRules) {
    LayerEnv env;
    env.writeIni("[Log File]\nCircularLog=10\nCapture To Disk=3\n[Preferences]\nForce System Info=1\n"
                 "Silent Run=1\nDisplay Mode=0\n[INCLUDE]\nResources=0\nmemory=1\n");
    errortrap::fsSTART();
    const errortrap::Settings& s = errortrap::layer().settings;
    EXPECT_TRUE(s.circularLog);
    EXPECT_EQ(s.circRecordSize, 1024);
    // Ten is the default record count, not the 10 of CircularLog=10: the trace tests set
    // CircularLog=1 and get ten slots too.
    EXPECT_EQ(s.circMaxRecords, 10);
    EXPECT_EQ(s.circPath, env.inProgram("circ0001.log"));
    EXPECT_TRUE(s.captureToDisk);
    EXPECT_TRUE(s.forceSystemInfo);
    EXPECT_EQ(s.silentRun, errortrap::kOn);
    EXPECT_EQ(s.displayMode, 0);
    EXPECT_EQ(s.includeResources, 0);
    EXPECT_EQ(s.includeMemory, errortrap::kOn);
    EXPECT_EQ(s.includeArguments, errortrap::kOn); // absent keys of [include] default to on
    EXPECT_EQ(s.includeUser, errortrap::kOn);
}

TEST(LayerSettings, CircularLogSetToYesStaysOff) {
    LayerEnv env;
    env.writeIni("[log file]\nCircularLog=yes\n");
    errortrap::fsSTART();
    EXPECT_FALSE(errortrap::layer().settings.circularLog);
}
