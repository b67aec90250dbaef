/*
 * Checks the system report from its parts up to the whole text. Number formats, memory figures and
 * the processor line are tested on fixed input, so their expected values do not depend on the
 * machine. The full report is then built through fsSystemInfo inside a LayerEnv and searched for
 * its sections, with live values such as the host name and process id computed the same way by the
 * test. Separators come from the system locale, so the expectations are put together with that
 * locale's characters.
 */
#include "errortrap_helpers.h"

#include "base/ProgramNames.h"
#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeSysInfo.h"
#include "errortrap/FailSafeText.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <gtest/gtest.h>

TEST(SystemReportFormats, TwoDecimalsAndThousands) {
    const QString point = QLocale::system().decimalPoint();
    // The decimal point stays even when no decimals follow, and a zero before it is dropped: 50
    // gives "50." and 0.5 gives ".5" where the point is a dot.
    EXPECT_EQ(errortrap::formatTwoDecimals(50), "50" + point);
    EXPECT_EQ(errortrap::formatTwoDecimals(12.346), "12" + point + "35");
    EXPECT_EQ(errortrap::formatTwoDecimals(0.5), point + "5");
    // Zero formats as empty text, not as "0".
    EXPECT_EQ(errortrap::formatThousands(0), "");
    EXPECT_EQ(errortrap::formatThousands(1234567).remove(QLocale::system().groupSeparator()), "1234567");
}

TEST(SystemReportMemory, FiguresAreSixtyFourBit) {
    const auto m =
        errortrap::parseMemInfo("MemTotal:       67108864 kB\nMemFree: 1 kB\nMemAvailable:   33554432 kB\n"
                                "CommitLimit:    100663296 kB\nCommitted_AS:   1048576 kB\n");
    ASSERT_TRUE(m);
    // 67108864 kB times 1024 is 2 to the power 36, which a 32-bit figure could not hold.
    EXPECT_EQ(m->totalPhys, qint64(64) << 30);
    // The load is worked out from MemAvailable, half of the total here. With MemFree, only 1 kB,
    // it would come out near 100.
    EXPECT_EQ(m->memoryLoad, 50);
    const QString text = errortrap::memorySection(m);
    const QString sep = QLocale::system().groupSeparator();
    EXPECT_TRUE(text.contains("   Total Physical......" + QString("67,108,864K").replace(",", sep) + "\r\n"));
    // Available virtual memory is CommitLimit minus Committed_AS: 100663296 - 1048576 = 99614720
    // kB.
    EXPECT_TRUE(text.contains("   Available Virtual..." + QString("99,614,720K").replace(",", sep) + "\r\n"));
    EXPECT_TRUE(text.contains("   Pct Physical Free...50" + QLocale::system().decimalPoint() + "%\r\n\r\n"));
}

TEST(SystemReportMemory, NoFreeMemoryAndAZeroTotal) {
    errortrap::MemoryStatus m;
    m.availPhys = 1023;
    const QString text = errortrap::memorySection(m);
    EXPECT_TRUE(text.contains("   Available Physical..<none>\r\n"));
    EXPECT_FALSE(text.contains("Pct Physical Free")); // no percentage of a zero total
    // A zero total must yield a load of 0 and never reach a division.
    EXPECT_EQ(errortrap::parseMemInfo("MemTotal: 0 kB\nMemAvailable: 0 kB\n")->memoryLoad, 0);
    // Text without the expected fields gives an empty result, not a status full of zeros.
    EXPECT_FALSE(errortrap::parseMemInfo("garbage"));
}

struct CpuCase {
    const char* cpuinfo;
    const char* line;
};
class SystemReportCpu : public ::testing::TestWithParam<CpuCase> {};
TEST_P(SystemReportCpu, LineFollowsFamilyModelAndStepping) {
    EXPECT_EQ(errortrap::cpuLine(errortrap::parseCpuInfo(GetParam().cpuinfo)), GetParam().line);
}
// Model and stepping are decimal in the input but hexadecimal in the line: model 158 becomes 9E
// and stepping 10 becomes 0A. A family 6 model without a name of its own reads Type Unknown but
// still shows both numbers, while input without vendor and family gives plain Unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemReportCpu,
    ::testing::Values(
        CpuCase{"vendor_id: GenuineIntel\ncpu family: 6\nmodel: 8\nstepping: 3\n",
                "   CPU.................Intel Pentium III or Pentium III Xeon Model, 08, Stepping 03"},
        CpuCase{"vendor_id: GenuineIntel\ncpu family: 6\nmodel: 1\nstepping: 9\n",
                "   CPU.................Intel Pentium Pro, Model 1, Stepping 09"},
        CpuCase{"vendor_id: GenuineIntel\ncpu family: 6\nmodel: 158\nstepping: 10\n",
                "   CPU.................Type Unknown, Model 9E, Stepping 0A"},
        CpuCase{"vendor_id: AuthenticAMD\ncpu family: 25\nmodel: 33\nstepping: 0\n",
                "   CPU.................Intel Pentium"},
        CpuCase{"processor: 0\nCPU implementer: 0x41\n", "   CPU.................Unknown"}));

