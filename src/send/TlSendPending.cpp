#include "send/TlSendPending.h"

#include "link/TcpTransport.h"

namespace comms {
void abandonFDS(comms_t& ct) {
    sendState_t& s = ct.send;
    if (s.fileInProgress == 0) return;
    if (s.headerSent) {
        if (ct.commsType == commsWeb || ct.commsType == commsMws) closeMWSSocket(ct);
        if (ct.commsType == commsFile && ct.kbdStream) {
            ct.kbdStream->remove(); // half a keyboard file would read as a whole one
            ct.kbdStream.reset();
        }
    }
    s.fileInProgress = 0;
    s.sendtype = -1;
    s.startAddr = 0;
    s.bufferedCount = 0;
    s.buffer.clear();
    s.headerSent = false;
}
} // namespace comms
