/*
 * Checks the serial control's fault numbers, its mapping from port number to device, and the trace
 * of what passes over it. The plain tests use no device that opens and turn a raised fault into
 * its number through faultOf, while the fixture tests start with port 7 already open to the
 * simulated register. Device paths, the settings path, the debug flag and the log are
 * process-wide, so each test puts back what it changed.
 */
#include "serial_helpers.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

#include <QStringList>

using namespace comms;

namespace {

// Gives 0 when f raises nothing, so an expected 0 means "no fault". An exception of another type
// is not caught here and fails the test.
int faultOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const base::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(SerialControl, FaultsCarryTheControlsNumbers) {
    platform::SerialControl port;
    platform::SerialControl::setDevicePath(3, QStringLiteral("/nonexistent/tty"));
    port.setCommPort(3);
    EXPECT_EQ(faultOf([&] { port.setPortOpen(true); }), platform::SerialControl::errInvalidPort);
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(faultOf([&] { port.setSettings(QStringLiteral("9600,X,8,1")); }),
              platform::SerialControl::errInvalidSettings);
    EXPECT_EQ(faultOf([&] { port.setSettings(QStringLiteral("fast")); }),
              platform::SerialControl::errInvalidSettings);
    // The number 17 is refused as it is set, before any attempt to open a device.
    EXPECT_EQ(faultOf([&] { port.setCommPort(17); }), platform::SerialControl::errInvalidPort);
    EXPECT_EQ(faultOf([&] { (void)port.inBufferCount(); }), platform::SerialControl::errPortNotOpen);
    EXPECT_EQ(faultOf([&] { port.output("x"); }), platform::SerialControl::errPortNotOpen);
    EXPECT_EQ(faultOf([&] { port.setPortOpen(false); }), 0); // closing a closed port is no fault
    platform::SerialControl::setDevicePath(3, {});
}

TEST(SerialControl, APortNumberMapsToADeviceThroughTheSettings) {
    testsupport::WorkDir dir;
    dir.write(QStringLiteral("settings.ini"), "[Serial]\r\nPort2=/dev/ttyUSB7\r\n");
    platform::setSettingsPath(dir.file(QStringLiteral("settings.ini")));
    EXPECT_EQ(platform::SerialControl::devicePathFor(2), QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(platform::SerialControl::devicePathFor(1), QStringLiteral("/dev/ttyS0"));
    // A path set in code wins over the Port2 entry that is still in the settings file.
    platform::SerialControl::setDevicePath(2, QStringLiteral("/dev/pts/99"));
    EXPECT_EQ(platform::SerialControl::devicePathFor(2), QStringLiteral("/dev/pts/99"));
    platform::SerialControl::setDevicePath(2, {});
    platform::setSettingsPath({});
}

TEST_F(SerialLinkTest, AnOpenPortRefusesANewPortNumberAndTakesNewSettings) {
    EXPECT_EQ(faultOf([&] { port.setCommPort(2); }), platform::SerialControl::errPortAlreadyOpen);
    EXPECT_EQ(faultOf([&] { port.setPortOpen(true); }), platform::SerialControl::errPortAlreadyOpen);
    EXPECT_EQ(faultOf([&] { port.setSettings(QStringLiteral("19200,N,8,1")); }), 0);
    EXPECT_EQ(sendIdEnq(ct()), 1);
}

TEST_F(SerialLinkTest, TraceLinesNameTheControlCharactersOnlyWhileLogAndDebuggingAreOn) {
    testsupport::CommsLogFile log;
    testsupport::setOptions("debuggingmode = y\r\n");
    database::OpenTheLogFile();
    base::bDebugMode = true;
    ASSERT_EQ(sendIdEnq(ct()), 1);
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("Send: <EOT><EOT><EOT>000042<ENQ>"),
                                        QStringLiteral("Recv: <ACK>")}));
    database::CloseTheLogFile();
    // The debug flag is still on here but the log is closed; for the next burst the log is open
    // and the flag is off. Neither adds to the two lines, so tracing needs both.
    ASSERT_EQ(sendIdEnq(ct()), 1);
    database::OpenTheLogFile();
    base::bDebugMode = false;
    ASSERT_EQ(sendIdEnq(ct()), 1);
    EXPECT_EQ(log.lines().size(), 2);
    database::CloseTheLogFile();
    testsupport::setOptions({});
}