TEST(SystemReport, HasEverySectionAndIsBuiltAfreshEachTime) {
    LayerEnv env;
    errortrap::setScreenInfoProvider([] { return errortrap::ScreenInfo{16, 1024, 768, true}; });
    // The old content must vanish; the startsWith check below would fail if the report were
    // appended to it.
    QString text = QStringLiteral("left over");
    errortrap::fsSystemInfo(text);
    // The name takes a field of exactly 20 characters, cut when longer and filled with blanks when
    // shorter.
    const QString name = QSysInfo::machineHostName().left(20);
    EXPECT_TRUE(
        text.startsWith("Application running on computer " + name + QString(20 - name.size(), ' ') + "\r\n"));
    EXPECT_TRUE(text.contains("   Project Version.....2.05 [build 0031, dbVer = 38]\r\n"));
    EXPECT_TRUE(text.contains("   OLE Server..........NO\r\n   Previous Instance...False\r\n"));
    EXPECT_TRUE(text.contains("   Service Pack........<none installed>\r\n"));
    EXPECT_TRUE(text.contains("   Language............<Unknown>\r\n"));
    EXPECT_TRUE(text.contains("Memory Information\r\n   Total Physical......"));
    EXPECT_TRUE(text.contains("Processor\r\n   CPU................."));
    EXPECT_TRUE(text.contains("Drives\r\n   Floppies............0\r\n   Disks..............."));
    EXPECT_TRUE(text.contains("   Com1................<Unknown>\r\n"));
    // The provider's 16 is the colour depth in bits, and 2 to the power 16 is 65536 colours.
    EXPECT_TRUE(text.contains("   Colors..............65536\r\n   Screen size.........1024 X 768\r\nMouse\r\n"
                              "   Mouse Present.......Yes\r\n"));
    EXPECT_TRUE(text.contains("   Description.........<Unknown>\r\n\r\n////////"));
    EXPECT_TRUE(text.contains("/// Shop at Time of Error            ///\r\n"));
    const QString self = QStringLiteral("   Process ID..........0x") +
                         QString::number(QCoreApplication::applicationPid(), 16).toUpper() + "\r\n";
    EXPECT_TRUE(text.contains(self));
    EXPECT_TRUE(text.endsWith("\r\n\r\n"));

    QString again = text;
    errortrap::fsSystemInfo(again);
    // Passing a finished report back in must replace it; appending would make the count 2.
    EXPECT_EQ(again.count("Memory Information"), 1);
}

TEST(SystemReport, WithoutAScreenTheScreenLinesAreLeftOut) {
    LayerEnv env;
    QString text;
    // No screen provider is set here, so one left over from another test would make this one fail.
    // Only the screen lines go; the video heading stays.
    errortrap::fsSystemInfo(text);
    EXPECT_FALSE(text.contains("Colors"));
    EXPECT_FALSE(text.contains("Mouse Present"));
    EXPECT_TRUE(text.contains("General Video Information\r\n"));
}

// The Title line and the process banner name the build's title, whichever edition's display name the
// executable's name chose.
TEST(SystemReport, TitleIsTheProgramsTitleInEveryEdition) {
    LayerEnv env;
    // This is a global that other tests also see, so it is saved here and put back at the end. The
    // checks in the loop are EXPECT and not ASSERT, because a failing ASSERT would leave the test
    // before the name is restored.
    const QString displayName = base::programDisplayName;
    for (const char* edition : {"TavikLink", "Quenlith", "KelvoConfig", ""}) {
        base::programDisplayName = QString::fromLatin1(edition);
        errortrap::resetLayerForTests(); // the layer learns the program afresh
        QString text;
        errortrap::fsSystemInfo(text);
        // The title is compared with programTitle, which the loop never changes, so a report that
        // used the display name would fail for an edition named differently.
        EXPECT_TRUE(text.contains("   Title..............." + base::programTitle + "\r\n")) << edition;
        EXPECT_TRUE(text.contains("/// " + base::programTitle + " at Time of Error            ///\r\n"))
            << edition;
    }
    base::programDisplayName = displayName;
}
