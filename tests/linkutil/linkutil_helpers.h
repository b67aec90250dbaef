#pragma once

#include "platform/dao/Dao.h"
#include "support/TestSupport.h"
#include "support/WorkingDatabase.h"

#include <QByteArray>
#include <QString>

// Small fixtures of the link helpers' tests.
namespace linkutil::fixture {

// Reads an options file of these lines ("usetermfile = True" and the like); the defaults otherwise.
void setOptions(const QByteArray& optionsFile);

// The comms log open on a file of the test's folder while the object lives.
class OpenCommsLog {
public:
    explicit OpenCommsLog(const QString& path);
    ~OpenCommsLog();
};

// The working database of the shipped schema, shared by the test folders.
using WorkingDatabase = testsupport::WorkingDatabase;
using testsupport::addFdsRow;

} // namespace linkutil::fixture
