#include "support/NoRoomOnDisk.h"

NoRoomOnDisk::NoRoomOnDisk(rlim_t bytes) {
    // Past the limit the system signals the process, which would end it; ignored, the write fails.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &signalBefore);
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit capped = before;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
}

NoRoomOnDisk::~NoRoomOnDisk() {
    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &signalBefore, nullptr);
}
