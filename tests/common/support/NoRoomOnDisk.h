#pragma once

#include <csignal>
#include <sys/resource.h>

// A disk without room for the files this process writes, while it lives: no file grows past `bytes`
// (none at all by default), so a write beyond that fails as on a full disk, where a file can still be
// made and renamed but takes no more data. The system answers "File too large" where a full disk
// answers "No space left on device". It holds for every ordinary file of the process (the logs and
// the database's files too), and a test is a process of its own; no privilege is needed.
class NoRoomOnDisk {
public:
    explicit NoRoomOnDisk(rlim_t bytes = 0);
    ~NoRoomOnDisk();
    NoRoomOnDisk(const NoRoomOnDisk&) = delete;
    NoRoomOnDisk& operator=(const NoRoomOnDisk&) = delete;

private:
    rlimit before{};
    struct sigaction signalBefore {};
};
