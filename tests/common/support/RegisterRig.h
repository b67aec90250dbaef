#pragma once

#include "platform/dao/Dao.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "support/LinkOverTransport.h"
#include "support/TestSupport.h"
#include "support/WorkingDatabase.h"

#include <QString>

#include <memory>

// One simulated register on one transport, the program's working database and the run's connection in
// TlCt, as a run leaves them for the procedures it calls; the program's comms log is open to a file of
// its own, as it always is in a run.
class RegisterRig {
public:
    RegisterRig(int transport, int regtype);

    runstate::comms_t& ct() { return link->ct(); }
    sim::SimRegister& reg() { return link->reg; }
    platform::dao::Database& db() { return work.db(); }
    QString regno() { return ct().regno; }

    // The program's directory row of the file, read from the header the register gives for it as a
    // serial line carries it (read under no job's field mask), whatever the rig's transport.
    void enterDirectory(const sim::SimFile& f);

    testsupport::CommsLogFile log;
    testsupport::WorkingDatabase work;
    std::unique_ptr<LinkOverTransport> link;
};

// "serial", "HTTP", "socket" or "keyboard file", for the trace of a case.
const char* transportName(int transport);
