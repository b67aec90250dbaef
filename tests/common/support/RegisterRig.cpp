#include "support/RegisterRig.h"

#include "base/NumberTexts.h"
#include "link/ScanFds.h"

#include <gtest/gtest.h>

RegisterRig::RegisterRig(int transport, int regtype)
    : link(std::make_unique<LinkOverTransport>(transport, regtype)) {
    ct().db = work.db();
    ct().regno = base::RNFormat(ct().regno);
    ct().regnoKey = ct().regno;
}

void RegisterRig::enterDirectory(const sim::SimFile& f) {
    runstate::comms_t& c = ct();
    const int32_t transport = c.commsType;
    const QByteArray job = c.job;
    c.commsType = runstate::commsSerial;
    c.job.clear();
    EXPECT_TRUE(comms::scan_fds(c, reg().headerOf(f)));
    c.commsType = transport;
    c.job = job;
}

const char* transportName(int transport) {
    switch (transport) {
    case runstate::commsSerial:
        return "serial";
    case runstate::commsWeb:
        return "HTTP";
    case runstate::commsMws:
        return "socket";
    default:
        return "keyboard file";
    }
}
