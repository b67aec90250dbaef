/*
 * Feeds option text to the config reader through an in-memory device, so no file is needed, and
 * ties the comms log's open state to an object's lifetime.
 */
#include "linkutil_helpers.h"

#include "base/Config.h"
#include "database/CommsLog.h"
#include "database/Session.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace linkutil::fixture {

void setOptions(const QByteArray& optionsFile) {
    QByteArray bytes = optionsFile;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    EXPECT_TRUE(base::readConfigDevice(device, false, QStringLiteral("test.cfg")));
}

OpenCommsLog::OpenCommsLog(const QString& path) {
    // The open takes no path argument, so the global has to be set first.
    database::commsLogPath = path;
    database::OpenTheLogFile();
}

OpenCommsLog::~OpenCommsLog() {
    database::CloseTheLogFile();
}

} // namespace linkutil::fixture
